// Date and time pictures and the conversions between texts and date-times.
#include <array>
#include <cctype>

#include "core/exceptions.h"
#include "core/format.h"
#include "core/nao_converte.h"

namespace kapro {
namespace {

// Both month tables start at January, so a month of 1 to 12 is looked up with 1 subtracted.
constexpr std::array<const char*, 12> kShortMonths = {"jan", "fev", "mar", "abr", "mai", "jun",
                                                      "jul", "ago", "set", "out", "nov", "dez"};
constexpr std::array<const char*, 12> kLongMonths = {
    "janeiro", "fevereiro", "março",    "abril",   "maio",     "junho",
    "julho",   "agosto",    "setembro", "outubro", "novembro", "dezembro"};
// Sunday comes first in both day tables; Day looks them up with dayOfWeek_ - 1, so 1 gives "dom"
// and 7 gives "sáb".
constexpr std::array<const char*, 7> kShortDays = {"dom", "seg", "ter", "qua", "qui", "sex", "sáb"};
constexpr std::array<const char*, 7> kLongDays = {"domingo",      "segunda-feira", "terça-feira",
                                                  "quarta-feira", "quinta-feira",  "sexta-feira",
                                                  "sábado"};
// Gives, for example, "sexta-feira, 20 de fevereiro de 2026". The quotes keep the letters of "de"
// from being read as day specifiers.
constexpr std::string_view kLongDateFormat = "dddd, d' de 'mmmm' de 'yyyy";

char Upper(char c) {
  // toupper is undefined for negative values, and a byte of an accented UTF-8 letter can be
  // negative as a plain char, hence the cast.
  return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}

bool StartsWithNoCase(std::string_view s, size_t i, std::string_view what) {
  // Needs i <= s.size(): the subtraction is unsigned and would wrap to a huge number, letting the
  // loop read past the end.
  if (s.size() - i < what.size()) return false;
  for (size_t k = 0; k < what.size(); ++k)
    if (Upper(s[i + k]) != Upper(what[k])) return false;
  return true;
}

std::string Padded(int value, int width) {
  std::string s = std::to_string(value);
  // Fills with zeros but never cuts: 5 at width 2 gives "05", while 12 at width 1 stays "12".
  if (static_cast<int>(s.size()) < width) s.insert(0, width - s.size(), '0');
  return s;
}

// Whether an am/pm marker follows in the picture (the hours are then on a 12-hour clock).
bool HasAmPmAfter(std::string_view picture, size_t i) {
  // Quoted text is skipped, so in "hh 'am/pm'" the marker is only literal text and the hours stay
  // on the 24-hour clock.
  char quote = 0;
  for (; i < picture.size(); ++i) {
    const char c = picture[i];
    if (quote) {
      if (c == quote) quote = 0;
    } else if (c == '\'' || c == '"') {
      quote = c;
    } else if (StartsWithNoCase(picture, i, "am/pm") || StartsWithNoCase(picture, i, "a/p") ||
               StartsWithNoCase(picture, i, "ampm")) {
      return true;
    }
  }
  return false;
}

// Decodes the value once, then walks a picture and appends to the caller's string. It keeps a
// reference to the settings, so they must outlive the writer.
class PictureWriter {
 public:
  PictureWriter(TDateTime value, const FormatSettings& fs)
      : date_(DecodeDate(value)),
        time_(DecodeTime(value)),
        dayOfWeek_(DayOfWeek(value)),
        value_(value),
        fs_(fs) {}

