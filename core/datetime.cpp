/*
 * Encodes, decodes and shifts date-times held as a double: whole days since 1899-12-30, with the
 * time of day as the fraction. Encoding goes through DaysFromCivil, and decoding through Split and
 * CivilFromDays. Before the epoch the sign belongs to the day only, so the fraction's magnitude is
 * still the time counted forward from midnight; code that joins a date and a time must subtract
 * the time when the date is negative.
 */
#include "core/datetime.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>

#include "core/exceptions.h"

namespace kapro {
namespace {

constexpr double kMSecsPerDay = 86400000.0;
// Day number of 1899-12-30 counted by DaysFromCivil (days since 1970-01-01).
constexpr long kDelphiEpoch = -25569;

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's algorithm).
constexpr long DaysFromCivil(long y, unsigned m, unsigned d) {
  // Years are counted from March, so January and February belong to the previous one and the leap
  // day falls at the year's end, where it shifts no other month.
  y -= m <= 2;
  // Plain division truncates toward zero; subtracting 399 first makes negative years round down,
  // which keeps yoe within 0..399.
  const long era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<long>(doe) - 719468;
}

// The inverse of DaysFromCivil, by the same March-based years and 400-year eras of 146097 days;
// the year goes back up by one for January and February.
constexpr DateParts CivilFromDays(long z) {
  z += 719468;
  const long era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const long y = static_cast<long>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  const unsigned d = doy - (153 * mp + 2) / 5 + 1;
  const unsigned m = mp < 10 ? mp + 3 : mp - 9;
  return DateParts{static_cast<int>(y + (m <= 2)), static_cast<int>(m), static_cast<int>(d)};
}

static_assert(DaysFromCivil(1899, 12, 30) == kDelphiEpoch);

// Splits a date-time into whole days since the epoch and milliseconds of the day.
// Years 1..9999 (with a day to spare on both sides); anything else is no date.
constexpr double kMaxDays = 2958466.0, kMinDays = -693594.0;

void Split(TDateTime value, long& days, long& msecs) {
  // Written as a negated range test so that NaN, which fails every comparison, is refused too.
  if (!(value.Value >= kMinDays - 1 && value.Value <= kMaxDays + 1))
    throw EConvertError("Invalid date-time value");
  // -1.25 splits into day -1 and 0.25 of a day, 21600000 ms: 06:00 on 1899-12-29.
  days = static_cast<long>(std::trunc(value.Value));
  msecs = std::lround(std::fabs(value.Value - std::trunc(value.Value)) * kMSecsPerDay);
  if (msecs >= static_cast<long>(kMSecsPerDay)) {  // rounding reached the next midnight
    msecs = 0;
    ++days;  // the time of day counts forward on both sides of the epoch
  }
}

}  // namespace

bool IsLeapYear(int year) {
  return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

int DaysInAMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

bool TryEncodeDate(int year, int month, int day, TDateTime& result) {
  // The month is tested before DaysInAMonth, which gives 0 for a month outside 1..12. On failure
  // result is left untouched.
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 ||
      day > DaysInAMonth(year, month))
    return false;
  result = TDateTime(static_cast<double>(DaysFromCivil(year, month, day) - kDelphiEpoch));
  return true;
}

TDateTime EncodeDate(int year, int month, int day) {
  TDateTime result;
  if (!TryEncodeDate(year, month, day, result))
    throw EConvertError("Data inválida: dia, mês ou ano fora dos limites");
  return result;
}

bool TryEncodeTime(int hour, int minute, int second, int millisecond, TDateTime& result) {
  // Second 60 is refused, so a leap second has to be clipped by the caller, as Now does.
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 ||
      millisecond < 0 || millisecond > 999)
    return false;
  result =
      TDateTime((((hour * 60.0 + minute) * 60.0 + second) * 1000.0 + millisecond) / kMSecsPerDay);
  return true;
}

TDateTime EncodeTime(int hour, int minute, int second, int millisecond) {
  TDateTime result;
  if (!TryEncodeTime(hour, minute, second, millisecond, result))
    throw EConvertError("Hora inválida: hora, minuto ou segundo fora dos limites");
  return result;
}

TDateTime EncodeDateTime(const DateParts& date, const TimeParts& time) {
  const TDateTime d = EncodeDate(date.Year, date.Month, date.Day);
  const TDateTime t = EncodeTime(time.Hour, time.Minute, time.Second, time.MilliSecond);
  // Day -1 at 06:00 becomes -1.25, the form Split reads back; adding would give -0.75, which is
  // 18:00 of day 0.
  return TDateTime(d.Value >= 0 ? d.Value + t.Value : d.Value - t.Value);
}

