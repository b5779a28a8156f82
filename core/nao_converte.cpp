/*
 * Builds conversion errors and returns them without throwing; the caller throws, as StrToDate does
 * with NaoEData. The offending text goes into the message unchanged, between single quotes.
 */
#include "core/nao_converte.h"

namespace kapro {

EConvertError NaoEInteiro(const std::string& texto) {
  return EConvertError("'" + texto + "' não é um número inteiro válido");
}

EConvertError NaoENumero(const std::string& texto) {
  return EConvertError("'" + texto + "' não é um número válido");
}

EConvertError NaoEData(const std::string& texto) {
  return EConvertError("'" + texto + "' não é uma data válida");
}

EConvertError NaoEHora(const std::string& texto) {
  return EConvertError("'" + texto + "' não é uma hora válida");
}

EConvertError NaoEDataHora(const std::string& texto) {
  return EConvertError("'" + texto + "' não é uma data e hora válida");
}

}  // namespace kapro
