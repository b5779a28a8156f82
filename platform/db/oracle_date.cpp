// Date pictures of TO_CHAR and TO_DATE, and the date arithmetic of the SQL functions.
#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <string>
#include <vector>

#include "core/encoding.h"
#include "core/exceptions.h"
#include "platform/db/oracle_format.h"
#include "platform/db/picture_cache.h"
#include "platform/db/sql_lexer.h"

namespace kapro::db {

namespace {

// January first: FormatDatePicture indexes with Month - 1, and ParseDatePicture turns the matching
// index plus 1 back into the month number.
constexpr std::array<const char*, 12> kMonths = {"JANEIRO",  "FEVEREIRO", "MARÇO",    "ABRIL",
                                                 "MAIO",     "JUNHO",     "JULHO",    "AGOSTO",
                                                 "SETEMBRO", "OUTUBRO",   "NOVEMBRO", "DEZEMBRO"};
// Three characters each, the width FormatDatePicture passes to Cased, so these names get no
// padding.
constexpr std::array<const char*, 12> kMonthsShort = {"JAN", "FEV", "MAR", "ABR", "MAI", "JUN",
                                                      "JUL", "AGO", "SET", "OUT", "NOV", "DEZ"};
// Sunday first, because the index is DayOfWeek(value) - 1.
constexpr std::array<const char*, 7> kDays = {"DOMINGO",      "SEGUNDA-FEIRA", "TERÇA-FEIRA",
                                              "QUARTA-FEIRA", "QUINTA-FEIRA",  "SEXTA-FEIRA",
                                              "SÁBADO"};
constexpr std::array<const char*, 7> kDaysShort = {"DOM", "SEG", "TER", "QUA", "QUI", "SEX", "SÁB"};

// Picture elements, longest first.
constexpr std::array<const char*, 28> kElements = {
    "SSSSS", "MONTH", "YYYY", "RRRR", "HH24", "HH12", "A.M.", "P.M.", "YYY", "MON",
    "DAY",   "DDD",   "YY",   "RR",   "MM",   "DD",   "DY",   "HH",   "MI",  "SS",
    "AM",    "PM",    "FM",   "Y",    "D",    "Q",    "FX",   "J"};

// The elements by their place in kElements.
enum Id {
  // Parse casts an index of kElements straight to Id, so the two lists must keep the same order: a
  // new element goes to the same position in both, and kLiteral stays last, past the final index.
  kSSSSS,
  kMONTH,
  kYYYY,
  kRRRR,
  kHH24,
  kHH12,
  kAMDots,
  kPMDots,
  kYYY,
  kMON,
  kDAY,
  kDDD,
  kYY,
  kRR,
  kMM,
  kDD,
  kDY,
  kHH,
  kMI,
  kSS,
  kAM,
  kPM,
  kFM,
  kY,
  kD,
  kQ,
  kFX,
  kJ,
  kLiteral
};

// One piece of a parsed picture. FormatDatePicture switches on `id`, while ParseDatePicture
// compares `name` and takes an empty one as a literal.
struct Element {
  std::string name;     // upper-case element, empty for a literal
  std::string literal;  // the literal text
  std::string written;  // the element as written (for the case of names)
  Id id = kLiteral;
};

// Cuts a picture into elements and literals, left to right, taking the first entry of kElements
// that matches at each position. "HH24:MI" gives HH24, ":" and MI; were HH listed before HH24, the
// result would be HH followed by the literals "2" and "4".
std::vector<Element> Parse(std::string_view picture) {
  std::vector<Element> out;
  size_t i = 0;
  while (i < picture.size()) {
    if (picture[i] == '"') {
      const size_t end = picture.find('"', i + 1);
      // A quote that is never closed takes the rest of the picture as its literal.
      const size_t stop = end == std::string_view::npos ? picture.size() : end;
      out.push_back({"", std::string(picture.substr(i + 1, stop - i - 1)), "", kLiteral});
      i = stop + 1;
      continue;
    }
    bool matched = false;
    for (size_t k = 0; k < kElements.size(); ++k) {
      const std::string_view name(kElements[k]);
      // Near the end substr returns fewer characters than the name has, so a longer element cannot
      // match there.
      if (EqualsNoCase(picture.substr(i, name.size()), name)) {
        out.push_back({std::string(name), "", std::string(picture.substr(i, name.size())),
                       static_cast<Id>(k)});
        i += name.size();
        matched = true;
        break;
      }
    }
    if (matched) continue;
    // Unsigned, so the bytes of a UTF-8 character lie above the letter ranges and pass as literals
    // one byte at a time. An ASCII letter outside quotes that starts no element is an error.
    const unsigned char c = picture[i];
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))
      throw EDatabaseError("Máscara de data não reconhecida: " + std::string(picture), -1821);
    out.push_back({"", std::string(1, picture[i]), "", kLiteral});
    ++i;
  }
  return out;
}