  // The specifiers that stand for a whole other format (c, t, ddddd and longer) call Write again
  // with a greater depth. They expand only at depth 0, so a ShortDateFormat that itself contained
  // "c" could not recurse without end.
  void Write(std::string_view picture, std::string& out, int depth = 0) {
    char last = 0;  // the last letter specifier, so "m" after "h" means minutes
    for (size_t i = 0; i < picture.size();) {
      const char c = picture[i];
      const char u = Upper(c);
      // Takes the whole run of the same letter, whatever its case, because the length of the run
      // selects the form: "d", "dd", "ddd" and so on.
      size_t count = 1;
      while (i + count < picture.size() && Upper(picture[i + count]) == u) ++count;
      switch (u) {
        case '\'':
        case '"': {
          const size_t end = picture.find(c, i + 1);
          // A quote left open takes the rest of the picture as literal text; i then lands one past
          // the end, which still stops the loop.
          const size_t stop = end == std::string_view::npos ? picture.size() : end;
          out.append(picture.substr(i + 1, stop - i - 1));
          i = stop + 1;
          continue;
        }
        case '/':
          out += fs_.DateSeparator;
          i += 1;
          continue;
        case ':':
          out += fs_.TimeSeparator;
          i += 1;
          continue;
        case 'A':
          i += AmPm(picture, i, out);
          continue;
        case 'C':
          if (depth == 0) {
            Write(fs_.ShortDateFormat, out, depth + 1);
            // A value at exactly midnight is written as the date alone, with no space or zero time
            // after it.
            if (time_.Hour || time_.Minute || time_.Second || time_.MilliSecond) {
              out += ' ';
              Write(fs_.LongTimeFormat, out, depth + 1);
            }
          }
          // Only one letter is consumed, so each "c" of a run is handled by itself.
          count = 1;
          break;
        case 'D':
          Day(count, out, depth);
          break;
        case 'M':
          // Separators and literals leave `last` alone, so in "hh:mm" it is still 'H' at the "mm"
          // and minutes are written. In "hh:nn mm" it is 'N' by then, and "mm" is the month.
          if (last == 'H')
            out += Padded(time_.Minute, count >= 2 ? 2 : 1);
          else
            Month(count, out);
          break;
        case 'Y':
          // One or two letters give the last two digits, 2027 becoming "27"; three or more give at
          // least four digits.
          out += count <= 2 ? Padded(date_.Year % 100, 2) : Padded(date_.Year, 4);
          break;
        case 'H': {
          int hour = time_.Hour;
          // On the 12-hour clock 0 and 12 both show as 12, and 13 shows as 1. The search starts
          // after the hour letters, so a marker placed before them has no effect here.
          if (HasAmPmAfter(picture, i + count)) hour = hour % 12 == 0 ? 12 : hour % 12;
          out += Padded(hour, count >= 2 ? 2 : 1);
          break;
        }
        case 'N':
          out += Padded(time_.Minute, count >= 2 ? 2 : 1);
          break;
        case 'S':
          out += Padded(time_.Second, count >= 2 ? 2 : 1);
          break;
        case 'Z':
          out += Padded(time_.MilliSecond, count >= 3 ? 3 : 1);
          break;
        case 'T':
          if (depth == 0) Write(count >= 2 ? fs_.LongTimeFormat : fs_.ShortTimeFormat, out, 1);
          break;
        default:
          // Anything that is no specifier is copied as it stands, byte by byte for accented
          // letters. The `continue` skips the update of `last`, which the minutes rule relies on.
          out.append(picture.substr(i, count));
          i += count;
          continue;
      }
      last = u;
      i += count;
    }
  }

 private:
  // The length chooses the form: 1 or 2 the number, 3 the short name, 4 the long name, 5 the short
  // date, 6 or more the long date. The last two write nothing inside a nested picture.
  void Day(size_t count, std::string& out, int depth) {
    if (count <= 2) {
      out += Padded(date_.Day, static_cast<int>(count));
    } else if (count == 3) {
      out += kShortDays[dayOfWeek_ - 1];
    } else if (count == 4) {
      out += kLongDays[dayOfWeek_ - 1];
    } else if (depth == 0) {
      Write(count == 5 ? std::string_view(fs_.ShortDateFormat) : kLongDateFormat, out, 1);
    }
  }

  void Month(size_t count, std::string& out) {
    if (count <= 2)
      out += Padded(date_.Month, static_cast<int>(count));
    else
      out += (count == 3 ? kShortMonths : kLongMonths)[date_.Month - 1];
  }

