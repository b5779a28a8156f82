/*
 * Pins down the text conversions of numbers, currency, dates and times in both directions, mostly
 * with tables of input and expected text. Calls without a FormatSettings expect Brazilian
 * conventions: decimal comma, thousands dot, day before month, R$. Tests that need others change a
 * local FormatSettings and pass it in, so no test alters what another sees. Refusals are checked
 * through the Try and Def forms or as EConvertError, in places with the exact message. A closing
 * random run checks that malformed input ends in a text or that same exception.
 */
#include "core/format.h"

#include <gtest/gtest.h>

#include <random>

#include "core/exceptions.h"
#include "core/variant.h"

namespace kapro {
namespace {

struct MaskCase {
  const char* mask;
  double value;
  const char* expected;
};

TEST(FormatFloat, Masks) {
  // Beyond plain rounding, the table fixes how a mask is laid over the digits. Surplus integer
  // digits are kept (".00" with 12.5 gives "12,50"), and literals between placeholders stay in
  // place while digits fill from the right, as in the telephone mask. The section is chosen after
  // rounding, so 0.001 under two decimals takes the zero section. An empty negative section falls
  // back to the first one with a minus sign. 1e25 leaves the mask aside for the general form.
  const MaskCase cases[] = {
      {"###,##0.00", 1234.5, "1.234,50"},
      {"###,##0.00", 0, "0,00"},
      {"###,##0.00", -1234567.891, "-1.234.567,89"},
      {",0.00", 1234567, "1.234.567,00"},
      {"#,##0", 999.5, "1.000"},
      {"0.00", 2.675, "2,68"},  // 15 digits first: 2.67500000000000
      {"0.00", 1.005, "1,01"},
      {"0.00", 0.125, "0,13"},
      {"0.00", -0.125, "-0,13"},
      {"0.00", -0.001, "0,00"},  // rounds to zero: no sign
      {"0", 2.5, "3"},
      {"0", -2.5, "-3"},
      {"#.## Kb", 1.5, "1,5 Kb"},
      {"#.## Kb", 0.5, ",5 Kb"},
      {"#.##", 0, ""},
      {"0.##", 3, "3"},
      {"0.0#", 3.14159, "3,14"},
      {"00000", 42, "00042"},
      {"00000", 1234567, "1234567"},
      {"000", -5, "-005"},
      {".00", 12.5, "12,50"},
      {"'R$ '#,##0.00", 1500, "R$ 1.500,00"},
      {"\"Total: \"0", 7, "Total: 7"},
      {"0.00;(0.00)", -3.5, "(3,50)"},
      {"0.00;(0.00);'zero'", 0, "zero"},
      {"0.00;(0.00);'zero'", 0.001, "zero"},
      {"0.00;;'zero'", -2, "-2,00"},
      {"0.00E+00", 1234.5, "1,23E+03"},
      {"0.00E+00", 0.000123, "1,23E-04"},
      {"0.0E-0", 1234.5, "1,2E3"},
      {"0.00E+00", 0, "0,00E+00"},
      {"(00) 0000-0000", 1133334444, "(11) 3333-4444"},
      {"", 1234.5, "1234,5"},
      {"0.00", 1e25, "1E25"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FormatFloat(c.mask, c.value), c.expected) << c.mask << " of " << c.value;
}

TEST(FormatFloat, UsesTheSettingsSeparatorsAndSpecialValues) {
  FormatSettings us;
  us.DecimalSeparator = '.';
  us.ThousandSeparator = ',';
  EXPECT_EQ(FormatFloat("###,##0.00", 1234.5, us), "1,234.50");
  // NaN and infinity have no digits to lay out, so the mask is ignored.
  EXPECT_EQ(FormatFloat("0.00", std::numeric_limits<double>::quiet_NaN()), "NAN");
  EXPECT_EQ(FormatFloat("0.00", -std::numeric_limits<double>::infinity()), "-INF");
}

TEST(FormatCurr, IsExact) {
  // The scaled integer counts ten-thousandths: 123456785 is 12345.6785, which rounds to 12.345,68.
  EXPECT_EQ(FormatCurr("#,##0.00", Currency::FromScaled(123456785)), "12.345,68");
  // Eighteen significant digits are more than a double can be relied on to hold, so a detour
  // through floating point would change the last ones.
  EXPECT_EQ(FormatCurr("#,##0.0000", Currency::FromScaled(-922337203685477580)),
            "-92.233.720.368.547,7580");
}

TEST(FloatToStr, GeneralForm) {
  // The general form keeps at most 15 significant digits, which is why 0.1 + 0.2 reads 0,3. The
  // pairs around each switch to an exponent matter: 1e14 still fits in 15 digits and 1e15 does
  // not; 0.0001 stays plain and 0.00001 does not.
  const std::pair<double, const char*> cases[] = {
      {1234.5, "1234,5"},
      {1e20, "1E20"},
      {1e15, "1E15"},
      {1e14, "100000000000000"},
      {0.0001, "0,0001"},
      {0.00001, "1E-5"},
      {-1.5e-7, "-1,5E-7"},
      {0.1 + 0.2, "0,3"},
      {0, "0"},
      {1.0 / 3, "0,333333333333333"},
      {123456789012345678.0, "1,23456789012346E17"},
  };
  for (const auto& [value, expected] : cases) EXPECT_EQ(FloatToStr(value), expected) << value;
}

TEST(FloatToStrF, Formats) {
  EXPECT_EQ(FloatToStrF(1234.567, FloatFormat::Fixed, 15, 2), "1234,57");
  EXPECT_EQ(FloatToStrF(1234.567, FloatFormat::Number, 15, 2), "1.234,57");
  EXPECT_EQ(FloatToStrF(-1234.567, FloatFormat::Currency, 15, 2), "-R$ 1.234,57");
  EXPECT_EQ(FloatToStrF(1234.567, FloatFormat::Currency, 15, 2), "R$ 1.234,57");
  // For Exponent the precision counts all significant digits and the last argument the exponent's:
  // 1.2345 at four digits becomes 1,235.
  EXPECT_EQ(FloatToStrF(1234.5, FloatFormat::Exponent, 4, 2), "1,235E+03");
  EXPECT_EQ(FloatToStrF(0.5, FloatFormat::Fixed, 15, 0), "1");
  EXPECT_EQ(FloatToStrF(1.2449, FloatFormat::Fixed, 3, 3), "1,240");  // rounded once
  // Precision limits the significant digits first, then zeros fill up the decimals: two digits
  // leave 0.12, written with four places as 0,1200.
  EXPECT_EQ(FloatToStrF(0.123456, FloatFormat::Fixed, 2, 4), "0,1200");
  EXPECT_EQ(FloatToStrF(1e20, FloatFormat::Fixed, 15, 2), "1E20");
}

TEST(CurrToStrF, CurrencyPositions) {
  FormatSettings fs;
  const Currency c = Currency::FromScaled(-12345000);
  EXPECT_EQ(CurrToStr(c), "-1234,5");
  EXPECT_EQ(CurrToStrF(c, FloatFormat::Currency, 2), "-R$ 1.234,50");
  // The negative layout is set apart from the positive one: 0 here means parentheses instead of a
  // minus sign. The next case negates c, so only CurrencyFormat decides there.
  fs.NegCurrFormat = 0;
  EXPECT_EQ(CurrToStrF(c, FloatFormat::Currency, 2, fs), "(R$1.234,50)");
  fs.CurrencyFormat = 3;
  EXPECT_EQ(CurrToStrF(-c, FloatFormat::Currency, 2, fs), "1.234,50 R$");
}

TEST(StrToInt, ParsesAndRefuses) {
  EXPECT_EQ(StrToInt("123"), 123);
  EXPECT_EQ(StrToInt("  -42"), -42);
  EXPECT_EQ(StrToInt("$FF"), 255);
  // The lowest int64_t has a magnitude one above the highest, so parsing the digits as a positive
  // number and negating afterwards would overflow.
  EXPECT_EQ(StrToInt("-9223372036854775808"), INT64_MIN);
  EXPECT_EQ(StrToIntDef("12a", -1), -1);
  // Blanks are accepted before the number but not after it, and a second sign is refused.
  for (const char* bad : {"", "abc", "1.5", "12 ", "9223372036854775808", "--1", "+-1"}) {
    int64_t v = 0;
    EXPECT_FALSE(TryStrToInt(bad, v)) << bad;
  }
  try {
    StrToInt("abc");
    FAIL();
  } catch (const EConvertError& e) {
    EXPECT_STREQ(e.what(), "'abc' não é um número inteiro válido");
  }
}

TEST(StrToFloat, ParsesWithTheSettings) {
  EXPECT_DOUBLE_EQ(StrToFloat("1234,5"), 1234.5);
  EXPECT_DOUBLE_EQ(StrToFloat("  -0,25  "), -0.25);
  EXPECT_DOUBLE_EQ(StrToFloat("1E3"), 1000);
  EXPECT_DOUBLE_EQ(StrToFloat(",5"), 0.5);
  EXPECT_DOUBLE_EQ(StrToFloatDef("1.234,5", -1), -1);  // no thousands separators
  EXPECT_DOUBLE_EQ(StrToFloatDef("1.5", -1), -1);
  EXPECT_DOUBLE_EQ(StrToFloatDef("1e999", -1), -1);
  EXPECT_THROW(StrToFloat(""), EConvertError);
  EXPECT_THROW(StrToFloat("1,5x"), EConvertError);
  // Currency keeps four decimals, so the fifth is rounded half away from zero: 12345678.5
  // ten-thousandths become 12345679.
  EXPECT_EQ(StrToCurr("1234,56785").Scaled(), 12345679);
  EXPECT_EQ(StrToCurr("-0,5").Scaled(), -5000);
  // 1E20 is a valid double, but scaled by 10000 it exceeds the 64-bit integer.
  EXPECT_THROW(StrToCurr("1E20"), EConvertError);
}

TEST(FormatDateTime, Pictures) {
  const TDateTime t = EncodeDateTime({2024, 3, 5}, {14, 7, 9, 45});  // a Tuesday
  // "mm" is the month except right after an hour, where it means minutes: compare "dd/mm/yyyy"
  // with "hh:mm". An am/pm marker turns the hour to the 12-hour clock and is written in the letter
  // case of the picture.
  const std::pair<const char*, const char*> cases[] = {
      {"dd/mm/yyyy", "05/03/2024"},
      {"d/m/yy", "5/3/24"},
      {"ddd dddd", "ter terça-feira"},
      {"mmm mmmm", "mar março"},
      {"hh:nn:ss.zzz", "14:07:09.045"},
      {"h:m", "14:7"},
      {"hh:mm", "14:07"},
      {"hh:mm am/pm", "02:07 pm"},
      {"h AM/PM", "2 PM"},
      {"'dia' dd", "dia 05"},
      {"ddddd", "05/03/2024"},
      {"c", "05/03/2024 14:07:09"},
      {"yyyymmdd", "20240305"},
  };
  for (const auto& [picture, expected] : cases)
    EXPECT_EQ(FormatDateTime(picture, t), expected) << picture;
  FormatSettings fs;
  // The slash in a picture stands for the configured separator and is not a literal.
  fs.DateSeparator = '-';
  EXPECT_EQ(FormatDateTime("dd/mm/yyyy", t, fs), "05-03-2024");
}

TEST(DateTimeToStr, OmitsMidnight) {
  EXPECT_EQ(DateTimeToStr(EncodeDate(2024, 2, 29)), "29/02/2024");
  EXPECT_EQ(DateTimeToStr(EncodeDateTime({2024, 2, 29}, {8, 0, 0, 0})), "29/02/2024 08:00:00");
  EXPECT_EQ(DateToStr(EncodeDate(1899, 12, 29)), "29/12/1899");
  EXPECT_EQ(TimeToStr(EncodeTime(23, 59, 1, 0)), "23:59:01");
}

TEST(StrToDate, ParsesInTheSettingsOrder) {
  EXPECT_EQ(StrToDate("31/12/2024"), EncodeDate(2024, 12, 31));
  // Four typed digits are taken as the full year, so 0026 is the year 26 and not a two-digit year.
  EXPECT_EQ(StrToDate(" 1/2/0026 "), EncodeDate(26, 2, 1));
  FormatSettings iso;
  iso.ShortDateFormat = "yyyy/mm/dd";
  EXPECT_EQ(StrToDate("2024/01/31", iso), EncodeDate(2024, 1, 31));
  const int year = DecodeDate(Date()).Year;
  EXPECT_EQ(StrToDate("15/06"), EncodeDate(year, 6, 15));
  // Two-digit years: the 100 years starting 50 years ago.
  const int pivot = year - 50;
  // The expected years move with the clock. With a current year of 2024 the pivot is 1974: "74"
  // gives 1974 and "73", the last of the window, gives 2073.
  const int yy = pivot % 100;
  EXPECT_EQ(DecodeDate(StrToDate("01/01/" + std::to_string(yy))).Year, pivot);
  EXPECT_EQ(DecodeDate(StrToDate("01/01/" + std::to_string((yy + 99) % 100))).Year, pivot + 99);
}

// Clerks type dates without separators: eight digits (four for the year) or six (two).
TEST(StrToDate, TakesDatesTypedWithoutSeparators) {
  // The same date in each form, through both the date and the date-time parser; the short form
  // also relies on the two-digit year window.
  for (const char* typed : {"20022027", "200227", "20/02/2027", " 20022027 "}) {
    TDateTime v;
    ASSERT_TRUE(TryStrToDate(typed, v)) << typed;
    EXPECT_EQ(DateToStr(v), "20/02/2027") << typed;
    ASSERT_TRUE(TryStrToDateTime(typed, v)) << typed;
    EXPECT_EQ(v, EncodeDate(2027, 2, 20)) << typed;
  }
  TDateTime v;
  ASSERT_TRUE(TryStrToDateTime("20022027 10:30", v));
  EXPECT_EQ(v, EncodeDateTime({2027, 2, 20}, {10, 30, 0, 0}));
  FormatSettings iso;
  iso.ShortDateFormat = "yyyy/mm/dd";
  // Run-together digits are split in the order of ShortDateFormat, here year first.
  EXPECT_EQ(StrToDate("20270220", iso), EncodeDate(2027, 2, 20));
  // Other digit counts, and run-together digits that are no date, stay refused.
  for (const char* bad : {"31022027", "2002202", "2002", "200220271", "320227", "1300"})
    EXPECT_FALSE(TryStrToDate(bad, v)) << bad;
}

TEST(StrToDate, RefusesInvalidDates) {
  for (const char* bad : {"31/02/2024", "29/02/2023", "", "abc", "1/1/2024 10:00", "00/01/2024",
                          "12345/1/1", "1/13/2024"}) {
    TDateTime v;
    EXPECT_FALSE(TryStrToDate(bad, v)) << bad;
  }
  try {
    StrToDate("31/02/2024");
    FAIL();
  } catch (const EConvertError& e) {
    EXPECT_STREQ(e.what(), "'31/02/2024' não é uma data válida");
  }
}

TEST(StrToTime, ParsesAndRefuses) {
  EXPECT_EQ(StrToTime("14:30"), EncodeTime(14, 30, 0, 0));
  EXPECT_EQ(StrToTime("14:30:15"), EncodeTime(14, 30, 15, 0));
  EXPECT_EQ(StrToTime("2:30 pm"), EncodeTime(14, 30, 0, 0));
  // A lone hour is accepted only with a marker: "14" is refused below.
  EXPECT_EQ(StrToTime("12 am"), EncodeTime(0, 0, 0, 0));
  for (const char* bad : {"14", "25:00", "10:60", "13:00 pm", "10:00x"})
    EXPECT_THROW(StrToTime(bad), EConvertError) << bad;
  EXPECT_EQ(StrToDateTime("05/03/2024 14:07:09"), EncodeDateTime({2024, 3, 5}, {14, 7, 9, 0}));
  EXPECT_EQ(StrToDateTime("05/03/2024"), EncodeDate(2024, 3, 5));
  // Day zero is 30/12/1899. Before it the whole part is negative but the time still counts forward
  // in the fraction's magnitude: day -2 at 06:00 is -2.25, not -1.75.
  EXPECT_EQ(StrToDateTime("28/12/1899 06:00").Value, -2.25);
  EXPECT_THROW(StrToDateTime("05/03/2024 25:00"), EConvertError);
}

TEST(Format, Conversions) {
  EXPECT_EQ(Format("%d-%s", {42, "x"}), "42-x");
  EXPECT_EQ(Format("%.2f", {2.675}), "2,68");
  EXPECT_EQ(Format("%5.1f|%-6s|%6s", {3.14159, "ab", "ab"}), "  3,1|ab    |    ab");
  EXPECT_EQ(Format("%.3d %x %u", {7, 255, 3}), "007 FF 3");
  EXPECT_EQ(Format("%n", {1234567.891}), "1.234.567,89");
  EXPECT_EQ(Format("%m", {Currency::FromScaled(15000)}), "R$ 1,50");
  EXPECT_EQ(Format("%e", {1234.5}), "1,23450000000000E+003");
  EXPECT_EQ(Format("%g", {0.5}), "0,5");
  // An explicit index also moves the position for what follows: after %0:s the plain %s takes
  // argument 1, "b".
  EXPECT_EQ(Format("%1:s %0:s %s", {"a", "b"}), "b a b");
  // Each asterisk uses up an argument before the value: width 4 for 7, then precision 1 for 2.25.
  EXPECT_EQ(Format("%*d|%.*f", {4, 7, 1, 2.25}), "   7|2,3");
  EXPECT_EQ(Format("100%%", {}), "100%");
  // Precision counts characters, not UTF-8 bytes: these three take five bytes.
  EXPECT_EQ(Format("%.3s", {"açúcar"}), "açú");
  EXPECT_EQ(Format("%s", {Variant::Null()}), "");
  EXPECT_EQ(Format("%.2f", {3}), "3,00");
}

TEST(Format, RefusesWrongOrMissingArguments) {
  for (const char* format : {"%d", "%d %d", "%f", "%q", "%"}) {
    try {
      // The argument is picked to mismatch the conversion: a text for %f, a fraction for %d. For
      // the lone "%", format[1] is the terminating NUL, so the read stays in bounds.
      Format(format, {format[1] == 'f' ? Variant("x") : Variant(1.5)});
      ADD_FAILURE() << format;
    } catch (const EConvertError& e) {
      EXPECT_EQ(e.Message(),
                std::string("Format '") + format + "' invalid or incompatible with argument");
    }
  }
}

// Random masks, pictures and texts: every outcome is a text or an EConvertError.
TEST(FormatRobustness, RandomInputGivesATextOrAConversionError) {
  // A fixed seed makes a failure repeatable; the alphabet is built from characters that masks,
  // pictures and format strings treat specially.
  std::mt19937 rng(20261217);
  const std::string alphabet = "0#.,;'\"E+-eE/:dmyhnsz ampAM%*123456789x-.";
  auto random_text = [&] {
    std::string s;
    const int n = static_cast<int>(rng() % 16);
    for (int i = 0; i < n; ++i) s += alphabet[rng() % alphabet.size()];
    return s;
  };
  const double values[] = {0, -0.0, 1234.5678, -1e-9, 9.99e17, -5e300, 0.5};
  for (int i = 0; i < 3000; ++i) {
    const std::string text = random_text();
    const double v = values[i % 7];
    EXPECT_NO_THROW(FormatFloat(text, v));
    EXPECT_NO_THROW(
        FormatCurr(text, Currency::FromScaled(static_cast<int64_t>(rng()) - 2000000000)));
    // Values far outside the calendar, such as 9.99e17 and -5e300, are swapped for an ordinary
    // date, so this line exercises the picture and not the date range.
    EXPECT_NO_THROW(FormatDateTime(text, TDateTime(v > 1e6 || v < -1e5 ? 45000.25 : v)));
    TDateTime d;
    double f = 0;
    int64_t n = 0;
    EXPECT_NO_THROW(TryStrToDateTime(text, d));
    EXPECT_NO_THROW(TryStrToFloat(text, f));
    EXPECT_NO_THROW(TryStrToInt(text, n));
    try {
      // Unlike the calls above, Format may refuse a text; an exception of another type escapes the
      // catch and fails the test.
      Format(text, {v, 7, "abc"});
    } catch (const EConvertError&) {
    }
  }
}

}  // namespace
}  // namespace kapro
