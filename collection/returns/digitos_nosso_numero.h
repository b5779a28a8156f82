#pragma once

#include <string>

namespace kapro {

// Digits of a text without leading zeros ("0" when none): the value a return's nosso número
// matches a title's by, and the one two titles of a bank must not share.
std::string DigitosNossoNumero(const std::string& texto);

}  // namespace kapro