  // Writes the marker at `i`, keeping its letter case; returns the characters used.
  size_t AmPm(std::string_view picture, size_t i, std::string& out) {
    // Noon counts as pm and midnight as am. For "am/pm" the pm half starts 3 characters in, for
    // "a/p" 2 characters in.
    const bool pm = time_.Hour >= 12;
    if (StartsWithNoCase(picture, i, "am/pm")) {
      out.append(picture.substr(i + (pm ? 3 : 0), 2));
      return 5;
    }
    if (StartsWithNoCase(picture, i, "a/p")) {
      out += picture[i + (pm ? 2 : 0)];
      return 3;
    }
    if (StartsWithNoCase(picture, i, "ampm")) {
      out += pm ? "PM" : "AM";
      return 4;
    }
    // An "a" that starts no marker is plain text; returning 1 moves the writer past it.
    out += picture[i];
    return 1;
  }

  DateParts date_;
  TimeParts time_;
  int dayOfWeek_;
  TDateTime value_;
  const FormatSettings& fs_;
};

// ---- Reading dates and times ----------------------------------------------------------------

class Scanner {
 public:
  // A cursor over the text, which is viewed and not copied, so the text must outlive the scanner.
  // Char, Number, Digits and Peek skip blanks first; Text does not, so its caller calls Blanks
  // before it. A failed read may leave the cursor moved, and whoever wants to try another reading
  // must go back with Reset.
  explicit Scanner(std::string_view text) : s_(text) {}

  void Blanks() {
    while (pos_ < s_.size() && (s_[pos_] == ' ' || s_[pos_] == '\t')) ++pos_;
  }
  bool AtEnd() const { return pos_ >= s_.size(); }
  bool Char(char c) {
    Blanks();
    if (pos_ < s_.size() && s_[pos_] == c) {
      ++pos_;
      return true;
    }
    return false;
  }
  bool Text(std::string_view what) {
    if (!StartsWithNoCase(s_, pos_, what)) return false;
    pos_ += what.size();
    return true;
  }
  // Up to four digits.
  bool Number(int& value, int& digits) {
    Blanks();
    value = 0;
    digits = 0;
    while (pos_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_[pos_]))) {
      // The limit also keeps the value at 9999 or less, so the int cannot overflow.
      if (++digits > 4) return false;
      value = value * 10 + (s_[pos_++] - '0');
    }
    return digits > 0;
  }
  // Every digit from here (any number of them).
  std::string_view Digits() {
    Blanks();
    const size_t start = pos_;
    while (pos_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_[pos_]))) ++pos_;
    return s_.substr(start, pos_ - start);
  }
  // The next character, past blanks ('\0' at the end).
  char Peek() {
    Blanks();
    return pos_ < s_.size() ? s_[pos_] : '\0';
  }
  size_t Pos() const { return pos_; }
  void Reset(size_t pos) { pos_ = pos; }

 private:
  std::string_view s_;
  size_t pos_ = 0;
};

enum class DateOrder { DMY, MDY, YMD };

DateOrder OrderOf(std::string_view shortDateFormat) {
  // The first d, m or y found decides: "dd/mm/yyyy" gives DMY, "yyyy-mm-dd" gives YMD. With none
  // of them the order is DMY.
  for (char c : shortDateFormat) {
    const char u = Upper(c);
    if (u == 'D') return DateOrder::DMY;
    if (u == 'M') return DateOrder::MDY;
    if (u == 'Y') return DateOrder::YMD;
  }
  return DateOrder::DMY;
}

// A year written with one or two digits falls within the 100 years that start 50 years before
// the current one.
int ExpandYear(int year, int digits) {
  // The count of typed digits matters, not the value: "0027" has four digits and stays year 27.
  if (digits > 2) return year;
  const int pivot = DecodeDate(Date()).Year - 50;
  // Puts the year in the pivot's century, then moves it up if it falls before the pivot. With 2026
  // as the current year the pivot is 1976: 80 becomes 1980, while 27 becomes 1927 and then 2027.
  year += pivot / 100 * 100;
  return year < pivot ? year + 100 : year;
}

int DigitsValue(std::string_view digits) {
  // There is no overflow check; callers pass pieces of at most four digits.
  int value = 0;
  for (char c : digits) value = value * 10 + (c - '0');
  return value;
}