// The number in decimal, zero-filled to `width` unless fm.
void AppendPadded(std::string& out, int64_t value, int width, bool fm) {
  // Room for any 64-bit integer, which takes at most 20 characters with its sign.
  char buf[24];
  const auto r = std::to_chars(buf, buf + sizeof buf, value);
  const auto size = static_cast<int>(r.ptr - buf);
  if (!fm && size < width) out.append(static_cast<size_t>(width - size), '0');
  out.append(buf, r.ptr);
}

// A name in the case the element was written: "MONTH", "Month" or "month".
std::string Cased(const std::string& upperName, const std::string& written, size_t width, bool fm) {
  std::string s;
  // Elements are ASCII, where capitals, digits and dots sort below 'a'. The first two characters
  // decide: "month" is lower case, "Month" capitalised, and anything else, such as "MONTH" or
  // "mONTH", upper case.
  const bool allLower = written.size() > 1 && written[0] >= 'a' && written[1] >= 'a';
  const bool capital = written[0] < 'a' && written.size() > 1 && written[1] >= 'a';
  if (allLower) {
    s = UnicodeLower(upperName);
  } else if (capital) {
    const std::u32string u = Utf8ToU32(upperName);
    s = U32ToUtf8(u.substr(0, 1)) + UnicodeLower(U32ToUtf8(u.substr(1)));
  } else {
    s = upperName;
  }
  // Padding counts characters, not bytes: "MARÇO" has 6 bytes but 5 characters, so it gets 4
  // spaces to reach the 9 of "FEVEREIRO".
  const size_t chars = Utf8Length(s);
  if (!fm && chars < width) s.append(width - chars, ' ');
  return s;
}

// The length in characters of the longest name, the width to which MONTH and DAY are padded so
// that columns line up: 9 for kMonths, 13 for kDays.
size_t LongestName(const auto& names) {
  size_t longest = 0;
  for (const char* n : names) longest = std::max(longest, Utf8Length(n));
  return longest;
}

// Full months before this one plus the day: 1 March of a leap year is 1 + 31 + 29 = 61.
int DayOfYear(const DateParts& d) {
  int days = d.Day;
  for (int m = 1; m < d.Month; ++m) days += DaysInAMonth(d.Year, m);
  return days;
}

TDateTime Compose(int year, int month, int day, const TimeParts& time) {
  return EncodeDateTime(DateParts{year, month, day}, time);
}

// The RR rule: a two-digit year is placed in the century nearest to the current year.
int TwoDigitYear(int yy, int currentYear) {
  // The split is at 50 on both sides. In 2024, 30 gives 2030 and 75 gives 1975; in 2060, 75 gives
  // 2075 and 10 gives 2110.
  int century = currentYear / 100 * 100;
  const int current = currentYear % 100;
  if (current < 50 && yy >= 50) century -= 100;
  if (current >= 50 && yy < 50) century += 100;
  return century + yy;
}

// Being noreturn lets the `name` lambda of ParseDatePicture end in a call to it without returning
// a value.
[[noreturn]] void Bad(int code, const std::string& message) {
  throw EDatabaseError(message, code);
}

}  // namespace

