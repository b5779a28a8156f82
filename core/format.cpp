/*
 * Converts floating-point and currency values to text and back through a decimal of digits and a
 * power of ten, so that rounding works on decimal digits. Mask formatting picks a section, scans
 * its layout, rounds the value to fit and walks the section again to write it. The other float and
 * currency output goes through DecimalToText, which also serves masks that are blank or too small
 * for the number. In parsing, the Try functions leave the caller's variable alone on failure, and
 * the plain ones throw or use a fallback. No state is kept between calls.
 */
#include "core/format.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <vector>

#include "core/decimal.h"
#include "core/exceptions.h"
#include "core/nao_converte.h"

namespace kapro {
namespace {

using detail::Decimal;

// ---- FormatFloat masks --------------------------------------------------------------------

// Splits a mask into its sections at the ";" outside quotes.
std::vector<std::string_view> SplitSections(std::string_view mask) {
  std::vector<std::string_view> sections;
  size_t start = 0;
  char quote = 0;
  for (size_t i = 0; i < mask.size(); ++i) {
    const char c = mask[i];
    if (quote) {
      if (c == quote) quote = 0;
    } else if (c == '\'' || c == '"') {
      quote = c;
    } else if (c == ';' && sections.size() < 2) {
      sections.push_back(mask.substr(start, i - start));
      start = i + 1;
    }
  }
  sections.push_back(mask.substr(start));
  return sections;
}

// An "E" without a sign after it is plain text, so words in a mask do not turn on scientific
// notation.
bool IsExponentAt(std::string_view s, size_t i) {
  return (s[i] == 'E' || s[i] == 'e') && i + 1 < s.size() && (s[i + 1] == '+' || s[i + 1] == '-');
}

// Example: "#,##0.00" has Digits 6, DecimalIndex 4, FirstZero 3 and LastZero 6, which means at
// least 4 - 3 = 1 integer digit and 6 - 4 = 2 decimals. Without any "0" the defaults make both
// minimums zero or less, so nothing is padded.
struct MaskLayout {
  int Digits = 0;           // placeholders "0" and "#"
  int DecimalIndex = -1;    // placeholders before the decimal point
  int FirstZero = INT_MAX;  // index of the first "0"
  int LastZero = 0;         // index after the last "0"
  bool Thousands = false;
  bool Scientific = false;
};

MaskLayout ScanSection(std::string_view s) {
  MaskLayout m;
  for (size_t i = 0; i < s.size(); ++i) {
    const char c = s[i];
    if (c == '\'' || c == '"') {
      const size_t end = s.find(c, i + 1);
      // An unclosed quote takes the rest of the section as literal text. MaskWriter::Write must
      // skip quotes in the same way, or its placeholder count would drift from this one.
      i = end == std::string_view::npos ? s.size() : end;
    } else if (c == '#') {
      ++m.Digits;
    } else if (c == '0') {
      m.FirstZero = std::min(m.FirstZero, m.Digits);
      m.LastZero = ++m.Digits;
    } else if (c == '.') {
      // Only the first point counts; a later one changes nothing.
      if (m.DecimalIndex < 0) m.DecimalIndex = m.Digits;
    } else if (c == ',') {
      m.Thousands = true;
    } else if (IsExponentAt(s, i)) {
      m.Scientific = true;
      // Skips the sign and the zeros of the exponent so that they are not counted as digit
      // placeholders. The step back makes up for the loop's own increment.
      i += 2;
      while (i < s.size() && s[i] == '0') ++i;
      --i;
    }
  }
  // Without a point every placeholder is an integer place.
  if (m.DecimalIndex < 0) m.DecimalIndex = m.Digits;
  return m;
}

// Lays the rounded number out over one section of a mask.
class MaskWriter {
 public:
  MaskWriter(std::string_view section, const MaskLayout& layout, const FormatSettings& fs)
      : section_(section), m_(layout), fs_(fs) {}

