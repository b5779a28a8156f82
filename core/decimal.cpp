/*
 * Turns doubles, currencies and text into one digit-string form, then rounds that form and splits
 * it into integer and fraction digits. The three producers each end in Normalize, and both public
 * roundings go through KeepDigits, which normalizes after a cut, so the splitting methods can rely
 * on trimmed digits and a matching exponent. Rounding may empty Digits while Negative stays set,
 * so the sign has a meaning only when IsZero is false.
 */
#include "core/decimal.h"

#include <charconv>
#include <cmath>

namespace kapro::detail {
namespace {

// A leading zero dropped lowers the exponent by one, a trailing zero leaves it alone: "00120" with
// exponent 3 becomes "12" with exponent 1, both 1.2.
void Normalize(Decimal& d) {
  const size_t first = d.Digits.find_first_not_of('0');
  if (first == std::string::npos) {
    d.Digits.clear();
    d.Exponent = 0;
    return;
  }
  d.Exponent -= static_cast<int>(first);
  d.Digits.erase(0, first);
  d.Digits.erase(d.Digits.find_last_not_of('0') + 1);
}

// Keeps the first `keep` digits, rounding the rest half away from zero.
void KeepDigits(Decimal& d, int keep) {
  if (keep >= static_cast<int>(d.Digits.size())) return;
  // A negative count puts the cut above the place before the first digit, so the value is under a
  // tenth of the unit kept and rounds to zero. A count of 0 goes on, since the first digit can
  // still round up: 0.6 to no decimals gives 1.
  if (keep < 0) {
    d.Digits.clear();
    d.Exponent = 0;
    return;
  }
  const bool up = d.Digits[keep] >= '5';
  d.Digits.resize(keep);
  if (up) {
    int i = keep - 1;
    while (i >= 0 && d.Digits[i] == '9') d.Digits[i--] = '0';
    if (i >= 0) {
      ++d.Digits[i];
    } else {
      // The carry ran through nines only: "996" cut to two digits is "00", then "100" with the
      // exponent one higher, and Normalize leaves "1".
      d.Digits.insert(d.Digits.begin(), '1');
      ++d.Exponent;
    }
  }
  Normalize(d);
}

}  // namespace

std::string Decimal::IntegerDigits() const {
  if (Exponent <= 0) return {};
  std::string s = Digits.substr(0, Exponent);
  // Puts back the zeros Normalize trimmed: "12" with exponent 4 is "1200".
  s.resize(Exponent, '0');
  return s;
}

std::string Decimal::FractionDigits() const {
  if (Exponent >= static_cast<int>(Digits.size())) return {};
  if (Exponent >= 0) return Digits.substr(Exponent);
  return std::string(-Exponent, '0') + Digits;
}

Decimal DecimalFromDouble(double value) {
  Decimal d;
  d.Negative = std::signbit(value);
  if (value == 0.0) return d;
  char buf[40];
  const auto r = std::to_chars(buf, buf + sizeof buf, std::fabs(value),
                               std::chars_format::scientific, kDoubleDigits - 1);
  // buf: "d.ddddddddddddddde[+-]xx"
  const std::string_view s(buf, r.ptr - buf);
  const size_t e = s.find('e');
  d.Digits = std::string(1, s[0]) + std::string(s.substr(2, e - 2));
  int exponent = 0;
  std::from_chars(s.data() + e + 2, s.data() + s.size(), exponent);
  // The scientific form has one digit before the point and Decimal has none, hence the 1 added.
  // The sign was skipped above because from_chars refuses a "+".
  d.Exponent = (s[e + 1] == '-' ? -exponent : exponent) + 1;
  Normalize(d);
  return d;
}

Decimal DecimalFromCurrency(Currency value) {
  Decimal d;
  const int64_t scaled = value.Scaled();
  d.Negative = scaled < 0;
  // Magnitude without overflow on the smallest value.
  const uint64_t mag =
      d.Negative ? 0 - static_cast<uint64_t>(scaled) : static_cast<uint64_t>(scaled);
  d.Digits = std::to_string(mag);
  // The scaled integer counts ten-thousandths: 12.5 is 125000, six digits, so exponent 2.
  d.Exponent = static_cast<int>(d.Digits.size()) - 4;
  Normalize(d);
  return d;
}

bool ParseDecimal(std::string_view text, char decimalSeparator, Decimal& result) {
  Decimal d;
  size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) d.Negative = text[i++] == '-';
  bool anyDigit = false;
  int intDigits = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, ++intDigits) {
    d.Digits += text[i];
    anyDigit = true;
  }
  if (i < text.size() && text[i] == decimalSeparator) {
    for (++i; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
      d.Digits += text[i];
      anyDigit = true;
    }
  }
  // One digit on either side of the separator is enough; a lone sign or separator is refused.
  if (!anyDigit) return false;
  long exponent = 0;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    if (i == text.size()) return false;
    // Digits past the cap are read but not added, so the exponent cannot overflow however long the
    // text is.
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
      if (exponent < 100000) exponent = exponent * 10 + (text[i] - '0');
    if (negative) exponent = -exponent;
  }
  if (i != text.size()) return false;
  d.Exponent = intDigits + static_cast<int>(exponent);
  Normalize(d);
  result = d;
  return true;
}

void RoundToDecimals(Decimal& d, int decimals) {
  // Exponent digits stand before the point, so 2.675 (exponent 1) to two decimals keeps three
  // digits and gives "268".
  KeepDigits(d, d.Exponent + decimals);
}

void RoundToSignificant(Decimal& d, int digits) {
  KeepDigits(d, digits);
}

}  // namespace kapro::detail
