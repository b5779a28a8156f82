#pragma once
// An amount written out in Spanish or English words, the currency's words given, as the paper
// invoices of companies abroad print their totals.
//   Spanish: 21000 "veintiún mil reales"; 1000000 "un millón de reales";
//            1234.5 "mil doscientos treinta y cuatro reales con cincuenta centavos"
//   English: 1234.5 "one thousand two hundred thirty-four reais and fifty cents"
// Amounts are rounded to cents (half away from zero) and must be below one quadrillion (else
// EConvertError); a negative amount starts with "menos " / "minus ".
#include <array>
#include <string>

namespace kapro {

// Unit singular and plural, then the cents' singular and plural.
using PalavrasMoeda = std::array<std::string, 4>;

std::string ExtensoEspanhol(double valor, const PalavrasMoeda& moeda);
std::string ExtensoIngles(double valor, const PalavrasMoeda& moeda);

}  // namespace kapro
