// Number pictures, TO_NUMBER, ROUND and TRUNC on the decimal form of a number.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>

#include "core/exceptions.h"
#include "platform/db/oracle_format.h"
#include "platform/db/picture_cache.h"
#include "platform/db/sql_lexer.h"

namespace kapro::db {

namespace {

constexpr char kDecimal = ',';
constexpr char kGroup = '.';
constexpr const char* kCurrency = "R$";

struct Decimal {
  bool negative = false;
  std::string whole = "0";  // no leading zeros, "0" for none
  std::string frac;         // no trailing zeros
};

// 10^(k - 5) at k, exact from 10^0 on.
constexpr double kPowers[] = {1e-5, 1e-4, 1e-3, 1e-2, 1e-1, 1,    1e1,  1e2,  1e3,
                              1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11, 1e12,
                              1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19};
double PowerOfTen(int exponent) {
  return kPowers[exponent + 5];
}

// The 15 significant digits of `magnitude` (10^-5 to 10^15) and its exponent, as printing it
// with 15 digits gives them: the magnitude shifted to 15 whole digits is within 1/16 of the
// exact product, so away from a half it rounds as the exact digits do. False elsewhere.
bool FifteenDigits(double magnitude, char (&digits)[15], int& exponent) {
  if (magnitude < PowerOfTen(-5) || magnitude >= 1e15) return false;
  int e = -5;  // 10^e <= magnitude
  while (PowerOfTen(e + 1) <= magnitude) ++e;
  const double shifted = magnitude * PowerOfTen(14 - e);
  const double floor = std::floor(shifted);
  if (std::fabs(shifted - floor - 0.5) < 0.1) return false;
  const auto whole = static_cast<uint64_t>(shifted - floor > 0.5 ? floor + 1 : floor);
  if (whole < 100000000000000ULL || whole >= 1000000000000000ULL) return false;
  auto rest = whole;
  for (int k = 14; k >= 0; --k, rest /= 10) digits[k] = static_cast<char>('0' + rest % 10);
  exponent = e;
  return true;
}

// |value| with `places` decimals moved into the whole part and rounded half away from zero, as
// on its 15 digits: below 10^9 the digits and the shifted double differ by less than 10^-5, so
// away from a half they round alike. Null elsewhere.
std::optional<double> ShiftedWhole(double value, int places) {
  if (places < 0 || places > 15) return std::nullopt;
  const double shifted = std::fabs(value) * PowerOfTen(places);
  const double floor = std::floor(shifted);
  if (!(shifted < 1e9) || std::fabs(shifted - floor - 0.5) <= 1e-5) return std::nullopt;
  return shifted - floor > 0.5 ? floor + 1 : floor;
}

// The decimal a number stands for, in fixed notation: 15 significant digits below 10^15,
// the precision a double keeps for every decimal, so 1.15 * 100 (114.99999999999999 as a
// double) is 115 and 0.1 + 0.2 is 0.3, as the decimal arithmetic of the database the system
// was written for gives them; whole numbers and larger ones in their shortest exact form.
// `buf` holds at least 512 characters.
std::string_view DecimalText(double magnitude, char* buf) {
  if (!std::isfinite(magnitude) || magnitude >= 1e15 || std::trunc(magnitude) == magnitude) {
    const auto r = std::to_chars(buf, buf + 512, magnitude, std::chars_format::fixed);
    return {buf, static_cast<size_t>(r.ptr - buf)};
  }
  char digits[15];
  int exponent = 0;
  if (!FifteenDigits(magnitude, digits, exponent)) {
    char sci[32];  // d.ddddddddddddddde[+-]x
    const auto r =
        std::to_chars(sci, sci + sizeof sci, magnitude, std::chars_format::scientific, 14);
    const char* e = std::find(sci, r.ptr, 'e');
    std::from_chars(e + (e[1] == '+' ? 2 : 1), r.ptr, exponent);
    digits[0] = sci[0];
    std::copy(sci + 2, sci + 16, digits + 1);
  }
  size_t n = 0;
  if (exponent < 0) {
    buf[n++] = '0';
    buf[n++] = '.';
    for (int k = -1; k > exponent; --k) buf[n++] = '0';
    for (char c : digits) buf[n++] = c;
  } else {
    for (int k = 0; k < 15 || k <= exponent; ++k) {
      if (k == exponent + 1) buf[n++] = '.';
      buf[n++] = k < 15 ? digits[k] : '0';
    }
  }
  const size_t point = std::string_view(buf, n).find('.');
  if (point != std::string_view::npos) {
    while (buf[n - 1] == '0') --n;
    if (n - 1 == point) --n;
  }
  return {buf, n};
}

Decimal ToDecimal(double value) {
  Decimal d;
  d.negative = std::signbit(value) && value != 0;
  char buf[512];
  const std::string_view text = DecimalText(std::fabs(value), buf);
  const size_t dot = text.find('.');
  d.whole = text.substr(0, dot);
  if (dot != std::string_view::npos) d.frac = text.substr(dot + 1);
  while (!d.frac.empty() && d.frac.back() == '0') d.frac.pop_back();
  return d;
}

bool IsZero(const Decimal& d) {
  return d.whole == "0" && d.frac.find_first_not_of('0') == std::string::npos;
}

void Normalise(Decimal& d) {
  const size_t nz = d.whole.find_first_not_of('0');
  d.whole = nz == std::string::npos ? "0" : d.whole.substr(nz);
  while (!d.frac.empty() && d.frac.back() == '0') d.frac.pop_back();
  if (IsZero(d)) d.negative = false;
}

// Adds one unit in the last place of whole+frac (frac keeps its length).
void Increment(Decimal& d) {
  std::string digits = d.whole + d.frac;
  int k = static_cast<int>(digits.size()) - 1;
  while (k >= 0 && digits[static_cast<size_t>(k)] == '9') digits[static_cast<size_t>(k--)] = '0';
  if (k < 0)
    digits.insert(digits.begin(), '1');
  else
    ++digits[static_cast<size_t>(k)];
  d.whole = digits.substr(0, digits.size() - d.frac.size());
  d.frac = digits.substr(d.whole.size());
}

// Keeps `places` decimals (negative: clears that many integer digits), rounding half away
// from zero or truncating.
Decimal Limit(Decimal d, int places, bool round) {
  if (places >= 0) {
    if (static_cast<int>(d.frac.size()) > places) {
      const bool up = round && d.frac[static_cast<size_t>(places)] >= '5';
      d.frac.resize(static_cast<size_t>(places));
      if (up) Increment(d);
    }
  } else {
    const size_t k = static_cast<size_t>(-places);
    if (k > d.whole.size()) {
      d.whole = "0";
    } else {
      Decimal head;
      head.whole = d.whole.substr(0, d.whole.size() - k);
      if (head.whole.empty()) head.whole = "0";
      if (round && d.whole[d.whole.size() - k] >= '5') Increment(head);
      d.whole = head.whole == "0" ? "0" : head.whole + std::string(k, '0');
    }
    d.frac.clear();
  }
  Normalise(d);
  return d;
}

double ToDouble(const Decimal& d) {
  const std::string text = (d.negative ? "-" : "") + d.whole + (d.frac.empty() ? "" : "." + d.frac);
  double value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

[[noreturn]] void BadFormat(std::string_view picture) {
  throw EDatabaseError("Máscara de número inválida: " + std::string(picture), -1481);
}

[[noreturn]] void InvalidNumber(std::string_view text) {
  throw EDatabaseError("Número inválido: " + std::string(text), -1722);
}

struct NumberPicture {
  bool fm = false, leadSign = false, trailSign = false, mi = false, pr = false;
  std::string prefix, suffix;  // currency symbols
  std::string whole;           // '9', '0' and group characters ('.' for G, ',' literal)
  bool marker = false;
  char decimal = kDecimal;
  std::string frac;    // '9' and '0'
  int shift = 0;       // digits after V
  bool zeros = false;  // only '0' digits (and V): a whole number zero-filled to its width
};

NumberPicture ParsePicture(std::string_view picture) {
  NumberPicture p;
  std::string s = UpperAscii(picture);
  for (size_t at; (at = s.find("FM")) != std::string::npos;) {
    p.fm = true;
    s.erase(at, 2);
  }
  auto take = [&](bool front, std::string_view what) {
    if (front ? s.starts_with(what) : s.ends_with(what)) {
      s.erase(front ? 0 : s.size() - what.size(), what.size());
      return true;
    }
    return false;
  };
  p.leadSign = take(true, "S");
  if (!p.leadSign) {
    p.trailSign = take(false, "S");
    if (!p.trailSign) p.mi = take(false, "MI");
    if (!p.trailSign && !p.mi) p.pr = take(false, "PR");
  }
  if (take(true, "$")) p.prefix = "$";
  if (take(true, "L")) p.prefix = kCurrency;
  if (take(false, "L")) p.suffix = kCurrency;
  bool afterV = false;
  for (char c : s) {
    if (c == 'B') continue;
    if (c == 'V') {
      if (p.marker || afterV) BadFormat(picture);
      afterV = true;
    } else if (c == '9' || c == '0') {
      if (afterV) {  // digits of the scaled value, after those before V
        ++p.shift;
        p.whole += c;
      } else if (p.marker) {
        p.frac += c;
      } else {
        p.whole += c;
      }
    } else if ((c == 'G' || c == ',') && !p.marker && !afterV) {
      p.whole += c == 'G' ? kGroup : ',';
    } else if ((c == 'D' || c == '.') && !p.marker && !afterV) {
      p.marker = true;
      p.decimal = c == 'D' ? kDecimal : '.';
    } else {
      BadFormat(picture);
    }
  }
  if (p.whole.find_first_of("90") == std::string::npos && p.frac.empty() && p.shift == 0)
    BadFormat(picture);
  p.zeros = !p.leadSign && !p.trailSign && !p.mi && !p.pr && p.prefix.empty() && p.suffix.empty() &&
            !p.marker && p.whole.find_first_not_of('0') == std::string::npos;
  return p;
}

bool NumberPictureTest(std::string_view picture) {
  std::string s = UpperAscii(picture);
  for (size_t at; (at = s.find("FM")) != std::string::npos;) s.erase(at, 2);
  if (s.find_first_of("90") == std::string::npos) return false;
  return s.find_first_not_of("90GDVL$.,SBMIPR") == std::string::npos;
}

const NumberPicture& Picture(std::string_view picture) {
  return CachedPicture<NumberPicture, ParsePicture>(picture);
}

// The digits of |value| in its decimal form (DecimalText), kept to `places` decimals and rounded
// half away from zero on those digits: digits[0] is a place for a carry, then the whole digits (up
// to `point`), then exactly `places` decimals (zero-filled). `decimals` counts the value's own
// decimals, trailing zeros dropped. False when they do not fit the buffer.
struct FixedDigits {
  char digits[600];
  size_t size = 0;
  size_t point = 0;
  size_t decimals = 0;
};

bool RoundedDigits(double value, size_t places, FixedDigits& d) {
  char text[512];
  const std::string_view fixed = DecimalText(std::fabs(value), text);
  const size_t dot = std::min(fixed.find('.'), fixed.size());
  std::string_view frac = dot < fixed.size() ? fixed.substr(dot + 1) : std::string_view();
  while (!frac.empty() && frac.back() == '0') frac.remove_suffix(1);
  d.decimals = frac.size();
  if (1 + dot + places > sizeof d.digits) return false;
  d.size = 0;
  d.digits[d.size++] = '0';
  for (char c : fixed.substr(0, dot)) d.digits[d.size++] = c;
  d.point = d.size;
  for (size_t k = 0; k < places; ++k) d.digits[d.size++] = k < frac.size() ? frac[k] : '0';
  if (frac.size() > places && frac[places] >= '5') {
    size_t k = d.size;
    while (d.digits[k - 1] == '9') d.digits[--k] = '0';
    ++d.digits[k - 1];
  }
  return true;
}

// FormatNumberPicture for a picture of zeros, on the same decimal digits, without building
// strings on the way: the value shifted by V, rounded to a whole number, zero-filled to the
// picture's width. Null when the digits do not fit the fast path.
std::optional<std::string> FormatZeros(double value, const NumberPicture& p) {
  FixedDigits d;
  char shifted[24];
  std::string_view whole;
  if (const std::optional<double> n = ShiftedWhole(value, p.shift)) {
    if (*n != 0) {
      const auto r = std::to_chars(shifted, shifted + sizeof shifted, static_cast<uint64_t>(*n));
      whole = std::string_view(shifted, static_cast<size_t>(r.ptr - shifted));
    }
  } else {
    if (!RoundedDigits(value, static_cast<size_t>(p.shift), d)) return std::nullopt;
    whole = std::string_view(d.digits, d.size);
    whole.remove_prefix(std::min(whole.find_first_not_of('0'), whole.size()));
  }
  const size_t width = p.whole.size();
  if (whole.size() > width) return std::string(width + 1, '#');
  const bool negative = value < 0 && !whole.empty();
  std::string out;
  out.reserve(width + 1);
  if (!p.fm && !negative) out += ' ';
  if (negative) out += '-';
  out.append(width - whole.size(), '0');
  out += whole;
  return out;
}

}  // namespace

bool IsNumberPicture(std::string_view picture) {
  return CachedPicture<bool, NumberPictureTest>(picture);
}

std::string FormatNumberPicture(double value, std::string_view picture) {
  const NumberPicture& p = Picture(picture);
  if (p.zeros && std::isfinite(value)) {
    if (std::optional<std::string> zeros = FormatZeros(value, p)) return *std::move(zeros);
  }
  Decimal d = ToDecimal(value);
  if (p.shift > 0) {  // V: move the decimal point, on the decimal digits
    const std::string frac = d.frac + std::string(static_cast<size_t>(p.shift), '0');
    d.whole += frac.substr(0, static_cast<size_t>(p.shift));
    d.frac = frac.substr(static_cast<size_t>(p.shift));
    Normalise(d);
  }
  d = Limit(d, static_cast<int>(p.frac.size()), true);

  const size_t signWidth = (p.leadSign || p.trailSign || p.mi) ? 1 : p.pr ? 2 : 1;
  const size_t width = p.prefix.size() + p.whole.size() + (p.marker ? 1 : 0) + p.frac.size() +
                       p.suffix.size() + signWidth;
  const size_t slots = static_cast<size_t>(
      std::count_if(p.whole.begin(), p.whole.end(), [](char c) { return c == '9' || c == '0'; }));
  std::string digits = d.whole == "0" ? "" : d.whole;
  if (digits.size() > slots) return std::string(width, '#');

  // Integer part, right to left: digits, then forced zeros from the leftmost '0' on.
  const size_t firstZero = p.whole.find('0');
  std::string whole;  // built reversed
  size_t left = digits.size();
  for (size_t k = p.whole.size(); k-- > 0;) {
    const char el = p.whole[k];
    const bool forced = firstZero != std::string::npos && k >= firstZero;
    if (el == '9' || el == '0') {
      if (left > 0)
        whole.push_back(digits[--left]);
      else if (forced)
        whole.push_back('0');
      else
        break;
    } else {
      const bool more = left > 0 || (firstZero != std::string::npos && k > firstZero);
      if (!more) break;
      whole.push_back(el);
    }
  }
  std::reverse(whole.begin(), whole.end());
  if (whole.empty() && p.frac.empty()) whole = "0";

  std::string frac =
      d.frac + std::string(p.frac.size() - std::min(p.frac.size(), d.frac.size()), '0');
  if (p.fm) {
    size_t keep = frac.size();
    while (keep > 0 && p.frac[keep - 1] == '9' && frac[keep - 1] == '0') --keep;
    frac.resize(keep);
  }
  const bool negative =
      value < 0 && (!digits.empty() || frac.find_first_not_of('0') != std::string::npos);
  std::string core =
      p.prefix + whole + (p.marker ? std::string(1, p.decimal) : "") + frac + p.suffix;
  if (p.leadSign)
    core = (negative ? "-" : "+") + core;
  else if (p.trailSign)
    core += negative ? "-" : "+";
  else if (p.mi)
    core += negative ? "-" : (p.fm ? "" : " ");
  else if (p.pr)
    core = negative ? "<" + core + ">" : (p.fm ? core : " " + core + " ");
  else if (negative)
    core = "-" + core;
  if (!p.fm && core.size() < width) core.insert(0, width - core.size(), ' ');
  return core;
}

std::string NumberToText(double value) {
  const Decimal d = ToDecimal(value);
  if (IsZero(d)) return "0";
  std::string s = d.negative ? "-" : "";
  if (d.whole != "0") s += d.whole;
  if (!d.frac.empty()) s += kDecimal + d.frac;
  return s;
}

std::string NumberLiteral(double value) {
  if (!std::isfinite(value)) {
    char buf[32];
    return std::string(buf, std::to_chars(buf, buf + sizeof buf, value).ptr);
  }
  if (value == 0) return "0";
  // Bound for every number a statement sends: the text straight from its digits.
  char buf[512];
  const std::string_view text = DecimalText(std::fabs(value), buf);
  std::string s;
  s.reserve(text.size() + 1);
  if (value < 0) s += '-';
  return s.append(text);
}

double TextToNumber(std::string_view text, std::string_view picture) {
  char decimal = kDecimal;
  std::string groups;
  if (!picture.empty()) {
    const NumberPicture& p = Picture(picture);
    decimal = p.decimal;
    for (char c : p.whole)
      if (c != '9' && c != '0') groups += c;
  }
  std::string s;
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  size_t end = text.size();
  while (end > i && text[end - 1] == ' ') --end;
  std::string_view body = text.substr(i, end - i);
  if (body.starts_with(kCurrency)) body.remove_prefix(2);
  bool digit = false, point = false;
  for (size_t k = 0; k < body.size(); ++k) {
    const char c = body[k];
    if (c >= '0' && c <= '9') {
      s += c;
      digit = true;
    } else if ((c == '-' || c == '+') && k == 0) {
      s += c;
    } else if (c == decimal && !point) {
      s += '.';
      point = true;
    } else if (!point && groups.find(c) != std::string::npos) {
      continue;
    } else {
      InvalidNumber(text);
    }
  }
  if (!digit) InvalidNumber(text);
  double value = 0;
  const char* first = s.data() + (s[0] == '+' ? 1 : 0);
  if (std::from_chars(first, s.data() + s.size(), value).ec != std::errc()) InvalidNumber(text);
  return value;
}

double RoundHalfAway(double value, int places) {
  if (!std::isfinite(value)) return value;
  if (places < 0) return ToDouble(Limit(ToDecimal(value), places, true));
  if (value == 0) return 0.0;  // a zero positive
  // A value that already is the double of a decimal of up to `places` decimals and 15 digits
  // (an amount stored at its scale) is itself: its 15 digits are that decimal.
  if (places < 16) {
    const double power = PowerOfTen(places);
    const double whole = std::nearbyint(value * power);
    if (std::fabs(whole) < 1e15 && whole / power == value) return value;
    // The whole number over the power is the double nearest the rounded decimal, as reading
    // its digits gives.
    if (const std::optional<double> rounded = ShiftedWhole(value, places))
      return *rounded == 0 ? 0.0 : std::copysign(*rounded / power, value);
  }
  // Limit and ToDouble for decimals, on the same digits without building strings on the way.
  FixedDigits d;
  const auto kept = static_cast<size_t>(places);
  const bool fits = RoundedDigits(value, kept, d);
  if (!fits) return ToDouble(Limit(ToDecimal(value), places, true));
  const bool zero = std::all_of(d.digits, d.digits + d.size, [](char c) { return c == '0'; });
  char number[620];
  size_t m = 0;
  if (value < 0 && !zero) number[m++] = '-';
  for (size_t k = 0; k < d.size; ++k) {
    if (k == d.point) number[m++] = '.';
    number[m++] = d.digits[k];
  }
  double rounded = 0;
  std::from_chars(number, number + m, rounded);
  return rounded;
}

double TruncPlaces(double value, int places) {
  if (!std::isfinite(value)) return value;
  return ToDouble(Limit(ToDecimal(value), places, false));
}

namespace {

// The whole part of a number's decimal, one further from zero when a fraction was cut on the
// side of `direction` (-1 FLOOR, +1 CEIL).
double WholeToward(double value, int direction) {
  if (!std::isfinite(value)) return value;
  Decimal d = ToDecimal(value);
  const bool cut = !d.frac.empty() && (d.negative ? direction < 0 : direction > 0);
  d.frac.clear();
  if (cut) Increment(d);
  Normalise(d);
  return ToDouble(d);
}

}  // namespace

double FloorDecimal(double value) {
  return WholeToward(value, -1);
}

double CeilDecimal(double value) {
  return WholeToward(value, 1);
}

double ModDecimal(double m, double n) {
  if (!std::isfinite(m) || !std::isfinite(n)) return std::fmod(m, n);
  const Decimal a = ToDecimal(m), b = ToDecimal(n);
  if (IsZero(b)) return m;
  // Both as whole numbers of the same scale; the remainder keeps the dividend's sign.
  const size_t scale = std::max(a.frac.size(), b.frac.size());
  const auto scaled = [scale](const Decimal& d, int64_t& out) {
    const std::string digits = d.whole + d.frac + std::string(scale - d.frac.size(), '0');
    if (digits.size() > 18) return false;
    std::from_chars(digits.data(), digits.data() + digits.size(), out);
    return true;
  };
  int64_t x = 0, y = 0;
  if (!scaled(a, x) || !scaled(b, y)) return std::fmod(m, n);
  std::string digits = std::to_string(x % y);
  if (digits.size() <= scale) digits.insert(0, scale + 1 - digits.size(), '0');
  Decimal r;
  r.negative = a.negative;
  r.whole = digits.substr(0, digits.size() - scale);
  r.frac = digits.substr(digits.size() - scale);
  Normalise(r);
  return ToDouble(r);
}

}  // namespace kapro::db