  std::string Write(const Decimal& d) {
    int exponent = 0;
    if (m_.Scientific) {
      // The first DecimalIndex digits fill the integer places.
      intText_ = d.Digits.substr(0, m_.DecimalIndex);
      if (!d.IsZero()) intText_.resize(m_.DecimalIndex, '0');
      frac_ = d.Digits.size() > static_cast<size_t>(m_.DecimalIndex)
                  ? d.Digits.substr(m_.DecimalIndex)
                  : std::string();
      exponent = d.IsZero() ? 0 : d.Exponent - m_.DecimalIndex;
    } else {
      intText_ = d.IntegerDigits();
      frac_ = d.FractionDigits();
    }
    // The first "0" and every place after it up to the point must be filled: "00000" has minInt 5,
    // so 42 becomes "00042".
    const int minInt = m_.FirstZero < m_.DecimalIndex ? m_.DecimalIndex - m_.FirstZero : 0;
    if (static_cast<int>(intText_.size()) < minInt)
      intText_.insert(0, minInt - intText_.size(), '0');
    // Counts the decimals up to the last "0"; later "#" places stay empty when there is no digit.
    // It is negative when the last "0" lies before the point, and then the signed comparison pads
    // nothing.
    const int minFrac = m_.LastZero - m_.DecimalIndex;
    if (static_cast<int>(frac_.size()) < minFrac) frac_.resize(minFrac, '0');

    int placeholder = 0;
    bool pointSeen = false;
    for (size_t i = 0; i < section_.size(); ++i) {
      const char c = section_[i];
      if (c == '\'' || c == '"') {
        const size_t end = section_.find(c, i + 1);
        const size_t stop = end == std::string_view::npos ? section_.size() : end;
        out_.append(section_.substr(i + 1, stop - i - 1));
        i = stop;
      } else if (c == '0' || c == '#') {
        PutPlaceholder(placeholder++);
      } else if (c == '.') {
        // Integer digits go out before the fraction even when no placeholder precedes the point,
        // as in ".00". The separator itself waits for the first decimal, so "0.##" writes 5
        // without a dangling separator.
        if (!pointSeen && m_.Digits > 0) PutRemainingInteger();
        pointSeen = true;
      } else if (c == ',') {
        // thousands grouping, placed with the digits
      } else if (IsExponentAt(section_, i)) {
        out_ += c;
        const char sign = section_[i + 1];
        i += 2;
        int width = 0;
        while (i < section_.size() && section_[i] == '0') ++width, ++i;
        --i;
        // A negative exponent shows its minus under both "E+" and "E-"; the plus appears only with
        // "E+".
        if (exponent < 0)
          out_ += '-';
        else if (sign == '+')
          out_ += '+';
        std::string digits = std::to_string(std::abs(exponent));
        // The zeros after the sign set the least number of exponent digits, at most four; a longer
        // exponent is written in full.
        if (static_cast<int>(digits.size()) < std::min(width, 4))
          digits.insert(0, std::min(width, 4) - digits.size(), '0');
        out_ += digits;
      } else {
        out_ += c;
      }
    }
    return out_;
  }

 private:
  // Integer digits at or above `power` not yet written, with the thousands separators.
  void PutIntegerDownTo(int power) {
    const int len = static_cast<int>(intText_.size());
    while (intPos_ < len && len - 1 - intPos_ >= power) {
      const int p = len - 1 - intPos_;
      out_ += intText_[intPos_++];
      // The separator follows a digit when a multiple of three digits is still to come, wherever
      // the comma stood in the mask.
      if (m_.Thousands && !m_.Scientific && p > 0 && p % 3 == 0) out_ += fs_.ThousandSeparator;
    }
  }
  void PutRemainingInteger() { PutIntegerDownTo(0); }

  void PutPlaceholder(int index) {
    // The first placeholder also takes every digit above the mask's integer places.
    if (index < m_.DecimalIndex) return PutIntegerDownTo(m_.DecimalIndex - 1 - index);
    if (index == m_.DecimalIndex) PutRemainingInteger();
    const int f = index - m_.DecimalIndex;
    if (f < static_cast<int>(frac_.size())) {
      if (f == 0) out_ += fs_.DecimalSeparator;
      out_ += frac_[f];
    }
  }

