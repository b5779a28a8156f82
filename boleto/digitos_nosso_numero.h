#pragma once

#include <string>

#include "core/Rotinas.h"

namespace kapro {

// Digits of a text without leading zeros ("0" when none): the value a return's nosso número
// matches a title's by, and the one two titles of a bank must not share.
inline std::string DigitosNossoNumero(const std::string& texto) {
  std::string d = SoNumeros(texto);
  const size_t p = d.find_first_not_of('0');
  return p == std::string::npos ? std::string("0") : d.substr(p);
}

}  // namespace kapro