std::string FormatDatePicture(TDateTime value, std::string_view picture) {
  const DateParts d = DecodeDate(value);
  const TimeParts t = DecodeTime(value);
  std::string out;
  bool fm = false;
  for (const Element& e : CachedPicture<std::vector<Element>, Parse>(picture)) {
    switch (e.id) {
      case kLiteral:
        out += e.literal;
        break;
      case kFM:
        // FM is a switch that lasts until the next FM: on 5 March "FMDD/FMMM" writes "5/03", as
        // the second FM brings the zero fill back.
        fm = !fm;
        break;
      case kFX:
        break;
      case kYYYY:
      case kRRRR:
        AppendPadded(out, d.Year, 4, fm);
        break;
      case kYYY:
        AppendPadded(out, d.Year % 1000, 3, fm);
        break;
      case kYY:
      case kRR:
        AppendPadded(out, d.Year % 100, 2, fm);
        break;
      case kY:
        AppendPadded(out, d.Year % 10, 1, fm);
        break;
      case kMM:
        AppendPadded(out, d.Month, 2, fm);
        break;
      case kMONTH:
        out +=
            Cased(kMonths[static_cast<size_t>(d.Month - 1)], e.written, LongestName(kMonths), fm);
        break;
      case kMON:
        out += Cased(kMonthsShort[static_cast<size_t>(d.Month - 1)], e.written, 3, fm);
        break;
      case kDD:
        AppendPadded(out, d.Day, 2, fm);
        break;
      case kDDD:
        AppendPadded(out, DayOfYear(d), 3, fm);
        break;
      case kD:
        // Width 0 with fm true: a single digit, never filled, whatever FM says.
        AppendPadded(out, DayOfWeek(value), 0, true);
        break;
      case kDAY:
        out += Cased(kDays[static_cast<size_t>(DayOfWeek(value) - 1)], e.written,
                     LongestName(kDays), fm);
        break;
      case kDY:
        out += Cased(kDaysShort[static_cast<size_t>(DayOfWeek(value) - 1)], e.written, 3, fm);
        break;
      case kHH24:
        AppendPadded(out, t.Hour, 2, fm);
        break;
      case kHH:
      case kHH12:
        // The 12-hour clock has no hour 0: 0 and 12 both give 12, and 13 gives 01.
        AppendPadded(out, t.Hour % 12 == 0 ? 12 : t.Hour % 12, 2, fm);
        break;
      case kMI:
        AppendPadded(out, t.Minute, 2, fm);
        break;
      case kSS:
        AppendPadded(out, t.Second, 2, fm);
        break;
      case kSSSSS:
        AppendPadded(out, t.Hour * 3600 + t.Minute * 60 + t.Second, 5, fm);
        break;
      case kAM:
      case kPM:
      case kAMDots:
      case kPMDots: {
        // The element chooses the form with or without dots and the letter case, while the hour
        // chooses the half of the day: "AM" at 15:00 writes "PM".
        const bool dots = e.name.size() == 4;
        const std::string mark = t.Hour < 12 ? (dots ? "A.M." : "AM") : (dots ? "P.M." : "PM");
        out += e.written[0] >= 'a' ? UnicodeLower(mark) : mark;
        break;
      }
      case kQ:
        // Integer division groups the months by three: August gives 7 / 3 + 1 = 3.
        AppendPadded(out, (d.Month - 1) / 3 + 1, 0, true);
        break;
      case kJ:
        AppendPadded(out, static_cast<int64_t>(std::floor(value.Value)) + 2415019, 0, true);
        break;
    }
  }
  return out;
}