  std::string_view section_;
  const MaskLayout& m_;
  const FormatSettings& fs_;
  std::string intText_, frac_, out_;
  int intPos_ = 0;
};

std::string SpecialValue(double value) {
  // NaN is tested first, since it compares false with 0 and would come out as "INF".
  if (std::isnan(value)) return "NAN";
  return value < 0 ? "-INF" : "INF";
}

// Formats an exact or 15-digit decimal with a mask; `general` writes the value when the mask
// is empty or the number is too large for it.
template <typename General>
std::string FormatWithMask(std::string_view mask, const Decimal& value, General general,
                           const FormatSettings& fs) {
  const auto sections = SplitSections(mask);
  size_t index = 0;
  // A negative number with its own section gets no automatic minus, as that section supplies the
  // marking: "0.00;(0.00)" writes -5 in brackets.
  if (value.Negative && !value.IsZero() && sections.size() > 1 && !sections[1].empty()) index = 1;
  // Each call starts again from the unrounded value and refills `layout`, because sections can
  // have different decimals. `layout`, `index` and `d` must always belong together when the writer
  // gets them.
  auto round = [&](size_t section, MaskLayout& layout) {
    layout = ScanSection(sections[section]);
    Decimal d = value;
    if (layout.Scientific)
      detail::RoundToSignificant(d, std::max(layout.Digits, 1));
    else
      detail::RoundToDecimals(d, layout.Digits - layout.DecimalIndex);
    return d;
  };
  MaskLayout layout;
  Decimal d = round(index, layout);
  // Zero is judged after rounding, so with two decimals 0.001 also takes the third section.
  if (d.IsZero() && sections.size() > 2 && !sections[2].empty()) {
    index = 2;
    d = round(index, layout);
  }
  // The second and third sections are chosen only when they are not empty, so just the first can
  // be empty here; a wholly blank mask gives the general form.
  if (sections[index].empty()) {
    if (index != 0 || sections.size() == 1) return general();
    index = 0;
    d = round(0, layout);
  }
  // Exponent counts the integer digits, so from 10^18 on (19 digits) the mask is dropped, unless
  // it is scientific.
  if (!layout.Scientific && d.Exponent > 18) return general();
  // The sign looks at the rounded value: -0.001 with "0.00" shows no minus.
  std::string out = index == 0 && value.Negative && !d.IsZero() ? "-" : "";
  return out + MaskWriter(sections[index], layout, fs).Write(d);
}

// ---- FloatToStrF and friends ---------------------------------------------------------------

std::string Grouped(const std::string& digits, char separator) {
  std::string out;
  const int len = static_cast<int>(digits.size());
  for (int i = 0; i < len; ++i) {
    out += digits[i];
    const int p = len - 1 - i;
    if (p > 0 && p % 3 == 0) out += separator;
  }
  return out;
}

std::string ExponentText(int exponent, bool alwaysSign, int minDigits) {
  std::string digits = std::to_string(std::abs(exponent));
  // The padding covers digits only: exponent 3 with minDigits 3 and a forced sign gives "E+003".
  if (static_cast<int>(digits.size()) < minDigits) digits.insert(0, minDigits - digits.size(), '0');
  return std::string("E") + (exponent < 0 ? "-" : alwaysSign ? "+" : "") + digits;
}

// Fixed notation of an already rounded decimal with exactly `decimals` decimals.
std::string FixedText(const Decimal& d, int decimals, bool thousands, const FormatSettings& fs) {
  std::string intDigits = d.IntegerDigits();
  if (intDigits.empty()) intDigits = "0";
  std::string out = thousands ? Grouped(intDigits, fs.ThousandSeparator) : intDigits;
  if (decimals > 0) {
    std::string frac = d.FractionDigits();
    frac.resize(decimals, '0');
    out += fs.DecimalSeparator;
    out += frac;
  }
  return out;
}

// `amount` comes without a sign, which each negative style places itself. Style 2 for positive
// amounts and style 9 for negative ones have no case of their own: they are the defaults, which
// also catch numbers outside the known styles.
std::string WithCurrency(const std::string& amount, bool negative, const FormatSettings& fs) {
  const std::string& c = fs.CurrencyString;
  if (!negative) {
    switch (fs.CurrencyFormat) {
      case 0:
        return c + amount;
      case 1:
        return amount + c;
      case 3:
        return amount + " " + c;
      default:
        return c + " " + amount;
    }
  }
  switch (fs.NegCurrFormat) {
    case 0:
      return "(" + c + amount + ")";
    case 1:
      return "-" + c + amount;
    case 2:
      return c + "-" + amount;
    case 3:
      return c + amount + "-";
    case 4:
      return "(" + amount + c + ")";
    case 5:
      return "-" + amount + c;
    case 6:
      return amount + "-" + c;
    case 7:
      return amount + c + "-";
    case 8:
      return "-" + amount + " " + c;
    case 10:
      return amount + " " + c + "-";
    case 11:
      return c + " " + amount + "-";
    case 12:
      return c + " -" + amount;
    case 13:
      return amount + "- " + c;
    case 14:
      return "(" + c + " " + amount + ")";
    case 15:
      return "(" + amount + " " + c + ")";
    default:
      return "-" + c + " " + amount;
  }
}

std::string GeneralText(Decimal d, int precision, int digits, const FormatSettings& fs) {
  detail::RoundToSignificant(d, precision);
  if (d.IsZero()) return "0";
  std::string out = d.Negative ? "-" : "";
  // Plain notation holds while the integer digits fit the precision and at most three zeros follow
  // the point. 0.0001 has Exponent -3 and stays plain; 0.00001 has -4 and becomes "1E-5". The
  // printed exponent is one less because the first digit moves before the separator.
  if (d.Exponent > precision || d.Exponent < -3) {
    out += d.Digits[0];
    if (d.Digits.size() > 1) out += fs.DecimalSeparator + d.Digits.substr(1);
    return out + ExponentText(d.Exponent - 1, false, std::clamp(digits, 0, 4));
  }
  std::string intDigits = d.IntegerDigits();
  out += intDigits.empty() ? "0" : intDigits;
  const std::string frac = d.FractionDigits();
  if (!frac.empty()) out += fs.DecimalSeparator + frac;
  return out;
}

std::string DecimalToText(Decimal d, FloatFormat format, int precision, int digits,
                          const FormatSettings& fs) {
  switch (format) {
    case FloatFormat::General:
      return GeneralText(d, precision, digits, fs);
    case FloatFormat::Exponent: {
      detail::RoundToSignificant(d, precision);
      std::string mantissa = d.Digits;
      // Pads to the full precision: 1234.5 at precision 7 has the mantissa digits "1234500", and
      // zero gets zeros throughout.
      mantissa.resize(precision, '0');
      std::string out = d.Negative && !d.IsZero() ? "-" : "";
      out += mantissa[0];
      if (precision > 1) out += fs.DecimalSeparator + mantissa.substr(1);
      return out + ExponentText(d.IsZero() ? 0 : d.Exponent - 1, true, std::clamp(digits, 0, 4));
    }
    case FloatFormat::Fixed:
    case FloatFormat::Number:
    case FloatFormat::Currency: {
      digits = std::clamp(digits, 0, 18);
      // The size test uses a copy so that `d` is not rounded twice. At precision 2, 2.496 would
      // become 2.5 and then 3 with no decimals, while one rounding gives 2. The test needs the
      // rounded value because of carries: 999.9 at precision 3 becomes 1000, has four integer
      // digits and goes to the general form as "1E3".
      Decimal r = d;
      detail::RoundToSignificant(r, precision);
      if (r.Exponent > precision) return GeneralText(d, precision, 0, fs);
      // One rounding, at the decimals or the precision, whichever comes first.
      detail::RoundToSignificant(d, std::min(d.Exponent + digits, precision));
      const bool negative = d.Negative && !d.IsZero();
      const std::string amount = FixedText(d, digits, format != FloatFormat::Fixed, fs);
      if (format == FloatFormat::Currency) return WithCurrency(amount, negative, fs);
      return negative ? "-" + amount : amount;
    }
  }
  return {};
}

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

std::string_view TrimBlanks(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

}  // namespace

std::string FormatFloat(std::string_view mask, double value, const FormatSettings& fs) {
  // Infinities and NaN have no decimal digits, so they are answered before the conversion and the
  // mask is ignored.
  if (!std::isfinite(value)) return SpecialValue(value);
  return FormatWithMask(
      mask, detail::DecimalFromDouble(value), [&] { return FloatToStr(value, fs); }, fs);
}

std::string FormatCurr(std::string_view mask, Currency value, const FormatSettings& fs) {
  return FormatWithMask(
      mask, detail::DecimalFromCurrency(value), [&] { return CurrToStr(value, fs); }, fs);
}

std::string FloatToStr(double value, const FormatSettings& fs) {
  return FloatToStrF(value, FloatFormat::General, detail::kDoubleDigits, 0, fs);
}

// Precision is capped at the 15 digits a double carries.
std::string FloatToStrF(double value, FloatFormat format, int precision, int digits,
                        const FormatSettings& fs) {
  if (!std::isfinite(value)) return SpecialValue(value);
  return DecimalToText(detail::DecimalFromDouble(value), format,
                       std::clamp(precision, 1, detail::kDoubleDigits), digits, fs);
}

std::string CurrToStr(Currency value, const FormatSettings& fs) {
  return CurrToStrF(value, FloatFormat::General, 0, fs);
}

// Precision 19 covers the digits of the scaled 64-bit integer behind a currency, so large amounts
// are not cut to the 15 digits of a double.
std::string CurrToStrF(Currency value, FloatFormat format, int digits, const FormatSettings& fs) {
  return DecimalToText(detail::DecimalFromCurrency(value), format, 19, digits, fs);
}

std::string IntToStr(int64_t value) {
  return std::to_string(value);
}

// Leading blanks are accepted, trailing ones are not. The sign comes before the hexadecimal
// prefix: "-$1F" is -31, and "0x1F" is 31.
bool TryStrToInt(std::string_view text, int64_t& value) {
  std::string_view s = text;
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  bool negative = false;
  if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
    negative = s.front() == '-';
    s.remove_prefix(1);
  }
  int base = 10;
  if (!s.empty() && s.front() == '$') {
    base = 16;
    s.remove_prefix(1);
  } else if (s.size() > 1 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
    base = 16;
    s.remove_prefix(2);
  }
  // Refuses a text with no digits, such as "-" or "$", and a second sign, as in "--5" or "$-5".
  if (s.empty() || s.front() == '+' || s.front() == '-') return false;
  uint64_t magnitude = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), magnitude, base);
  if (ec != std::errc() || end != s.data() + s.size()) return false;
  // The negative side reaches one further, to -2^63. Hexadecimal texts obey the same limit, so
  // sixteen F digits are refused and not read as -1.
  const uint64_t limit = negative ? uint64_t{1} << 63 : (uint64_t{1} << 63) - 1;
  if (magnitude > limit) return false;
  // The negation is done unsigned, because 2^63 has no positive counterpart in int64_t.
  value = negative ? static_cast<int64_t>(0 - magnitude) : static_cast<int64_t>(magnitude);
  return true;
}