// Uses Split's rounding to the millisecond, so a time within half a millisecond of midnight gives
// the next day, while DateOf just cuts the fraction.
DateParts DecodeDate(TDateTime value) {
  long days = 0, msecs = 0;
  Split(value, days, msecs);
  return CivilFromDays(days + kDelphiEpoch);
}

TimeParts DecodeTime(TDateTime value) {
  long days = 0, msecs = 0;
  Split(value, days, msecs);
  TimeParts t;
  t.MilliSecond = static_cast<int>(msecs % 1000);
  msecs /= 1000;
  t.Second = static_cast<int>(msecs % 60);
  msecs /= 60;
  t.Minute = static_cast<int>(msecs % 60);
  t.Hour = static_cast<int>(msecs / 60);
  return t;
}

void DecodeDate(TDateTime value, int& year, int& month, int& day) {
  const DateParts p = DecodeDate(value);
  year = p.Year;
  month = p.Month;
  day = p.Day;
}

void DecodeTime(TDateTime value, int& hour, int& minute, int& second, int& millisecond) {
  const TimeParts t = DecodeTime(value);
  hour = t.Hour;
  minute = t.Minute;
  second = t.Second;
  millisecond = t.MilliSecond;
}

// Gives 1 for Sunday to 7 for Saturday. Adding 7 keeps the negative remainders of days before the
// epoch in range: day -1 gives (-1 + 7 + 6) % 7 + 1 = 6, a Friday.
int DayOfWeek(TDateTime value) {
  long days = 0, msecs = 0;
  Split(value, days, msecs);
  // 1899-12-30 was a Saturday (7).
  return static_cast<int>(((days % 7) + 7 + 6) % 7) + 1;
}

TDateTime DateOf(TDateTime value) {
  return TDateTime(std::trunc(value.Value));
}

TDateTime TimeOf(TDateTime value) {
  return TDateTime(std::fabs(value.Value - std::trunc(value.Value)));
}

TDateTime IncMonth(TDateTime value, int months) {
  const DateParts d = DecodeDate(value);
  // Months are counted from zero across years, so that division and remainder carry the year:
  // December 2023 plus 2 is 24289, which gives year 2024 and month 2. A result outside years
  // 1..9999 is refused by EncodeDate.
  int total = d.Year * 12 + (d.Month - 1) + months;
  const int year = total / 12;
  const int month = total % 12 + 1;
  const int last = DaysInAMonth(year, month);
  // The last day of a month stays the last day: 28 February 2023 plus one month is 31 March. Other
  // days are only cut to fit, so 30 January gives 28 February.
  const int day = d.Day == DaysInAMonth(d.Year, d.Month) ? last : std::min(d.Day, last);
  const TDateTime date = EncodeDate(year, month, day);
  const TDateTime time = TimeOf(value);
  return TDateTime(date.Value >= 0 ? date.Value + time.Value : date.Value - time.Value);
}

TDateTime StartOfTheMonth(TDateTime value) {
  const DateParts d = DecodeDate(value);
  return EncodeDate(d.Year, d.Month, 1);
}

TDateTime EndOfTheMonth(TDateTime value) {
  const DateParts d = DecodeDate(value);
  // The last millisecond of the month, not its last midnight, so a comparison with <= takes in the
  // final day's times down to the millisecond.
  return EncodeDateTime({d.Year, d.Month, DaysInAMonth(d.Year, d.Month)}, {23, 59, 59, 999});
}

TDateTime Now() {
  using namespace std::chrono;
  const auto now = system_clock::now();
  const std::time_t secs = system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&secs, &local);
  // The milliseconds come from the same clock reading as the seconds; a second reading could fall
  // in the next second.
  const int ms =
      static_cast<int>(duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000);
  // tm counts years from 1900 and months from 0. Its seconds can reach 60, which EncodeTime would
  // refuse.
  return EncodeDateTime({local.tm_year + 1900, local.tm_mon + 1, local.tm_mday},
                        {local.tm_hour, local.tm_min, std::min(local.tm_sec, 59), ms});
}

// Date and Time each read the clock, so calling both around midnight can pair one day with the
// other's time; split a single Now() when they must agree.
TDateTime Date() {
  return DateOf(Now());
}
TDateTime Time() {
  return TimeOf(Now());
}

}  // namespace kapro
