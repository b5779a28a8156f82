/*
 * Runs Oracle's functions and format pictures as SQL on the back end the environment selects, then
 * calls the rounding and formatting helpers directly, without a database. Each database test gets
 * its own connection from DbTest, whose clock stands at 2024-03-15 10:30; the SYSDATE cases depend
 * on it. Expected texts follow Brazilian habits: decimal comma, dot between thousands, Portuguese
 * month names and DD/MM/YYYY as the default date. Both back ends have to give the same answers
 * except where a test asks OnServer.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/db/oracle_format.h"
#include "tests/platform/db/db_fixture.h"

namespace kapro::db {
namespace {

using OracleFunctions = testing::DbTest;

// `expression` is SQL put into the statement in some tests and a picture bound as a parameter in
// others.
struct TextCase {
  const char* expression;
  const char* expected;
};

TEST_F(OracleFunctions, ToCharNumberPictures) {
  // Without FM a place is kept for the sign, so 42 under '99999' takes six characters and a number
  // that does not fit gives one # more than its digits. V multiplies by ten for each digit after
  // it and then rounds: 9.995 with V00 is 999.5, so 1000, which fits '000V00' as " 01000" but
  // overflows the three digits of '0V00'. A negative number that rounds to zero loses its sign.
  const TextCase cases[] = {
      {"TO_CHAR(1234.5, 'FM999G999G990D00')", "1.234,50"},
      {"TO_CHAR(-1234.567, 'FM999G990D00')", "-1.234,57"},
      {"TO_CHAR(0.5, 'FM990D00')", "0,50"},
      {"TO_CHAR(0.5, 'FM999D99')", ",5"},
      {"TO_CHAR(1, 'FM999D99')", "1,"},
      {"TO_CHAR(42, '00000')", " 00042"},
      {"TO_CHAR(42, '99999')", "    42"},
      {"TO_CHAR(-42, '99999')", "   -42"},
      {"TO_CHAR(123456, '999')", "####"},
      {"TO_CHAR(12.345, 'FM9999V99')", "1235"},
      {"TO_CHAR(0.205, 'FM00000000000V00')", "0000000000021"},
      {"TO_CHAR(1.005, '0000V00')", " 000101"},
      {"TO_CHAR(1234.5, 'FML9G999D00')", "R$1.234,50"},
      {"TO_CHAR(1234.5, 'FM9,999.00')", "1,234.50"},
      {"TO_CHAR(2.675, 'FM0D00')", "2,68"},
      {"TO_CHAR(-12, '0000')", "-0012"},
      {"TO_CHAR(-0.004, 'FM000')", "000"},
      {"TO_CHAR(9.995, '000V00')", " 01000"},
      {"TO_CHAR(9.995, '0V00')", "####"},
      {"TO_CHAR(1.5)", "1,5"},
      {"TO_CHAR(0.25)", ",25"},
      {"TO_CHAR(7)", "7"},
  };
  for (const TextCase& c : cases)
    EXPECT_EQ(Text(std::string("SELECT ") + c.expression + " FROM DUAL"), c.expected)
        << c.expression;
  // A picture of zeros longer than any number gives the same text on the long path.
  const std::string zeros(700, '0');
  // The picture shifts 1.5 by 700 places, far beyond the range of a double, so the digits cannot
  // come from multiplying the value. The 1 lands in the last place before the V and the 5 in the
  // first after it.
  EXPECT_EQ(Text("SELECT TO_CHAR(1.5, :p) FROM DUAL", {Variant("FM" + zeros + "V" + zeros)}),
            std::string(699, '0') + "15" + std::string(699, '0'));
}

TEST_F(OracleFunctions, ToCharAndToDateWithDatePictures) {
  const TDateTime d = EncodeDateTime({2024, 3, 5}, {14, 7, 9, 0});
  // FM works from where it stands, so DD before it keeps its zero in "05 de Março". In the last
  // case 5 March is day 31 + 29 + 5 = 65 of the year, and D gives 3 for a Tuesday because the week
  // starts on Sunday.
  const TextCase cases[] = {
      {"DD/MM/YYYY", "05/03/2024"},
      {"DD/MM/YYYY HH24:MI:SS", "05/03/2024 14:07:09"},
      {"HH:MI AM", "02:07 PM"},
      {"FMDD/MM/YY", "5/3/24"},
      {"DD \"de\" FMMonth\" de \"YYYY", "05 de Março de 2024"},
      {"DY MON", "TER MAR"},
      {"YYYYMMDD", "20240305"},
      {"Q DDD D", "1 065 3"},
  };
  for (const TextCase& c : cases)
    EXPECT_EQ(Text("SELECT TO_CHAR(:d, :p) FROM DUAL", {Variant(d), Variant(c.expression)}),
              c.expected)
        << c.expression;

  EXPECT_EQ(Value("SELECT TO_DATE('05/03/2024 14:07:09', 'DD/MM/YYYY HH24:MI:SS') FROM DUAL")
                .AsDateTime(),
            d);
  EXPECT_EQ(Value("SELECT TO_DATE('05/03/2024') FROM DUAL").AsDateTime(), EncodeDate(2024, 3, 5));
  // A one-digit day and a lower-case month are accepted. RR picks the century: 24 becomes 2024 and
  // 98 becomes 1998.
  EXPECT_EQ(Value("SELECT TO_DATE('5-mar-24', 'DD-MON-RR') FROM DUAL").AsDateTime(),
            EncodeDate(2024, 3, 5));
  EXPECT_EQ(Value("SELECT TO_DATE('31/12/98', 'DD/MM/RR') FROM DUAL").AsDateTime(),
            EncodeDate(1998, 12, 31));
  // Before 1899-12-30 the time of day still counts forward from the day's midnight.
  const TDateTime antigo = EncodeDateTime({1850, 6, 15}, {10, 0, 0, 0});
  // The day part of such a value is negative while its fraction is still added forward: -1.25 is
  // 06:00 on 1899-12-29. Taking the floor would give the wrong day.
  EXPECT_EQ(Text("SELECT TO_CHAR(:d, 'DD/MM/YYYY HH24:MI') FROM DUAL", {Variant(antigo)}),
            "15/06/1850 10:00");
  EXPECT_EQ(
      Value("SELECT TO_DATE('15/06/1850 10:00', 'DD/MM/YYYY HH24:MI') FROM DUAL").AsDateTime(),
      antigo);
  // Days and months that do not exist fail instead of rolling over, and text left after the
  // picture fails too.
  for (const char* bad : {"31/02/2024", "10/13/2024", "05/03/2024x", "aa/03/2024"})
    EXPECT_THROW(Value("SELECT TO_DATE(:t, 'DD/MM/YYYY') FROM DUAL", {Variant(bad)}),
                 EDatabaseError)
        << bad;
}

// A database whose views use the schema's operators takes a later text of the functions.
TEST_F(OracleFunctions, ViewsKeepTheOperatorsTheyUseWhenTheFunctionsAreInstalledAgain) {
  if (!testing::OnServer()) GTEST_SKIP() << "the functions schema is the server's";
  conn->ExecSQL("CREATE TABLE KAPRO_FIN.PRAZO (INICIO DATE, FIM DATE)");
  conn->ExecSQL(
      "CREATE VIEW KAPRO_FIN.V_PRAZO AS SELECT FIM - INICIO AS DIAS FROM KAPRO_FIN.PRAZO");
  conn->ExecSQL(
      "INSERT INTO KAPRO_FIN.PRAZO VALUES (TO_DATE('01/03/2024'), TO_DATE('11/03/2024'))");
  // Makes the installed functions look like another text, so that the next Open installs them
  // again while the view still depends on them. The last check shows that this happened, since the
  // marker is gone.
  conn->ExecSQL("COMMENT ON SCHEMA kapro_sys IS 'kapro_sys of an older text'");
  const std::unique_ptr<Connection> again = db.Open();
  EXPECT_EQ(again->SelectValue("SELECT DIAS FROM KAPRO_FIN.V_PRAZO").AsInteger(), 10);
  EXPECT_NE(again
                ->SelectValue("SELECT OBJ_DESCRIPTION(OID, 'pg_namespace') FROM PG_NAMESPACE "
                              "WHERE NSPNAME = 'kapro_sys'")
                .AsString(),
            "kapro_sys of an older text");
}

// Pictures are parsed once and reused: a bound picture must still be read as written on each
// call, and a bad one must fail every time, not only the first.
TEST_F(OracleFunctions, PicturesReusedAcrossCalls) {
  // FM00000 comes back after another picture, so a reused parse must belong to the exact text.
  // 0000V0 turns 42 into 420 and adds the sign's blank.
  const TextCase cases[] = {
      {"FM00000", "00042"}, {"fm99999", "42"}, {"FM00000", "00042"}, {"0000V0", " 00420"}};
  for (const TextCase& c : cases)
    EXPECT_EQ(Value("SELECT TO_CHAR(42, :p) FROM DUAL", {Variant(c.expression)}).AsString(),
              c.expected)
        << c.expression;
  EXPECT_EQ(Value("SELECT TO_CHAR(TO_DATE('05/03/2024', 'DD/MM/YYYY'), :p) FROM DUAL",
                  {Variant("DDMMYY")})
                .AsString(),
            "050324");
  for (int round = 0; round < 2; ++round)
    for (const char* bad : {"99X9", "DD/MM/YYYX", "9V9V9"})
      EXPECT_THROW(Value("SELECT TO_CHAR(42, :p) FROM DUAL", {Variant(bad)}), EDatabaseError)
          << bad;
}

TEST_F(OracleFunctions, NumbersRoundHalfAwayFromZeroAndTruncate) {
  struct Case {
    const char* expression;
    double expected;
  };
  // A negative start makes INSTR search backwards from that place counted from the end: -4 in
  // 'abcabc' is position 3, where a 'c' stands. Positions count characters, not bytes. DECODE
  // treats two Nulls as equal. MONTHS_BETWEEN gives a whole month between two month ends and
  // otherwise counts days in 31sts, so 16 to 1 March is 15/31.
  const Case cases[] = {
      {"ROUND(2.5)", 3},
      {"ROUND(-2.5)", -3},
      {"ROUND(1.005, 2)", 1.01},
      {"ROUND(1234.5678, -2)", 1200},
      {"ROUND(150, -2)", 200},
      {"TRUNC(-2.7)", -2},
      {"TRUNC(2.789, 2)", 2.78},
      {"TO_NUMBER('1.234,5', '9G999D9')", 1234.5},
      {"TO_NUMBER('-3,25')", -3.25},
      {"NVL(NULL, 4)", 4},
      {"NVL2(1, 5, 6)", 5},
      {"DECODE(2, 1, 10, 2, 20, 30)", 20},
      {"DECODE(NULL, NULL, 1, 2)", 1},
      {"DECODE(9, 1, 10)", 0},
      {"GREATEST(3, 9, 4)", 9},
      {"LEAST(3, 9, 4)", 3},
      {"INSTR('abcabc', 'c')", 3},
      {"INSTR('abcabc', 'c', 1, 2)", 6},
      {"INSTR('abcabc', 'c', -1)", 6},
      {"INSTR('abc', 'z')", 0},
      {"INSTR('abcabc', 'bc', -1)", 5},
      {"INSTR('abcabc', 'z', -1)", 0},
      {"INSTR('ab', 'abc', -1)", 0},
      {"INSTR('abcabc', 'a', 3)", 4},
      {"INSTR('abcabc', 'c', -4)", 3},
      {"INSTR(12345, 4)", 4},
      {"INSTR('ação ação', 'ç', -1)", 7},
      {"LENGTH('ação')", 4},
      {"MONTHS_BETWEEN(TO_DATE('31/03/2024'), TO_DATE('29/02/2024'))", 1},
      {"MONTHS_BETWEEN(TO_DATE('16/03/2024'), TO_DATE('01/03/2024'))", 15.0 / 31},
  };
  // NVL turns a Null result into 0, which is how DECODE(9, 1, 10), with no match and no default,
  // can be compared as a number.
  for (const Case& c : cases)
    EXPECT_NEAR(Value(std::string("SELECT NVL(") + c.expression + ", 0) FROM DUAL").AsFloat(),
                c.expected, 1e-12)
        << c.expression;
  EXPECT_THROW(Value("SELECT TO_NUMBER('12a') FROM DUAL"), EDatabaseError);
}

TEST_F(OracleFunctions, TextsAndDates) {
  // An empty text counts as Null, and || skips Nulls, so 'a' || NULL || 1.5 gives "a1,5".
  // ADD_MONTHS cuts 31 January back to 29 February, yet from a month's last day it goes to the
  // next month's last day, so 29 February becomes 31 March. LPAD also shortens a text that is too
  // long.
  const TextCase cases[] = {
      {"LPAD('7', 3, '0')", "007"},
      {"LPAD('abcdef', 3)", "abc"},
      {"RPAD('ç', 3, '*')", "ç**"},
      {"SUBSTR('ação', 2, 2)", "çã"},
      {"SUBSTR('abcdef', -2)", "ef"},
      {"SUBSTR('abc', 0, 1)", "a"},
      {"SUBSTR('abcdef', 2, 3)", "bcd"},
      {"LPAD('ab', 5, 'xy')", "xyxab"},
      {"RPAD(12, 5, 'çx')", "12çxç"},
      {"NVL('', 'b') || DECODE('x', 'x', 'y')", "by"},
      {"REPLACE(REPLACE('a-b.c-d', '-', ''), '.', '') || REPLACE('aaa', 'aa', 'b')", "abcdba"},
      {"UPPER('ação é ü')", "AÇÃO É Ü"},
      {"LOWER('ÁÉÍ ÇÕ')", "áéí çõ"},
      {"TO_CHAR(ADD_MONTHS(TO_DATE('31/01/2024'), 1))", "29/02/2024"},
      {"TO_CHAR(ADD_MONTHS(TO_DATE('29/02/2024'), 1))", "31/03/2024"},
      {"TO_CHAR(ADD_MONTHS(TO_DATE('15/01/2024'), -2))", "15/11/2023"},
      {"TO_CHAR(LAST_DAY(TO_DATE('10/02/2023')))", "28/02/2023"},
      {"TO_CHAR(TRUNC(SYSDATE), 'DD/MM/YYYY HH24:MI')", "15/03/2024 00:00"},
      {"TO_CHAR(TRUNC(SYSDATE, 'MM'))", "01/03/2024"},
      {"TO_CHAR(TRUNC(SYSDATE, 'YYYY'))", "01/01/2024"},
      {"TO_CHAR(SYSDATE + 1, 'DD/MM/YYYY HH24:MI')", "16/03/2024 10:30"},
      {"DUMMY", "X"},
      {"'a' || NULL || 1.5 || '-' || 7", "a1,5-7"},
      {"REPLACE(REPLACE('a' || CHR(13) || CHR(10) || 'b', CHR(13), ' '), CHR(10), '')", "a b"},
      {"TRUNC(SYSDATE) || ' - ' || UPPER('x')", "15/03/2024 - X"},
      {"LENGTH(TO_CHAR(5, '000')) || LENGTH(TRIM(TO_CHAR(5, '000')))", "43"},
  };
  for (const TextCase& c : cases)
    EXPECT_EQ(Text(std::string("SELECT ") + c.expression + " FROM DUAL"), c.expected)
        << c.expression;
  // A text with a NUL inside, read back by SQLite's own functions (the server's texts hold none).
  if (!testing::OnServer()) {
    // A copy that stopped at the NUL would count one character instead of three.
    EXPECT_EQ(Text("SELECT LENGTH(REPLACE('a' || CHR(0) || 'b', 'x', 'y')) FROM DUAL"), "3");
  }
  EXPECT_TRUE(Value("SELECT LPAD('', 3, '0') FROM DUAL").IsNull());
  EXPECT_TRUE(Value("SELECT SUBSTR('abc', 5) FROM DUAL").IsNull());
  // TRIM empties the text only while the statement runs, so the mapping of a literal '' to NULL
  // cannot cover this case.
  EXPECT_TRUE(Value("SELECT TO_NUMBER(TRIM(' ')) FROM DUAL").IsNull()) << "a Null made at run time";
  // A Null replacement removes the pattern; an empty pattern gives the value as it is.
  EXPECT_EQ(Text("SELECT REPLACE('a-b', '-', NULL) FROM DUAL"), "ab");
  // SQLite hands the number back as it is; the server's REPLACE gives a text.
  EXPECT_EQ(Value("SELECT REPLACE(123, '', 'x') FROM DUAL").Type(),
            testing::OnServer() ? VarType::String : VarType::Double);
}

TEST(OracleFormat, DecimalRoundingWorksOnTheShortestDecimalForm) {
  // The double nearest 0.285 lies just below it, so rounding its binary value would give 0.28.
  EXPECT_EQ(RoundHalfAway(0.285, 2), 0.29);
  EXPECT_EQ(RoundHalfAway(-0.285, 2), -0.29);
  EXPECT_EQ(RoundHalfAway(999.995, 2), 1000);
  EXPECT_EQ(TruncPlaces(0.299999, 2), 0.29);
  EXPECT_EQ(RoundHalfAway(0.4, 0), 0);
  EXPECT_EQ(RoundHalfAway(1.25, 2), 1.25);
  // The sign bit is tested because -0.0 compares equal to 0, so an equality check would miss it.
  EXPECT_FALSE(std::signbit(RoundHalfAway(-0.0, 2)));
}

// Amounts and rates well away from a half, at a half of their decimal form but not of their
// double, and too small or too large for 15 digits read off the double.
TEST(OracleFormat, RoundingAndTextsFollowTheDecimalDigitsAtEveryMagnitude) {
  struct Rounding {
    double value;
    int places;
    double expected;
  };
  // Results are compared exactly, so each must be the double its decimal literal gives.
  // 99999999.995 carries through all its digits, and 5e9 + 0.5 exceeds 32 bits.
  const Rounding roundings[] = {{12.3456, 2, 12.35},       {-12.3449, 2, -12.34},
                                {123456.789, 1, 123456.8}, {2.675, 2, 2.68},
                                {-1.005, 2, -1.01},        {0.125, 2, 0.13},
                                {1.0 / 3, 4, 0.3333},      {99999999.995, 2, 1e8},
                                {0.0000049, 5, 0},         {5e9 + 0.5, 0, 5e9 + 1}};
  for (const Rounding& r : roundings)
    EXPECT_EQ(RoundHalfAway(r.value, r.places), r.expected) << r.value << " " << r.places;
  EXPECT_FALSE(std::signbit(RoundHalfAway(-0.004, 2)));

  struct Texto {
    double value;
    const char* picture;  // none: TO_CHAR without a picture
    const char* expected;
  };
  // Without a picture the text has at most 15 significant digits, which hides binary noise: 0.1 +
  // 0.2 gives ",3". With V00, 1234.565 becomes 123456.5 and rounds to 123457, filled with zeros to
  // the picture's 13 digits.
  const Texto textos[] = {{0.1 + 0.2, nullptr, ",3"},
                          {1.0 / 3, nullptr, ",333333333333333"},
                          {-2.0 / 3 * 1000, nullptr, "-666,666666666667"},
                          {1.15 * 100, nullptr, "115"},
                          {0.0000015, nullptr, ",0000015"},
                          {123456789012.345, nullptr, "123456789012,345"},
                          {1234.565, "FM00000000000V00", "0000000123457"},
                          {12.344, "00000000000V00", " 0000000001234"},
                          {-0.004, "FM0000V00", "000000"},
                          {1.005 * 30, "FM0000000000000V00", "000000000003015"},
                          {123456789012.5, "FM000000000000", "123456789013"}};
  for (const Texto& t : textos) {
    EXPECT_EQ(t.picture ? FormatNumberPicture(t.value, t.picture) : NumberToText(t.value),
              t.expected)
        << t.value;
  }
}

}  // namespace
}  // namespace kapro::db
