#include "collection/writers/texto_remessa.h"

#include "core/acento.h"
#include "core/encoding.h"
#include "platform/db/oracle_format.h"
#include "platform/db/unicode_case.h"

namespace kapro {

std::string Maiusculas(std::string_view texto) {
  return db::UnicodeUpper(texto);
}

std::string TextoNome(std::string_view texto) {
  // One pass: each character upper-cased, then folded.
  const auto nome = [](char32_t c) { return RemoveAcento(db::UnicodeUpperChar(c)); };
  if (IsAscii(texto)) {
    std::string ascii(texto);
    for (char& c : ascii) c = static_cast<char>(nome(static_cast<unsigned char>(c)));
    return ascii;
  }
  return MapCodePoints(texto, nome);
}

}  // namespace kapro