// Walks the picture with one cursor, `i`, into the text, and each element consumes its part.
// Fields are collected first and checked together after the loop, since they may come in any order
// and the limit of the day depends on month and year.
TDateTime ParseDatePicture(std::string_view text, std::string_view picture, TDateTime today) {
  const DateParts now = DecodeDate(today);
  // The day starts at 1, not at today's, so a picture with just a time gives the first of the
  // current month.
  int year = now.Year, month = now.Month, day = 1, hour = 0, minute = 0, second = 0;
  bool pm = false, meridian = false;
  size_t i = 0;
  // Skips spaces, then reads one to `width` digits. Fewer are accepted ("5/3/2024" under
  // DD/MM/YYYY), and the limit splits digits written together: "05032024" under DDMMYYYY is 05, 03
  // and 2024.
  auto number = [&](size_t width) -> int {
    while (i < text.size() && text[i] == ' ') ++i;
    const size_t start = i;
    int value = 0;
    while (i < text.size() && i - start < width && text[i] >= '0' && text[i] <= '9')
      value = value * 10 + (text[i++] - '0');
    if (i == start) Bad(-1858, "Caractere não numérico encontrado onde se esperava um número");
    return value;
  };
  // Matches a month name at the cursor in any letter case and moves past it. Padding after the
  // name is left for the literals and for `number`, which skips spaces.
  auto name = [&](const auto& names) -> int {
    const std::string rest = UnicodeUpper(text.substr(i));
    for (size_t k = 0; k < names.size(); ++k) {
      const std::string_view n(names[k]);
      if (std::string_view(rest).starts_with(n)) {
        i += n.size();
        return static_cast<int>(k) + 1;
      }
    }
    Bad(-1843, "Mês inválido");
  };
  for (const Element& e : CachedPicture<std::vector<Element>, Parse>(picture)) {
    const std::string& n = e.name;
    if (n.empty()) {
      // Punctuation in the picture matches any punctuation (or nothing) in the text.
      for (size_t k = 0; k < e.literal.size() && i < text.size(); ++k) {
        // isalnum is undefined for negative values, which a plain char may hold for bytes beyond
        // ASCII. A letter or digit stays for the next element, so "05032024" also reads under
        // "DD/MM/YYYY".
        const unsigned char c = text[i];
        if (!std::isalnum(c)) ++i;
      }
    } else if (n == "YYYY" || n == "RRRR") {
      const size_t start = i;
      year = number(4);
      // Up to two digits under RRRR follow the RR rule, so "98" read in 2024 is 1998; YYYY keeps
      // the number as written.
      if (n == "RRRR" && i - start <= 2) year = TwoDigitYear(year, now.Year);
    } else if (n == "YY") {
      // YY stays in the current century: in 2024, "98" is 2098, where RR gives 1998.
      year = now.Year / 100 * 100 + number(2);
    } else if (n == "RR") {
      year = TwoDigitYear(number(2), now.Year);
    } else if (n == "MM") {
      month = number(2);
    } else if (n == "MONTH") {
      month = name(kMonths);
    } else if (n == "MON") {
      month = name(kMonthsShort);
    } else if (n == "DD") {
      day = number(2);
    } else if (n == "HH24") {
      hour = number(2);
    } else if (n == "HH" || n == "HH12") {
      hour = number(2);
      // The conversion waits until the loop ends, because the AM or PM mark may stand before or
      // after the hour.
      meridian = true;
    } else if (n == "MI") {
      minute = number(2);
    } else if (n == "SS") {
      second = number(2);
    } else if (n == "AM" || n == "PM" || n == "A.M." || n == "P.M.") {
      // The text decides, not the element: "PM" read under AM still sets the afternoon. The
      // element fixes how many characters are taken.
      const std::string rest = UpperAscii(text.substr(i, n.size()));
      pm = rest == "PM" || rest == "P.M.";
      i += n.size();
    } else if (n != "FM" && n != "FX") {
      // Elements that can be written but not read end here: SSSSS, YYY, Y, DDD, DAY, DY, D, Q and
      // J.
      Bad(-1821, "Máscara de data não reconhecida para a entrada: " + n);
    }
  }
  while (i < text.size() && text[i] == ' ') ++i;
  if (i < text.size()) Bad(-1830, "A máscara de data termina antes de converter todo o texto");
  if (meridian) {
    if (hour < 1 || hour > 12) Bad(-1849, "A hora deve estar entre 1 e 12");
    // 12 AM becomes 0, 12 PM stays 12 and 3 PM becomes 15.
    hour = hour % 12 + (pm ? 12 : 0);
  }
  // Month and year are checked before the day because DaysInAMonth needs both valid. Hour, minute
  // and second need no lower limit, as `number` never returns a negative.
  if (month < 1 || month > 12) Bad(-1843, "Mês inválido");
  if (year < 1 || year > 9999)
    Bad(-1841, "O ano (completo) deve estar entre -4713 e +9999, e não ser 0");
  if (day < 1 || day > DaysInAMonth(year, month))
    Bad(-1847, "O dia do mês deve estar entre 1 e o último dia do mês");
  if (hour > 23) Bad(-1850, "A hora deve estar entre 0 e 23");
  if (minute > 59) Bad(-1851, "Os minutos devem estar entre 0 e 59");
  if (second > 59) Bad(-1852, "Os segundos devem estar entre 0 e 59");
  return Compose(year, month, day, TimeParts{hour, minute, second, 0});
}

