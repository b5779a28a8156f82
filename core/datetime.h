#pragma once
// Date-times as the system stores them: days since 1899-12-30 in a double, the time of day
// in the fraction. Before that day the value is negative and its fraction still counts
// forward from midnight (-1.25 is 1899-12-29 06:00).
#include <compare>

namespace kapro {

struct TDateTime {
  double Value = 0.0;

  constexpr TDateTime() = default;
  constexpr explicit TDateTime(double value) : Value(value) {}

  constexpr auto operator<=>(const TDateTime&) const = default;
  constexpr TDateTime operator+(double days) const { return TDateTime(Value + days); }
  constexpr TDateTime operator-(double days) const { return TDateTime(Value - days); }
  constexpr double operator-(TDateTime other) const { return Value - other.Value; }
  constexpr TDateTime& operator+=(double days) {
    Value += days;
    return *this;
  }
  constexpr TDateTime& operator-=(double days) {
    Value -= days;
    return *this;
  }
};

struct DateParts {
  int Year = 0, Month = 0, Day = 0;
};
struct TimeParts {
  int Hour = 0, Minute = 0, Second = 0, MilliSecond = 0;
};

bool IsLeapYear(int year);
int DaysInAMonth(int year, int month);

// Years 1..9999; invalid parts raise EConvertError ("Data inválida: dia, mês ou ano fora dos
// limites").
TDateTime EncodeDate(int year, int month, int day);
bool TryEncodeDate(int year, int month, int day, TDateTime& result);
TDateTime EncodeTime(int hour, int minute, int second, int millisecond);
bool TryEncodeTime(int hour, int minute, int second, int millisecond, TDateTime& result);
TDateTime EncodeDateTime(const DateParts& date, const TimeParts& time);

// A value outside the years 1..9999, or not a number, raises EConvertError.
DateParts DecodeDate(TDateTime value);
TimeParts DecodeTime(TDateTime value);
void DecodeDate(TDateTime value, int& year, int& month, int& day);
void DecodeTime(TDateTime value, int& hour, int& minute, int& second, int& millisecond);

// 1 = Sunday ... 7 = Saturday.
int DayOfWeek(TDateTime value);
TDateTime DateOf(TDateTime value);  // midnight of the same day
TDateTime TimeOf(TDateTime value);  // the time of day alone
// Same day of the month `months` later (or earlier), keeping the time. A day the target month
// lacks, or the last day of a month, gives the target month's last day (28/02 -> 31/03).
TDateTime IncMonth(TDateTime value, int months = 1);
TDateTime StartOfTheMonth(TDateTime value);
TDateTime EndOfTheMonth(TDateTime value);  // last day, 23:59:59.999

// The process clock, local time.
TDateTime Now();
TDateTime Date();
TDateTime Time();

}  // namespace kapro
