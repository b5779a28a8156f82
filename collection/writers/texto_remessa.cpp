#include "collection/writers/texto_remessa.h"

#include "framework/core/Rotinas.h"
#include "platform/db/oracle_format.h"

namespace kapro {

std::string Maiusculas(std::string_view texto) {
  return db::UnicodeUpper(texto);
}

std::string TextoNome(std::string_view texto) {
  return RemoveAcentos(Maiusculas(texto));
}

}  // namespace kapro
