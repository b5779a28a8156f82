#pragma once
// Numbers as decimal digits, the form every number-to-text routine rounds and lays out.
#include <string>
#include <string_view>

#include "core/currency.h"

namespace kapro::detail {

// value = 0.D1D2D3... x 10^Exponent. Digits has no leading or trailing zeros; empty means zero.
struct Decimal {
  bool Negative = false;
  std::string Digits;
  int Exponent = 0;

  bool IsZero() const { return Digits.empty(); }
  // Digits of the integer part ("" when below 1) and of the fraction (leading zeros included).
  std::string IntegerDigits() const;
  std::string FractionDigits() const;
};

// Doubles carry 15 significant decimal digits: a double is first written with 15 significant
// digits (correctly rounded from binary), and every later rounding works on those decimal
// digits, half away from zero. So 2.675 (stored as 2.67499999999999982...) becomes
// 2.67500000000000 and then "2,68", as the run time's text conversion of a double does.
constexpr int kDoubleDigits = 15;
Decimal DecimalFromDouble(double value);
// Exact: a currency holds four decimals.
Decimal DecimalFromCurrency(Currency value);
// Parses [sign] digits [separator digits] [E [sign] digits]; false on anything else.
bool ParseDecimal(std::string_view text, char decimalSeparator, Decimal& result);

// Half away from zero on the decimal digits.
void RoundToDecimals(Decimal& d, int decimals);
void RoundToSignificant(Decimal& d, int digits);

}  // namespace kapro::detail
