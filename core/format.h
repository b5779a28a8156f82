#pragma once
// Number and date formatting that behaves like the masks the system's texts were written
// for: FormatFloat masks, Format with %s %d %.nF, FormatDateTime pictures, and the
// conversions between texts, numbers and dates.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "core/currency.h"
#include "core/datetime.h"
#include "core/format_settings.h"

namespace kapro {

class Variant;

enum class FloatFormat { General, Exponent, Fixed, Number, Currency };

// "###,##0.00", ",0.00", "#.## Kb", "00000", "09", sections split by ";" (positive;negative;zero),
// literal text in quotes, "E+00" exponents.
std::string FormatFloat(std::string_view mask, double value,
                        const FormatSettings& fs = DefaultFormatSettings());
std::string FormatCurr(std::string_view mask, Currency value,
                       const FormatSettings& fs = DefaultFormatSettings());

// Shortest general form with 15 significant digits ("1234,5", "1E20").
std::string FloatToStr(double value, const FormatSettings& fs = DefaultFormatSettings());
std::string FloatToStrF(double value, FloatFormat format, int precision, int digits,
                        const FormatSettings& fs = DefaultFormatSettings());
std::string CurrToStr(Currency value, const FormatSettings& fs = DefaultFormatSettings());
std::string CurrToStrF(Currency value, FloatFormat format, int digits,
                       const FormatSettings& fs = DefaultFormatSettings());
std::string IntToStr(int64_t value);

// Conversions from text raise EConvertError with the run time's message
// ("'abc' não é um número inteiro válido", "... um número válido", "... uma data válida").
int64_t StrToInt(std::string_view text);
bool TryStrToInt(std::string_view text, int64_t& value);
int64_t StrToIntDef(std::string_view text, int64_t fallback);
double StrToFloat(std::string_view text, const FormatSettings& fs = DefaultFormatSettings());
bool TryStrToFloat(std::string_view text, double& value,
                   const FormatSettings& fs = DefaultFormatSettings());
double StrToFloatDef(std::string_view text, double fallback,
                     const FormatSettings& fs = DefaultFormatSettings());
Currency StrToCurr(std::string_view text, const FormatSettings& fs = DefaultFormatSettings());

// Pictures: d dd ddd dddd ddddd, m mm mmm mmmm, yy yyyy, h hh, n nn, s ss, z zzz, am/pm,
// "/" and ":" as the settings' separators, quoted literals.
std::string FormatDateTime(std::string_view picture, TDateTime value,
                           const FormatSettings& fs = DefaultFormatSettings());
std::string DateToStr(TDateTime value, const FormatSettings& fs = DefaultFormatSettings());
std::string TimeToStr(TDateTime value, const FormatSettings& fs = DefaultFormatSettings());
std::string DateTimeToStr(TDateTime value, const FormatSettings& fs = DefaultFormatSettings());
TDateTime StrToDate(std::string_view text, const FormatSettings& fs = DefaultFormatSettings());
bool TryStrToDate(std::string_view text, TDateTime& value,
                  const FormatSettings& fs = DefaultFormatSettings());
TDateTime StrToTime(std::string_view text, const FormatSettings& fs = DefaultFormatSettings());
TDateTime StrToDateTime(std::string_view text, const FormatSettings& fs = DefaultFormatSettings());
bool TryStrToDateTime(std::string_view text, TDateTime& value,
                      const FormatSettings& fs = DefaultFormatSettings());

// %s %d %u %x %f %e %g %n %m with index, width, "-" and precision ("%.2f", "%5.2n", "%-10s").
// A missing or mistyped argument raises EConvertError ("Format '%d' invalid or incompatible
// with argument").
std::string Format(std::string_view format, std::initializer_list<Variant> args,
                   const FormatSettings& fs = DefaultFormatSettings());

}  // namespace kapro
