// Statements whose results differ between SQLite and the database the system was written for,
// each with the result that database gives.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdio>
#include <set>
#include <thread>

#include "tests/platform/db/db_fixture.h"

namespace kapro::db {
namespace {

class OracleSemantics : public testing::DbTest {
 protected:
  void SetUp() override {
    conn->ExecSQL(
        "CREATE TABLE KAPRO_FIN.T (ID NUMBER(10) PRIMARY KEY, N NUMBER(10), VALOR NUMBER(15,2), "
        "ISS NUMBER(5,2), D DATE, S VARCHAR2(20))");
    conn->ExecSQL(
        "INSERT INTO KAPRO_FIN.T VALUES (1, 2, 250, 5, TO_DATE('15/12/2026', 'DD/MM/YYYY'), 'b')");
    conn->ExecSQL(
        "INSERT INTO KAPRO_FIN.T VALUES (2, NULL, 100.5, 2, TO_DATE('10/01/2027', 'DD/MM/YYYY'), "
        "NULL)");
    conn->ExecSQL("INSERT INTO KAPRO_FIN.T VALUES (3, 1, 90, 0, NULL, 'a')");
  }

  // The rows of a query, values separated by "|" and rows by ";": Null as NULL, numbers in
  // the shortest form, dates as dd/mm/yyyy (marking a date column that arrives as a number).
  std::string Rows(std::string_view sql, const std::vector<Variant>& params = {}) {
    auto st = conn->Prepare(sql);
    for (size_t k = 0; k < params.size(); ++k) st->SetParam(static_cast<int>(k), params[k]);
    st->Execute();
    std::string out;
    while (st->Next()) {
      if (!out.empty()) out += ";";
      for (int i = 0; i < st->ColumnCount(); ++i) {
        if (i) out += "|";
        const Variant v = st->Value(i);
        char number[64];
        switch (v.Type()) {
          case VarType::Null:
            out += "NULL";
            break;
          case VarType::Integer:
          case VarType::Double:
            std::snprintf(number, sizeof number, "%.12g", v.AsFloat());
            out += number;
            break;
          case VarType::Date: {
            const DateParts d = DecodeDate(v.AsDateTime());
            std::snprintf(number, sizeof number, "%02d/%02d/%04d", d.Day, d.Month, d.Year);
            out += number;
            break;
          }
          default:
            out += "'" + v.AsString() + "'";
        }
      }
    }
    return out;
  }
};

struct Case {
  const char* sql;
  const char* expected;
};

TEST_F(OracleSemantics, DivisionIsExactWhateverTheOperandsStorage) {
  const Case cases[] = {
      {"SELECT 5/2 FROM DUAL", "2.5"},
      {"SELECT 4/2 FROM DUAL", "2"},
      {"SELECT -7 / 2, 7 / -2 FROM DUAL", "-3.5|-3.5"},
      {"SELECT VALOR/3 FROM KAPRO_FIN.T WHERE ID = 1", "83.3333333333"},
      {"SELECT (ISS/100) FROM KAPRO_FIN.T WHERE ID = 1", "0.05"},
      {"SELECT VALOR * ISS / 100, NVL(ISS, 0) / VALOR * 100 FROM KAPRO_FIN.T WHERE ID = 1",
       "12.5|2"},
      {"SELECT 1 - 3 / 4, 6 / 4 * 2, 2 * 3 / 4, 1 / 2 / 4 FROM DUAL", "0.25|3|1.5|0.125"},
      {"SELECT N / :x FROM KAPRO_FIN.T WHERE ID = 1", "NULL"},
      {"SELECT SUM(N) / COUNT(*) FROM KAPRO_FIN.T", "1"},
      {"SELECT AVG(N) / 4 FROM KAPRO_FIN.T", "0.375"},
      {"SELECT COUNT(*) FROM KAPRO_FIN.T WHERE N / 2 = 0.5", "1"},
  };
  for (const Case& c : cases) EXPECT_EQ(Rows(c.sql), c.expected) << c.sql;
}

// Numbers are decimals: a NUMBER(p, s) column keeps its scale (half away from zero) and the
// rounding functions work on the decimal an expression stands for, not on its double.
TEST_F(OracleSemantics, NumbersAreDecimalsAndColumnsKeepTheirScale) {
  const Case cases[] = {
      {"SELECT TRUNC(1.15 * 100), ROUND(2.675, 2), MOD(10.2, 0.1), 19.99 * 3 FROM DUAL",
       "115|2.68|0|59.97"},
      {"SELECT FLOOR(0.7 * 10), CEIL(0.7 * 10), FLOOR(-1.15 * 100), CEIL(-2.5) FROM DUAL",
       "7|7|-115|-2"},
      {"SELECT ROUND(-2.675, 2), TRUNC(-1.15 * 100), ROUND(1.005 * 1000), TRUNC(4.35 * 100) "
       "FROM DUAL",
       "-2.68|-115|1005|435"},
      {"SELECT MOD(-7, 3), MOD(7, -3), MOD(7.5, 2), MOD(5, 0), MOD(-10.2, 0.1) FROM DUAL",
       "-1|1|1.5|5|0"},
      {"SELECT TO_CHAR(0.1 + 0.2), TO_CHAR(1.15 * 100, 'FM9990D00') FROM DUAL", "',3'|'115,00'"},
  };
  for (const Case& c : cases) EXPECT_EQ(Rows(c.sql), c.expected) << c.sql;

  conn->ExecSQL("UPDATE KAPRO_FIN.T SET VALOR = 100 / 3, ISS = -2.675, N = 2.5 WHERE ID = 1");
  conn->ExecSQL(
      "INSERT INTO KAPRO_FIN.T (ID, VALOR, ISS, N) VALUES (4, :v, 19.99 * 3, -2.5), "
      "(5, 1.15 * 100 / 3, 0.005, 7), (6, 1.15 * 100, 0, 0)",
      {Variant(2.675)});
  conn->ExecSQL(
      "INSERT INTO KAPRO_FIN.T (ISS, ID, VALOR) SELECT ISS / 3, ID + 10, VALOR * 1.0001 "
      "FROM KAPRO_FIN.T WHERE ID IN (1, 4)");
  // A value named for a text too is rounded in the column only, not where it is bound; one that
  // rows share, for columns of one scale or of two, in each column.
  conn->ExecSQL("INSERT INTO KAPRO_FIN.T (ID, VALOR, S) VALUES (7, :w, :w)", {Variant(2.675)});
  conn->ExecSQL("INSERT INTO KAPRO_FIN.T (ID, VALOR, ISS) VALUES (8, :w, :w), (9, :w, :w)",
                {Variant(2.675)});
  conn->ExecSQL("INSERT INTO KAPRO_FIN.T (ID, VALOR, N) VALUES (10, :w, :w)", {Variant(2.675)});
  // A row value takes each column's scale, from a query's columns or from a list.
  conn->ExecSQL(
      "UPDATE KAPRO_FIN.T SET (VALOR, ISS, S, N) = (SELECT SUM(VALOR) - 92.59, 100 / 3, 'x', "
      "2.5 FROM KAPRO_FIN.T WHERE ID = 2) WHERE ID = 2");
  conn->ExecSQL("UPDATE KAPRO_FIN.T SET S = 'y', (VALOR, ISS) = (:a, 0.005) WHERE ID = 3",
                {Variant(39.55 - 31.64)});
  // A bound double is the decimal of its 15 digits: 3 × 41.15 × 0.1 is 12.344999999999999 as a
  // double and 12.345 as a decimal, so the column and ROUND give 12.35 (half away from zero).
  const double ipi = 3 * 41.15 * 0.1;
  conn->ExecSQL("INSERT INTO KAPRO_FIN.T (ID, VALOR) VALUES (15, :v)", {Variant(ipi)});
  EXPECT_EQ(conn->SelectValue("SELECT ROUND(:v, 2) FROM DUAL", {Variant(ipi)}).AsFloat(), 12.35);
  // A query's columns named by aliases: the statement runs as written.
  conn->ExecSQL(
      "UPDATE KAPRO_FIN.T SET (N, S) = (SELECT MAX(X.N) M, 'z' AS T FROM KAPRO_FIN.T X) WHERE "
      "ID = 6");
  const Case stored[] = {
      {"SELECT VALOR, ISS, N FROM KAPRO_FIN.T WHERE ID = 1", "33.33|-2.68|3"},
      {"SELECT VALOR, ISS, N FROM KAPRO_FIN.T WHERE ID = 4", "2.68|59.97|-3"},
      {"SELECT VALOR, ISS, N FROM KAPRO_FIN.T WHERE ID = 5", "38.33|0.01|7"},
      {"SELECT VALOR, ISS FROM KAPRO_FIN.T WHERE ID = 11", "33.33|-0.89"},
      {"SELECT VALOR, ISS FROM KAPRO_FIN.T WHERE ID = 14", "2.68|19.99"},
      {"SELECT VALOR, S FROM KAPRO_FIN.T WHERE ID = 7", "2.68|'2.675'"},
      {"SELECT VALOR, ISS FROM KAPRO_FIN.T WHERE ID IN (8, 9)", "2.68|2.68;2.68|2.68"},
      {"SELECT VALOR, N FROM KAPRO_FIN.T WHERE ID = 10", "2.68|3"},
      {"SELECT VALOR, ISS, S, N FROM KAPRO_FIN.T WHERE ID = 2", "7.91|33.33|'x'|3"},
      {"SELECT VALOR, ISS, S FROM KAPRO_FIN.T WHERE ID = 3", "7.91|0.01|'y'"},
      {"SELECT N, S FROM KAPRO_FIN.T WHERE ID = 6", "7|'z'"},
      {"SELECT VALOR FROM KAPRO_FIN.T WHERE ID = 15", "12.35"},
      {"SELECT SUM(VALOR) * 3 FROM KAPRO_FIN.T WHERE ID IN (1, 11)", "199.98"},
      // The nearest double of the decimal, so equal amounts compare equal.
      {"SELECT (SELECT COUNT(*) FROM KAPRO_FIN.T WHERE VALOR = 115), "
       "CASE WHEN ROUND(1.15 * 100, 2) = 115 THEN 1 ELSE 0 END FROM DUAL",
       "1|1"},
  };
  for (const Case& c : stored) EXPECT_EQ(Rows(c.sql), c.expected) << c.sql;
}

// Where the database the system was written for raises, so do both back ends.
TEST_F(OracleSemantics, DivisionByZeroAndTextsInSumsRaise) {
  const struct {
    const char* sql;
    int code;
  } cases[] = {
      {"SELECT 1/0 FROM DUAL", -1476},
      {"SELECT VALOR / (N - 2) FROM KAPRO_FIN.T WHERE ID = 1", -1476},
      {"SELECT 'x' || 1 + 2 FROM DUAL", -1722},
  };
  for (const auto& c : cases) {
    try {
      Rows(c.sql);
      ADD_FAILURE() << c.sql << " gave a result";
    } catch (const EDatabaseError& e) {
      EXPECT_EQ(e.Code(), c.code) << c.sql << ": " << e.what();
    }
  }
  EXPECT_EQ(Rows("SELECT '1' || '2' + 1, 0 / 5, VALOR / NULL FROM KAPRO_FIN.T WHERE ID = 1"),
            "13|0|NULL");
  EXPECT_EQ(Rows("SELECT TO_CHAR(TRUNC(TO_DATE('18/12/2026', 'DD/MM/YYYY'), 'D'), 'DD/MM/YYYY'), "
                 "TO_CHAR(TRUNC(D, 'D'), 'DD/MM/YYYY') FROM KAPRO_FIN.T WHERE ID = 2"),
            "'13/12/2026'|'10/01/2027'");
}

TEST_F(OracleSemantics, EmptyTextIsNull) {
  const Case cases[] = {
      {"SELECT CASE WHEN '' IS NULL THEN 'null' ELSE 'text' END FROM DUAL", "'null'"},
      {"SELECT NVL('', 'v'), NVL(TRIM('   '), 'v'), NVL(LTRIM('  '), 'v'), NVL(RTRIM('xx', 'x'), "
       "'v') "
       "FROM DUAL",
       "'v'|'v'|'v'|'v'"},
      {"SELECT TRIM('  a b  '), LTRIM('xxaxx', 'x'), RTRIM('xxaxx', 'x'), TRIM('ééaé', 'é') FROM "
       "DUAL",
       "'a b'|'axx'|'xxa'|'a'"},
      {"SELECT REPLACE('ab', 'ab'), REPLACE('ab', 'ab', ''), REPLACE('a.b-c', '.', ''), "
       "REPLACE('ab', NULL, 'x'), REPLACE('ab', ''), REPLACE(12, 1, 3) FROM DUAL",
       "NULL|NULL|'ab-c'|'ab'|'ab'|'32'"},
      {"SELECT SUBSTR('abc', 5), SUBSTR('abc', 2, 0), LPAD('x', 0), RPAD('x', 0, '*'), UPPER(''), "
       "LENGTH('') FROM DUAL",
       "NULL|NULL|NULL|NULL|NULL|NULL"},
      {"SELECT 'a' || '' || NULL, COALESCE(NULLIF(TRIM(' '), ''), 'z') FROM DUAL", "'a'|'z'"},
      {"SELECT COUNT(*) FROM KAPRO_FIN.T WHERE S = ''", "0"},
  };
  for (const Case& c : cases) EXPECT_EQ(Rows(c.sql), c.expected) << c.sql;
  conn->ExecSQL("UPDATE KAPRO_FIN.T SET S = '' WHERE ID = 3");
  EXPECT_EQ(Rows("SELECT ID FROM KAPRO_FIN.T WHERE S IS NULL ORDER BY ID"), "2;3");
}

TEST_F(OracleSemantics, NullsSortLastAscendingAndFirstDescending) {
  const Case cases[] = {
      {"SELECT N FROM KAPRO_FIN.T ORDER BY N", "1;2;NULL"},
      {"SELECT N FROM KAPRO_FIN.T ORDER BY N ASC", "1;2;NULL"},
      {"SELECT N FROM KAPRO_FIN.T ORDER BY N DESC", "NULL;2;1"},
      {"SELECT N FROM KAPRO_FIN.T ORDER BY N NULLS FIRST", "NULL;1;2"},
      {"SELECT N FROM KAPRO_FIN.T ORDER BY N DESC NULLS LAST", "2;1;NULL"},
      {"SELECT S, N FROM KAPRO_FIN.T ORDER BY S DESC, N -- last\n", "NULL|NULL;'b'|2;'a'|1"},
      {"SELECT N FROM KAPRO_FIN.T ORDER BY 1 -- no newline", "1;2;NULL"},
      {"SELECT ID, ROW_NUMBER() OVER (ORDER BY S) FROM KAPRO_FIN.T ORDER BY ID", "1|2;2|3;3|1"},
      {"SELECT N FROM (SELECT N FROM KAPRO_FIN.T ORDER BY N DESC LIMIT 1)", "NULL"},
      {"SELECT ID FROM KAPRO_FIN.T WHERE ID IN (SELECT ID FROM KAPRO_FIN.T ORDER BY D LIMIT 2) "
       "ORDER BY D DESC",
       "2;1"},
  };
  for (const Case& c : cases) EXPECT_EQ(Rows(c.sql), c.expected) << c.sql;
}

TEST_F(OracleSemantics, AQuotedUpperCaseNameIsTheUnquotedName) {
  EXPECT_EQ(Rows("SELECT \"S\", X.\"VALOR\" \"Valor\" FROM KAPRO_FIN.T X WHERE \"ID\" = 1 "
                 "ORDER BY \"N\""),
            "'b'|250");
  auto st = conn->Prepare("SELECT S \"S\", S \"Nome\", S \"VALOR TOTAL\" FROM KAPRO_FIN.T");
  st->Execute();
  EXPECT_EQ(st->ColumnAt(0).Name, "S");
  EXPECT_EQ(st->ColumnAt(1).Name, "Nome");
  EXPECT_EQ(st->ColumnAt(2).Name, "VALOR TOTAL");
}

TEST_F(OracleSemantics, ConcatenationBindsAsLooselyAsPlusAndMinus) {
  const Case cases[] = {
      {"SELECT 1 + 2 || 'x', 10 - 2 || 'x', 'a' || 2 * 3, 'x' || -1 FROM DUAL",
       "'3x'|'8x'|'a6'|'x-1'"},
      {"SELECT '1' || '2' + 1, -N || 'x', N * 2 || '/' || N / 4 FROM KAPRO_FIN.T WHERE ID = 1",
       "13|'-2x'|'4/,5'"},
      {"SELECT TRIM(CASE WHEN S IS NULL THEN '' ELSE 'S: ' || S || ' ' END || "
       "CASE WHEN N IS NULL THEN '' ELSE 'N: ' || N END) FROM KAPRO_FIN.T ORDER BY ID",
       "'S: b N: 2';NULL;'S: a N: 1'"},
      {"SELECT COUNT(*) FROM KAPRO_FIN.T WHERE S || N = 'b2' AND N + 1 || '' = '3'", "1"},
      {"SELECT CASE WHEN N = 2 THEN (S) || '!' ELSE DECODE(N, 1, 'um') || S END FROM KAPRO_FIN.T "
       "WHERE N IS NOT NULL ORDER BY ID",
       "'b!';'uma'"},
  };
  for (const Case& c : cases) EXPECT_EQ(Rows(c.sql), c.expected) << c.sql;
  // One text parameter as a column's value and as an operand.
  conn->ExecSQL("UPDATE KAPRO_FIN.T SET S = :S WHERE 'x' || :S <> S AND ID = 3", {Variant("c")});
  EXPECT_EQ(Rows("SELECT S FROM KAPRO_FIN.T WHERE ID = 3"), "'c'");
}

TEST_F(OracleSemantics, DatesKeepTheirTypeThroughExpressions) {
  const Case cases[] = {
      {"SELECT MAX(D), MIN(T.D) FROM KAPRO_FIN.T T", "10/01/2027|15/12/2026"},
      {"SELECT TRUNC(D), D + 1, D - 1, 1 + D, ADD_MONTHS(D, 1), LAST_DAY(D) FROM KAPRO_FIN.T "
       "WHERE ID = 1",
       "15/12/2026|16/12/2026|14/12/2026|16/12/2026|15/01/2027|31/12/2026"},
      {"SELECT NVL(D, TO_DATE('01/01/2027', 'DD/MM/YYYY')), GREATEST(D, D - 5) FROM KAPRO_FIN.T "
       "ORDER BY ID",
       "15/12/2026|15/12/2026;10/01/2027|10/01/2027;01/01/2027|NULL"},
      {"SELECT DECODE(N, 2, D), CASE WHEN N = 2 THEN D ELSE NULL END, (D + 2) FROM KAPRO_FIN.T "
       "WHERE ID = 1",
       "15/12/2026|15/12/2026|17/12/2026"},
      // A first result that is no date for this row types the others without being computed
      // (the text and the number of the second CASE have the server type every CASE).
      {"SELECT CASE WHEN N = 9 THEN TO_DATE('12.34.' || N, 'DD/MM/YYYY') ELSE D END, "
       "CASE WHEN N = 2 THEN S ELSE N END FROM KAPRO_FIN.T WHERE ID = 1",
       "15/12/2026|'b'"},
      {"SELECT D - D, D - TO_DATE('14/12/2026', 'DD/MM/YYYY'), N + 1 FROM KAPRO_FIN.T WHERE ID = 1",
       "0|1|3"},
      {"SELECT X.ULTIMA, X.ULTIMA + 1 FROM (SELECT MAX(D) ULTIMA FROM KAPRO_FIN.T) X",
       "10/01/2027|11/01/2027"},
      {"WITH V AS (SELECT NVL(D, SYSDATE) VENC FROM KAPRO_FIN.T WHERE ID = 3) SELECT VENC FROM V",
       "15/03/2024"},
      {"SELECT TRUNC(SYSDATE) HOJE, SYSDATE - 1 ", "15/03/2024|14/03/2024"},
      {"SELECT T.*, D + 1 FROM KAPRO_FIN.T T WHERE ID = 1", "1|2|250|5|15/12/2026|'b'|16/12/2026"},
      // TO_CHAR of a date without a picture, and a date in a concatenation, use the session's
      // date format.
      {"SELECT TO_CHAR(D), 'Venc: ' || D, TO_CHAR(D, 'YYYY') FROM KAPRO_FIN.T WHERE ID = 1",
       "'15/12/2026'|'Venc: 15/12/2026'|'2026'"},
      {"SELECT TO_CHAR(MAX(D)) FROM KAPRO_FIN.T WHERE ID = 1", "'15/12/2026'"},
      {"SELECT TO_CHAR(TRUNC(D) + 30) || ' e ' || TO_CHAR(N) FROM KAPRO_FIN.T WHERE ID = 1",
       "'14/01/2027 e 2'"},
  };
  for (const Case& c : cases) EXPECT_EQ(Rows(c.sql), c.expected) << c.sql;
  conn->Session().DateFormat = "DD/MM/RR";
  EXPECT_EQ(Rows("SELECT TO_CHAR(D), TO_DATE('01/02/27') FROM KAPRO_FIN.T WHERE ID = 1"),
            "'15/12/26'|01/02/2027");
  conn->Session().DateFormat = "DD/MM/YYYY";
  // The data set learns the type when the statement is prepared, before any row.
  auto st = conn->Prepare("SELECT MAX(D) ULTIMA, COUNT(*) N FROM KAPRO_FIN.T WHERE ID > 5");
  st->Execute();
  EXPECT_EQ(st->ColumnAt(0).Type, FieldType::Date);
  // The server types every expression; SQLite settles the others at the first row.
  EXPECT_EQ(st->ColumnAt(1).Type, testing::OnServer() ? FieldType::Integer : FieldType::Unknown);
  // An alias that names two different tables types nothing rather than guess (on SQLite).
  conn->ExecSQL("CREATE TABLE KAPRO_FIN.U (D NUMBER(10))");
  EXPECT_EQ(Rows("SELECT (SELECT MAX(X.D) FROM KAPRO_FIN.U X), MAX(X.D) FROM KAPRO_FIN.T X"),
            testing::OnServer() ? "NULL|10/01/2027" : "NULL|46397");
}

// LISTAGG: the group's values without Nulls in their own order (numbers and dates as such,
// not as texts), written as || writes them; DISTINCT once each; Null for a group without any.
TEST_F(OracleSemantics, ListaggJoinsAGroupsValuesInTheirOwnOrder) {
  conn->ExecSQL("INSERT INTO KAPRO_FIN.T VALUES (4, 10, 7.5, 1, NULL, 'b')");
  conn->ExecSQL("INSERT INTO KAPRO_FIN.T VALUES (5, 2, 7.5, 1, NULL, NULL)");
  const Case cases[] = {
      {"SELECT LISTAGG(N, ',') WITHIN GROUP (ORDER BY N) FROM KAPRO_FIN.T", "'1,2,2,10'"},
      {"SELECT LISTAGG(DISTINCT N, ', ') WITHIN GROUP (ORDER BY n ASC) FROM KAPRO_FIN.T",
       "'1, 2, 10'"},
      {"SELECT SUBSTR(LISTAGG(DISTINCT S, ',') WITHIN GROUP (ORDER BY S), 1, 100) FROM "
       "KAPRO_FIN.T",
       "'a,b'"},
      {"SELECT LISTAGG(DISTINCT VALOR, ';') WITHIN GROUP (ORDER BY VALOR) FROM KAPRO_FIN.T",
       "'7,5;90;100,5;250'"},
      {"SELECT LISTAGG(D, ' ') WITHIN GROUP (ORDER BY D) FROM KAPRO_FIN.T",
       "'15/12/2026 10/01/2027'"},
      {"SELECT LISTAGG(S) WITHIN GROUP (ORDER BY S) FROM KAPRO_FIN.T", "'abb'"},
      {"SELECT T.N, LISTAGG(T.S || '-' || T.ID, '/') WITHIN GROUP (ORDER BY T.S || '-' || T.ID) "
       "FROM KAPRO_FIN.T T WHERE T.N IS NOT NULL GROUP BY T.N ORDER BY T.N",
       "1|'a-3';2|'-5/b-1';10|'b-4'"},
      {"SELECT LISTAGG(S, ',') WITHIN GROUP (ORDER BY S) FROM KAPRO_FIN.T WHERE ID IN (2, 5)",
       "NULL"},
  };
  for (const Case& c : cases) EXPECT_EQ(Rows(c.sql), c.expected) << c.sql;
  for (const char* refused :
       {"SELECT LISTAGG(S, ',') WITHIN GROUP (ORDER BY ID) FROM KAPRO_FIN.T",
        "SELECT LISTAGG(S, ',') FROM KAPRO_FIN.T",
        "SELECT LISTAGG(S, ',') WITHIN GROUP (ORDER BY S) OVER (PARTITION BY N) FROM KAPRO_FIN.T"})
    EXPECT_THROW(Rows(refused), EDatabaseError) << refused;
}

TEST_F(OracleSemantics, UntypedNullsTakeTheTypeOfTheOtherBranches) {
  // The server would type the first two NULLs of a column as a text and refuse the date or
  // number of a later branch.
  const Case cases[] = {
      {"SELECT TO_CHAR(X, 'DD/MM/YYYY') FROM (SELECT NULL X FROM DUAL UNION ALL "
       "SELECT '' FROM DUAL UNION ALL SELECT D FROM KAPRO_FIN.T WHERE ID = 1) Q ORDER BY 1",
       "'15/12/2026';NULL;NULL"},
      {"SELECT NULL A, NULL AS B, S FROM KAPRO_FIN.T WHERE ID = 1 UNION ALL "
       "SELECT NULL, NULL, 'x' FROM DUAL UNION ALL "
       "SELECT DISTINCT N, VALOR + 1, S FROM KAPRO_FIN.T WHERE ID = 3 ORDER BY 3",
       "1|91|'a';NULL|NULL|'b';NULL|NULL|'x'"},
      {"SELECT NULL FROM DUAL UNION SELECT NULL FROM DUAL UNION SELECT 0 FROM DUAL "
       "MINUS SELECT 5 FROM DUAL ORDER BY 1",
       "0;NULL"},
      // A later branch's column that is no NULL sets the type, a first branch's date stays.
      {"WITH H AS (SELECT D PRIMEIRA, NULL ULTIMA FROM KAPRO_FIN.T WHERE ID = 1 UNION ALL "
       "SELECT NULL, NULL FROM DUAL UNION ALL SELECT NULL, MAX(D) FROM KAPRO_FIN.T GROUP BY N "
       "HAVING N = 2) "
       "SELECT TO_CHAR(PRIMEIRA, 'DD/MM/YYYY'), TO_CHAR(ULTIMA, 'DD/MM/YYYY') FROM H ORDER BY 1",
       "'15/12/2026'|NULL;NULL|NULL;NULL|'15/12/2026'"},
      {"SELECT COUNT(*) FROM (SELECT NULL X FROM DUAL UNION ALL SELECT NULL FROM DUAL "
       "UNION ALL SELECT NULL FROM DUAL) Q",
       "3"},
      // NVL, CASE and DECODE, also when a text and a number in the statement have the server
      // map it again with the results typed as their first.
      {"SELECT NVL(NULL, D), NVL('', D), CASE WHEN ID = 1 THEN NULL ELSE D END, "
       "DECODE(ID, 1, '', D), CASE WHEN N = 2 THEN S ELSE N END FROM KAPRO_FIN.T WHERE ID = 2",
       "10/01/2027|10/01/2027|10/01/2027|10/01/2027|NULL"},
  };
  for (const Case& c : cases) EXPECT_EQ(Rows(c.sql), c.expected) << c.sql;
  // A later branch's parameter is its own in the copy the type is taken from.
  EXPECT_EQ(Rows("SELECT TO_CHAR(X, 'DD/MM/YYYY') FROM (SELECT NULL X FROM DUAL UNION ALL "
                 "SELECT NULL FROM DUAL UNION ALL SELECT D FROM KAPRO_FIN.T WHERE ID = :id) Q "
                 "ORDER BY 1",
                 {Variant(2)}),
            "'10/01/2027';NULL;NULL");
}

TEST_F(OracleSemantics, ParametersTakeTheTypeTheirValueOrTheirPlaceGives) {
  const TDateTime tarde = EncodeDateTime({2026, 12, 15}, {17, 45, 0, 0});
  struct Bound {
    const char* sql;
    Variant value;
    const char* expected;
  };
  const Bound cases[] = {
      {"SELECT TO_CHAR(TRUNC(:d), 'DD/MM/YYYY HH24:MI') FROM DUAL", Variant(tarde),
       "'15/12/2026 00:00'"},
      {"SELECT TRUNC(:d) FROM DUAL", Variant(-2.7), "-2"},
      {"SELECT TRUNC(:d) FROM DUAL", Variant(), "NULL"},
      {"SELECT NVL(TO_CHAR(:d, 'MM'), '-') FROM DUAL", Variant(), "'-'"},
      {"SELECT TO_CHAR(:d, 'MM') FROM DUAL", Variant(tarde), "'12'"},
      // A Null in TRUNC or TO_CHAR goes where a date does.
      {"SELECT COUNT(*) FROM KAPRO_FIN.T WHERE D > TRUNC(:d) OR TRUNC(:d) IS NULL", Variant(), "3"},
      {"SELECT NVL(:d, D) FROM KAPRO_FIN.T WHERE ID = 1", Variant(), "15/12/2026"},
  };
  for (int vez = 0; vez < 3; ++vez)  // once as it is, then prepared, then reused
    for (const Bound& c : cases) EXPECT_EQ(Rows(c.sql, {c.value}), c.expected) << c.sql;
  // Null values where one parameter is a column's value and a text compared.
  for (const int id : {8, 9, 10, 11}) {
    const Variant data = id % 2 == 0 ? Variant() : Variant(tarde);
    conn->ExecSQL(
        "INSERT INTO KAPRO_FIN.T (ID, D, S, N) VALUES (:id, TRUNC(:d), :o, "
        "CASE WHEN :o = 'D' THEN 1 ELSE 0 END)",
        {Variant(id), data, Variant()});
  }
  EXPECT_EQ(Rows("SELECT ID, D, S, N FROM KAPRO_FIN.T WHERE ID > 7 ORDER BY ID"),
            "8|NULL|NULL|0;9|15/12/2026|NULL|0;10|NULL|NULL|0;11|15/12/2026|NULL|0");
}

TEST_F(OracleSemantics, ViewsAndRoutinesInTheServerReadTheConnectionsClock) {
  conn->ExecSQL(
      "CREATE VIEW KAPRO_FIN.V_HOJE AS SELECT SYSDATE AGORA FROM KAPRO_FIN.T WHERE ID = 1");
  EXPECT_EQ(Rows("SELECT TO_CHAR(AGORA, 'DD/MM/YYYY HH24:MI') FROM KAPRO_FIN.V_HOJE"),
            "'15/03/2024 10:30'");
  // The clock moves while nothing else of the session changes.
  conn->SetClock([] { return EncodeDateTime({2024, 3, 16}, {8, 5, 0, 0}); });
  EXPECT_EQ(Rows("SELECT TO_CHAR(AGORA, 'DD/MM/YYYY HH24:MI') FROM KAPRO_FIN.V_HOJE"),
            "'16/03/2024 08:05'");
}

TEST_F(OracleSemantics, UnknownRoutinesNameThemselvesAndOracleOnlyFormsAreRefused) {
  struct Refusal {
    const char* sql;
    const char* message;
  };
  const Refusal cases[] = {
      {"SELECT KAPRO_FIN.PKG_X.CALCULA(1) FROM DUAL",
       "A rotina KAPRO_FIN.PKG_X.CALCULA não está disponível"},
      {"SELECT KAPRO.NAO_HA(ID) FROM KAPRO_FIN.T", "A rotina KAPRO.NAO_HA não está disponível"},
      {"SELECT PKG_Y.CALCULA(1) FROM KAPRO_FIN.T", "A rotina PKG_Y.CALCULA não está disponível"},
      {"BEGIN KAPRO_FIN.PKG_X.GRAVA(:a); END;",
       "A rotina KAPRO_FIN.PKG_X.GRAVA não está disponível"},
      {"SELECT A.ID FROM KAPRO_FIN.T A, KAPRO_FIN.T B WHERE A.ID = B.N (+)", "(+)"},
      {"SELECT ID FROM KAPRO_FIN.T WHERE ROWNUM = 1", "ROWNUM"},
  };
  for (const Refusal& c : cases) {
    try {
      conn->Prepare(c.sql)->Execute();
      ADD_FAILURE() << c.sql;
    } catch (const EDatabaseError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
      EXPECT_EQ(e.Statement(), c.sql);
    }
  }
  // A table and its columns are no call.
  conn->ExecSQL("CREATE TABLE KAPRO_FIN.U (A NUMBER(5), B NUMBER(5) REFERENCES KAPRO_FIN.T (ID))");
  conn->ExecSQL("INSERT INTO KAPRO_FIN.U (A, B) VALUES (1, 1)");
  conn->ExecSQL("CREATE INDEX KAPRO_FIN.U_A ON KAPRO_FIN.U (A)");
  EXPECT_EQ(Rows("SELECT COUNT(*) FROM KAPRO_FIN.U"), "1");
}

// Sequences on a database file, as several desks share it.
class Sequences : public ::testing::Test {
 protected:
  // One database per test: the tests may run at once.
  testing::TestDatabase db{testing::CurrentTestName()};
  void SetUp() override {
    auto conn = Open();
    conn->ExecSQL("CREATE SEQUENCE KAPRO_FIN.SQ_NOSSO_NUMERO");
    conn->ExecSQL(
        "CREATE TABLE KAPRO_FIN.TITULO (NN NUMBER(10) PRIMARY KEY, V NUMBER(5) NOT NULL)");
  }
  std::unique_ptr<Connection> Open() { return db.Open(); }
  static int64_t Next(Connection& conn) {
    return conn.SelectValue("SELECT KAPRO_FIN.SQ_NOSSO_NUMERO.NEXTVAL FROM DUAL").AsInteger();
  }
};

TEST_F(Sequences, ANumberGivenIsNeverGivenAgainWhateverRollsBack) {
  auto desk = Open();
  auto other = Open();
  desk->StartTransaction();
  EXPECT_EQ(Next(*desk), 1);
  EXPECT_EQ(Next(*desk), 2);
  desk->Rollback();
  EXPECT_EQ(Next(*other), 3) << "the rollback keeps the numbers it gave";
  {
    Transaction tx(*desk);
    EXPECT_EQ(Next(*desk), 4);
  }  // rolled back by the guard
  // A failed statement and a failed block inside a transaction take back the numbers they drew.
  desk->StartTransaction();
  desk->ExecSQL("INSERT INTO KAPRO_FIN.TITULO VALUES (KAPRO_FIN.SQ_NOSSO_NUMERO.NEXTVAL, 1)");
  EXPECT_THROW(desk->ExecSQL(
                   "INSERT INTO KAPRO_FIN.TITULO VALUES (KAPRO_FIN.SQ_NOSSO_NUMERO.NEXTVAL, NULL)"),
               EDatabaseError);
  EXPECT_THROW(desk->ExecSQL("BEGIN INSERT INTO KAPRO_FIN.TITULO VALUES "
                             "(KAPRO_FIN.SQ_NOSSO_NUMERO.NEXTVAL, 1); KAPRO.FALHA(1); END;"),
               EDatabaseError);
  EXPECT_EQ(Next(*desk), 8);
  desk->Commit();
  EXPECT_EQ(Next(*other), 9);
  EXPECT_EQ(other->SelectValue("SELECT NN FROM KAPRO_FIN.TITULO").AsInteger(), 5);
  // Outside a transaction a failed block draws past its number too.
  EXPECT_THROW(desk->ExecSQL("BEGIN INSERT INTO KAPRO_FIN.TITULO VALUES "
                             "(KAPRO_FIN.SQ_NOSSO_NUMERO.NEXTVAL, 1); KAPRO.FALHA(1); END;"),
               EDatabaseError);
  EXPECT_EQ(Next(*other), 11);
  if (testing::OnServer()) return;  // the server's numbers are the server's to keep
  // An attached connection's rollback keeps the opener's numbers.
  auto attached = Connection::Attach(desk->NativeHandle());
  attached->StartTransaction();
  EXPECT_EQ(Next(*attached), 12);
  attached->Rollback();
  EXPECT_EQ(Next(*other), 13);
}

TEST_F(Sequences, ACommitThatFailsKeepsTheNumbersItDrew) {
  KAPRO_SQLITE_ONLY("the fault is injected through SQLite's commit hook");
  auto desk = Open();
  auto other = Open();
  // Fault injection: the commit hook turns the desk's next COMMIT into a rollback.
  int failures = 1;
  sqlite3_commit_hook(
      static_cast<sqlite3*>(desk->NativeHandle()),
      [](void* left) { return (*static_cast<int*>(left))-- > 0 ? 1 : 0; }, &failures);
  desk->StartTransaction();
  desk->ExecSQL("INSERT INTO KAPRO_FIN.TITULO VALUES (KAPRO_FIN.SQ_NOSSO_NUMERO.NEXTVAL, 1)");
  EXPECT_EQ(Next(*desk), 2);
  EXPECT_THROW(desk->Commit(), EDatabaseError);
  EXPECT_FALSE(desk->InTransaction());
  EXPECT_EQ(other->SelectValue("SELECT COUNT(*) FROM KAPRO_FIN.TITULO").AsInteger(), 0);
  EXPECT_EQ(Next(*other), 3) << "numbers 1 and 2 were given to the failed transaction";
  EXPECT_EQ(Next(*desk), 4);
  // A transaction rolled back behind the connection's back (as SQLite does on a full disk):
  // the next transaction draws past its numbers through the table, not from its count.
  desk->StartTransaction();
  EXPECT_EQ(Next(*desk), 5);
  EXPECT_EQ(Next(*desk), 6);
  desk->ExecSQL("ROLLBACK");
  desk->StartTransaction();
  EXPECT_EQ(Next(*desk), 7);
  desk->Commit();
}

TEST_F(Sequences, TwoNextvalInOneRowAreOneNumber) {
  auto desk = Open();
  EXPECT_EQ(desk->SelectValue("SELECT KAPRO_FIN.SQ_NOSSO_NUMERO.NEXTVAL * 1000 + "
                              "KAPRO_FIN.SQ_NOSSO_NUMERO.NEXTVAL FROM DUAL")
                .AsInteger(),
            1001);
  desk->ExecSQL(
      "INSERT INTO KAPRO_FIN.TITULO SELECT KAPRO_FIN.SQ_NOSSO_NUMERO.NEXTVAL, "
      "KAPRO_FIN.SQ_NOSSO_NUMERO.NEXTVAL FROM (SELECT 1 UNION ALL SELECT 2)");
  EXPECT_EQ(desk->SelectValue("SELECT COUNT(*) FROM KAPRO_FIN.TITULO WHERE NN = V AND NN IN (2, 3)")
                .AsInteger(),
            2);
}

// Within a transaction the numbers are counted per sequence: draws that alternate between two
// sequences, and a later transaction, each go on from their own sequence's last number.
TEST_F(Sequences, AlternateDrawsKeepEachSequencesOwnCount) {
  auto desk = Open();
  desk->ExecSQL("CREATE SEQUENCE KAPRO_FIN.SQ_OUTRO START WITH 100 INCREMENT BY 10");
  const auto outro = [&] {
    return desk->SelectValue("SELECT kapro_fin.sq_outro.nextval FROM DUAL").AsInteger();
  };
  for (const auto& [primeiro, outroPrimeiro] : {std::pair{1, 100}, std::pair{4, 130}}) {
    desk->StartTransaction();
    EXPECT_EQ(Next(*desk), primeiro);
    EXPECT_EQ(outro(), outroPrimeiro);
    EXPECT_EQ(Next(*desk), primeiro + 1);
    EXPECT_EQ(Next(*desk), primeiro + 2);
    EXPECT_EQ(outro(), outroPrimeiro + 10);
    EXPECT_EQ(outro(), outroPrimeiro + 20);
    EXPECT_EQ(desk->SelectValue("SELECT KAPRO_FIN.SQ_OUTRO.CURRVAL FROM DUAL").AsInteger(),
              outroPrimeiro + 20);
    desk->Commit();
  }
  EXPECT_EQ(Next(*Open()), 7);
}

TEST_F(Sequences, DesksDrawingAtOnceNeverShareANumber) {
  constexpr int kDesks = 4, kDraws = 60;
  std::vector<std::vector<int64_t>> drawn(kDesks);
  std::vector<std::thread> desks;
  for (int d = 0; d < kDesks; ++d) {
    desks.emplace_back([&, d] {
      auto conn = Open();
      for (int k = 0; k < kDraws; ++k) {
        if (k % 3 == 0) {  // one in three inside a transaction, half of those rolled back
          Transaction tx(*conn);
          drawn[d].push_back(Next(*conn));
          if (k % 2) tx.Commit();
        } else {
          drawn[d].push_back(Next(*conn));
        }
      }
    });
  }
  for (std::thread& t : desks) t.join();
  std::set<int64_t> all;
  for (const auto& numbers : drawn) all.insert(numbers.begin(), numbers.end());
  EXPECT_EQ(all.size(), static_cast<size_t>(kDesks * kDraws));
}

using SchemaChanges = Sequences;

TEST_F(SchemaChanges, ATableAnotherDeskCreatedTypesItsDates) {
  auto desk = Open();
  EXPECT_EQ(desk->SelectValue("SELECT COUNT(*) FROM KAPRO_FIN.TITULO").AsInteger(), 0);
  auto other = Open();
  other->ExecSQL("CREATE TABLE KAPRO_FIN.BAIXA (ID NUMBER(10), DATA DATE)");
  other->ExecSQL("INSERT INTO KAPRO_FIN.BAIXA VALUES (1, TO_DATE('02/01/2027', 'DD/MM/YYYY'))");
  EXPECT_EQ(desk->SelectValue("SELECT MAX(DATA) FROM KAPRO_FIN.BAIXA").Type(), VarType::Date);
}

}  // namespace
}  // namespace kapro::db
