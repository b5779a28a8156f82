#pragma once
// TExtenso: an amount written out in Brazilian Portuguese words, as the printed forms use it
// (cheques, duplicatas, invoices, promissory notes).
//   1234.78 -> "mil duzentos e trinta e quatro reais e setenta e oito centavos"
//   2000000 -> "dois milhões de reais";  1001 -> "mil e um reais";  0.01 -> "um centavo"
// With the four currency words blank it writes the plain number: 2024 -> "dois mil e vinte e
// quatro". Amounts are rounded to cents (half away from zero) and must be below one quadrillion.
#include <array>
#include <string>

namespace kapro {

struct TExtenso {
  double Value = 0.0;
  // Unit singular and plural, then the cents' singular and plural.
  std::array<std::string, 4> Currency = {"real", "reais", "centavo", "centavos"};

  // Raises EConvertError for an amount of a quadrillion or more, or not a number.
  std::string Text() const;
};

}  // namespace kapro