int64_t StrToInt(std::string_view text) {
  int64_t value = 0;
  if (!TryStrToInt(text, value)) throw NaoEInteiro(std::string(text));
  return value;
}

int64_t StrToIntDef(std::string_view text, int64_t fallback) {
  int64_t value = 0;
  return TryStrToInt(text, value) ? value : fallback;
}

bool TryStrToFloat(std::string_view text, double& value, const FormatSettings& fs) {
  Decimal d;
  // Blanks are dropped at both ends here, unlike in TryStrToInt.
  if (!detail::ParseDecimal(TrimBlanks(text), fs.DecimalSeparator, d)) return false;
  // Rebuilt in the C form so the standard parser rounds it correctly from the decimal digits.
  const std::string c = (d.Negative ? "-0." : "0.") + (d.IsZero() ? "0" : d.Digits) + "e" +
                        std::to_string(d.Exponent);
  double result = 0.0;
  const auto [end, ec] = std::from_chars(c.data(), c.data() + c.size(), result);
  // A number outside the range of a double, such as 1E400, is a failure and not an infinity.
  if (ec != std::errc() || end != c.data() + c.size()) return false;
  value = result;
  return true;
}

double StrToFloat(std::string_view text, const FormatSettings& fs) {
  double value = 0.0;
  if (!TryStrToFloat(text, value, fs)) throw NaoENumero(std::string(text));
  return value;
}