// A date typed without separators, its parts in the order of the short format: six digits
// (two for the year) or eight (four for the year), as clerks type "20022027" and "200227".
// False, the scanner unmoved, when the text does not start so.
bool ScanRunTogether(Scanner& sc, const FormatSettings& fs, TDateTime& result) {
  const size_t start = sc.Pos();
  const std::string_view digits = sc.Digits();
  const char next = sc.Peek();
  // A separator after the digits means they are only the first part of a longer date or of a time,
  // so they are handed back unread.
  if ((digits.size() != 6 && digits.size() != 8) || next == fs.DateSeparator ||
      next == fs.TimeSeparator) {
    sc.Reset(start);
    return false;
  }
  // Day and month take four digits and the year the rest: 2 of six, 4 of eight. In day-first order
  // "200227" gives day 20, month 2, year 27.
  const int yDigits = static_cast<int>(digits.size()) - 4;
  int y = 0, m = 0, d = 0;
  switch (OrderOf(fs.ShortDateFormat)) {
    case DateOrder::DMY:
      d = DigitsValue(digits.substr(0, 2));
      m = DigitsValue(digits.substr(2, 2));
      y = DigitsValue(digits.substr(4));
      break;
    case DateOrder::MDY:
      m = DigitsValue(digits.substr(0, 2));
      d = DigitsValue(digits.substr(2, 2));
      y = DigitsValue(digits.substr(4));
      break;
    case DateOrder::YMD:
      y = DigitsValue(digits.substr(0, yDigits));
      m = DigitsValue(digits.substr(yDigits, 2));
      d = DigitsValue(digits.substr(yDigits + 2, 2));
      break;
  }
  return TryEncodeDate(ExpandYear(y, yDigits), m, d, result);
}

bool ScanDate(Scanner& sc, const FormatSettings& fs, TDateTime& result) {
  const size_t start = sc.Pos();
  if (ScanRunTogether(sc, fs, result)) return true;
  // Six or eight digits that form no real date return false with the scanner already past them, so
  // it must go back before the form with separators is tried.
  sc.Reset(start);
  int n1 = 0, n2 = 0, n3 = 0, l1 = 0, l2 = 0, l3 = 0;
  if (!sc.Number(n1, l1) || !sc.Char(fs.DateSeparator) || !sc.Number(n2, l2)) return false;
  // The third part is optional, but a second separator commits to it: "20/02" is accepted and
  // "20/02/" is not.
  const bool hasThird = sc.Char(fs.DateSeparator);
  if (hasThird && !sc.Number(n3, l3)) return false;
  int y = 0, m = 0, d = 0, yDigits = 0;
  const DateOrder order = OrderOf(fs.ShortDateFormat);
  if (!hasThird) {
    y = DecodeDate(Date()).Year;
    // The current year is already complete; claiming four digits makes ExpandYear leave it alone.
    yDigits = 4;
    // Without a year, the year-first order also leaves month before day.
    if (order == DateOrder::MDY || order == DateOrder::YMD) {
      m = n1;
      d = n2;
    } else {
      d = n1;
      m = n2;
    }
  } else if (order == DateOrder::DMY) {
    d = n1, m = n2, y = n3, yDigits = l3;
  } else if (order == DateOrder::MDY) {
    m = n1, d = n2, y = n3, yDigits = l3;
  } else {
    y = n1, m = n2, d = n3, yDigits = l1;
  }
  return TryEncodeDate(ExpandYear(y, yDigits), m, d, result);
}