// Cuts a date down to the start of the unit, in any letter case; an empty unit means the day,
// which Trunc relies on when it has no unit argument. An unknown unit raises.
TDateTime TruncDate(TDateTime value, std::string_view unit) {
  const std::string u = UpperAscii(unit);
  const DateParts d = DecodeDate(value);
  const TimeParts t = DecodeTime(value);
  if (u.empty() || u == "DD" || u == "DDD" || u == "J") return DateOf(value);
  if (u == "MM" || u == "MON" || u == "MONTH" || u == "RM") return Compose(d.Year, d.Month, 1, {});
  if (u == "YYYY" || u == "YYY" || u == "YY" || u == "Y" || u == "YEAR" || u == "SYYYY" ||
      u == "RRRR" || u == "RR")
    return Compose(d.Year, 1, 1, {});
  // The first month of the quarter: August gives 7 / 3 * 3 + 1 = 7, so 1 July.
  if (u == "Q") return Compose(d.Year, (d.Month - 1) / 3 * 3 + 1, 1, {});
  if (u == "HH" || u == "HH12" || u == "HH24")
    return Compose(d.Year, d.Month, d.Day, {t.Hour, 0, 0, 0});
  if (u == "MI") return Compose(d.Year, d.Month, d.Day, {t.Hour, t.Minute, 0, 0});
  // Back to the Sunday that starts the week: a Wednesday is day 4 and goes back 3 days.
  if (u == "D" || u == "DY" || u == "DAY") return DateOf(value) - (DayOfWeek(value) - 1);
  Bad(-1899, "Especificador de precisão inválido: " + u);
}

TDateTime AddMonths(TDateTime value, int months) {
  return IncMonth(value, months);
}

// The time of day is kept: 10/02/2024 14:30 gives 29/02/2024 14:30.
TDateTime LastDay(TDateTime value) {
  const DateParts d = DecodeDate(value);
  return Compose(d.Year, d.Month, DaysInAMonth(d.Year, d.Month), DecodeTime(value));
}

// Positive when `a` is the later date, negative when it is the earlier one.
double MonthsBetween(TDateTime a, TDateTime b) {
  const DateParts x = DecodeDate(a), y = DecodeDate(b);
  const double months = (x.Year - y.Year) * 12.0 + (x.Month - y.Month);
  const bool lastX = x.Day == DaysInAMonth(x.Year, x.Month);
  const bool lastY = y.Day == DaysInAMonth(y.Year, y.Month);
  // The same day, or two month ends, count as whole months and ignore the time: 31/03/2024 and
  // 29/02/2024 are exactly 1 apart.
  if (x.Day == y.Day || (lastX && lastY)) return months;
  const double fx = x.Day + TimeOf(a).Value, fy = y.Day + TimeOf(b).Value;
  // The rest counts in months of 31 days whatever their real length, time of day included: from
  // the 1st to the 15th of a month is 14 / 31, about 0.45.
  return months + (fx - fy) / 31.0;
}

}  // namespace kapro::db