double StrToFloatDef(std::string_view text, double fallback, const FormatSettings& fs) {
  double value = 0.0;
  return TryStrToFloat(text, value, fs) ? value : fallback;
}

Currency StrToCurr(std::string_view text, const FormatSettings& fs) {
  Decimal d;
  const bool parsed = detail::ParseDecimal(TrimBlanks(text), fs.DecimalSeparator, d);
  // Rounding comes before the size test because it can carry: 999999999999999.99999 becomes 10^15,
  // with 16 integer digits, and is refused.
  if (parsed) detail::RoundToDecimals(d, 4);
  if (!parsed || d.Exponent > 15) throw NaoENumero(std::string(text));
  std::string scaled = d.IntegerDigits() + d.FractionDigits();
  // Four decimals are made explicit to get the scaled integer: 12.5 gives "12" and "5", padded to
  // "125000".
  scaled.resize(d.IntegerDigits().size() + 4, '0');
  int64_t magnitude = 0;
  const auto [end, ec] = std::from_chars(scaled.data(), scaled.data() + scaled.size(), magnitude);
  // Fifteen integer digits can still exceed 64 bits once scaled, and from_chars reports that here.
  if (ec != std::errc()) throw NaoENumero(std::string(text));
  return Currency::FromScaled(d.Negative ? -magnitude : magnitude);
}

}  // namespace kapro