bool ScanTime(Scanner& sc, const FormatSettings& fs, TDateTime& result) {
  int h = 0, n = 0, s = 0, ms = 0, digits = 0;
  if (!sc.Number(h, digits)) return false;
  bool minutes = false;
  if (sc.Char(fs.TimeSeparator)) {
    if (!sc.Number(n, digits)) return false;
    minutes = true;
    if (sc.Char(fs.TimeSeparator)) {
      if (!sc.Number(s, digits)) return false;
      // Either the configured decimal separator or a point may introduce the milliseconds.
      if (sc.Char(fs.DecimalSeparator) || sc.Char('.')) {
        if (!sc.Number(ms, digits)) return false;
      }
    }
  }
  sc.Blanks();
  int half = -1;  // 0 am, 1 pm
  // The longer marker is tried first; matching "A" in "AM" would leave the "M" unread, and the
  // callers refuse leftover text.
  if (sc.Text("AM") || sc.Text("A")) {
    half = 0;
  } else if (sc.Text("PM") || sc.Text("P")) {
    half = 1;
  }
  // A lone number is no time: "14" is refused, while "14:00" and "2 PM" are accepted.
  if (!minutes && half < 0) return false;
  if (half >= 0) {
    if (h < 1 || h > 12) return false;
    // The remainder turns 12 into 0 before the half day is added: 12 AM gives 0, 12 PM gives 12, 2
    // PM gives 14.
    h = h % 12 + half * 12;
  }
  return TryEncodeTime(h, n, s, ms, result);
}

TDateTime Combine(TDateTime date, TDateTime time) {
  // The time is a fraction counted away from zero, so for a negative date it is subtracted: -2
  // with 0.75 gives -2.75, not -1.25.
  return TDateTime(date.Value >= 0 ? date.Value + time.Value : date.Value - time.Value);
}

}  // namespace

std::string FormatDateTime(std::string_view picture, TDateTime value, const FormatSettings& fs) {
  std::string out;
  // An empty picture is treated as "c", the short date plus the time when there is one.
  PictureWriter(value, fs).Write(picture.empty() ? std::string_view("c") : picture, out);
  return out;
}

std::string DateToStr(TDateTime value, const FormatSettings& fs) {
  return FormatDateTime(fs.ShortDateFormat, value, fs);
}

std::string TimeToStr(TDateTime value, const FormatSettings& fs) {
  return FormatDateTime(fs.LongTimeFormat, value, fs);
}

std::string DateTimeToStr(TDateTime value, const FormatSettings& fs) {
  return FormatDateTime("c", value, fs);
}

bool TryStrToDate(std::string_view text, TDateTime& value, const FormatSettings& fs) {
  Scanner sc(text);
  // Read into a local so that the caller's value is untouched when the text is refused, including
  // for text left after a valid date.
  TDateTime d;
  if (!ScanDate(sc, fs, d)) return false;
  sc.Blanks();
  if (!sc.AtEnd()) return false;
  value = d;
  return true;
}

TDateTime StrToDate(std::string_view text, const FormatSettings& fs) {
  TDateTime value;
  if (!TryStrToDate(text, value, fs)) throw NaoEData(std::string(text));
  return value;
}

TDateTime StrToTime(std::string_view text, const FormatSettings& fs) {
  Scanner sc(text);
  TDateTime t;
  const bool ok = ScanTime(sc, fs, t);
  sc.Blanks();
  // The time must fill the whole text apart from blanks; the error quotes the text as received.
  if (!ok || !sc.AtEnd()) throw NaoEHora(std::string(text));
  return t;
}

bool TryStrToDateTime(std::string_view text, TDateTime& value, const FormatSettings& fs) {
  Scanner sc(text);
  TDateTime date, time;
  // The date is tried first and may stand alone; whatever follows it must be a time.
  if (ScanDate(sc, fs, date)) {
    sc.Blanks();
    if (!sc.AtEnd() && !ScanTime(sc, fs, time)) return false;
  } else {
    // For "14:30" the date attempt has already consumed the "14", so the time must be read again
    // from the start. The date then keeps its default value.
    sc.Reset(0);
    if (!ScanTime(sc, fs, time)) return false;
  }
  sc.Blanks();
  if (!sc.AtEnd()) return false;
  value = Combine(date, time);
  return true;
}

TDateTime StrToDateTime(std::string_view text, const FormatSettings& fs) {
  TDateTime value;
  if (!TryStrToDateTime(text, value, fs)) throw NaoEDataHora(std::string(text));
  return value;
}

}  // namespace kapro
