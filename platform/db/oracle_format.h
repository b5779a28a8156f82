#pragma once
// The Oracle pictures and conversions behind the SQL functions, under the users'
// conventions: decimal character ",", group character ".", currency "R$", Portuguese
// month and day names, dates "DD/MM/YYYY".
#include <string>
#include <string_view>

#include "core/datetime.h"

namespace kapro::db {

// Number pictures: FM, 9, 0, G, D, V, L, S, MI, PR, "," and "." (literal separators).
bool IsNumberPicture(std::string_view picture);
std::string FormatNumberPicture(double value, std::string_view picture);
// TO_CHAR(n) without picture: the decimal form (above ROUND), "," decimal, no leading zero
// (",5").
std::string NumberToText(double value);
// The same decimal with "." and a sign, as the server's numeric literal reads it: 15 significant
// digits below 10^15, so a bound 3 × 41.15 × 0.1 (12.344999999999999) is 12.345.
std::string NumberLiteral(double value);
// TO_NUMBER: "," decimal; with a picture, G and "." group characters are skipped.
// Raises EDatabaseError -1722 (invalid number).
double TextToNumber(std::string_view text, std::string_view picture = {});

// Date pictures: YYYY YYY YY Y RRRR RR MM MON MONTH DD DDD D DY DAY HH HH12 HH24 MI SS
// SSSSS AM PM Q, FM, "quoted text" and punctuation.
std::string FormatDatePicture(TDateTime value, std::string_view picture);
// Missing year or month come from `today`, a missing day is 1. Raises EDatabaseError.
TDateTime ParseDatePicture(std::string_view text, std::string_view picture, TDateTime today);

// ROUND half away from zero and TRUNC toward zero at `places` decimals (negative: tens...),
// FLOOR, CEIL and MOD (the dividend's sign; MOD(m, 0) is m), on the decimal a number stands
// for: 15 significant digits below 10^15, so TRUNC(1.15 * 100) is 115.
double RoundHalfAway(double value, int places);
double TruncPlaces(double value, int places);
double FloorDecimal(double value);
double CeilDecimal(double value);
double ModDecimal(double m, double n);

// Date arithmetic of the SQL functions.
TDateTime TruncDate(TDateTime value, std::string_view unit);  // DD, MM, YYYY, HH24, MI, Q, D
TDateTime AddMonths(TDateTime value, int months);             // last day stays last day
TDateTime LastDay(TDateTime value);
double MonthsBetween(TDateTime a, TDateTime b);

// Unicode-aware case mapping (Latin, Greek, Cyrillic).
std::string UnicodeUpper(std::string_view text);
std::string UnicodeLower(std::string_view text);

}  // namespace kapro::db
