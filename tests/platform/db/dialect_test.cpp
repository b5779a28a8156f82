/*
 * Feeds SQL text through the tokenizer and then the SQLite or PostgreSQL mapping and compares the
 * statement character by character, blanks and comments included; no database is opened.
 * MapToSqlite asks Resolve which names are routines, while MapToPostgres is called here without
 * such a lookup. The later tests cover names taken from data, the numbering of parameters and the
 * splitting of scripts. A change of the mapped text, even of spacing, shows up as a failure here.
 */
#include <gtest/gtest.h>

#include "platform/db/connection.h"
#include "platform/db/dialect.h"
#include "platform/db/sql_lexer.h"

namespace kapro::db {
namespace {

// The mapping asks with the name in upper case and still dotted, so an exact comparison is enough.
// `canonical` is written only for a name that is found. Scalar lets a bare
// KAPRO.PKG_KAPRO.GET_EMPRESA gain its "()"; Table makes the TABLE(...) around the call go away.
RoutineKind Resolve(const std::string& name, std::string& canonical) {
  if (name == "KAPRO.SO_NUMERO" || name == "KAPRO.PKG_KAPRO.GET_EMPRESA" || name == "POS") {
    canonical = name;
    return RoutineKind::Scalar;
  }
  if (name == "KAPRO_VEN.PKG_TABELA_PRECO.PPL") {
    canonical = name;
    return RoutineKind::Table;
  }
  return RoutineKind::None;
}

std::string Map(std::string_view sql) {
  return MapToSqlite(Tokenize(sql), Resolve).Text;
}

// Tokens carry blanks, line breaks and comments as well, because the mapped statement is expected
// to keep them.
TEST(Tokenizer, JoiningTheTokensGivesTheTextBack) {
  const std::string sql =
      "select 'a''b' x, \"Q\" -- c :p\n/* :q ; */ from t where a = :p1 and b::c ?";
  std::string joined;
  for (const Token& t : Tokenize(sql)) joined += t.Text;
  EXPECT_EQ(joined, sql);
}

struct MapCase {
  const char* sql;
  const char* mapped;
};

void ExpectMapped(std::initializer_list<MapCase> cases) {
  for (const MapCase& c : cases) EXPECT_EQ(Map(c.sql), c.mapped) << c.sql;
}

TEST(Dialect, MapsNamesButNeverCommentsOrLiterals) {
  // A NUMBER key becomes INTEGER only with a given precision that fits and no scale: 10 and 15
  // digits do, 20 could overflow a 64-bit integer, and a bare NUMBER or (10,2) may hold fractions.
  // A chain of || becomes one KAPRO_CONCAT call, since SQLite's own || gives Null as soon as one
  // operand is Null.
  ExpectMapped({
      {"select * from kapro_fin.titulo_receber t", "SELECT * FROM KAPRO_FIN__TITULO_RECEBER T"},
      {"select t.valor from x t", "SELECT T.VALOR FROM X T"},
      {"select kapro_fin.titulo_receber.valor from kapro_fin.titulo_receber",
       "SELECT KAPRO_FIN__TITULO_RECEBER.VALOR FROM KAPRO_FIN__TITULO_RECEBER"},
      {"select KAPRO.SO_NUMERO(x) from dual", "SELECT KAPRO__SO_NUMERO(X) FROM DUAL"},
      {"where c = kapro.pkg_kapro.get_empresa", "WHERE C = KAPRO__PKG_KAPRO__GET_EMPRESA()"},
      {"select KAPRO.SEQ_X.NEXTVAL s from dual", "SELECT NEXTVAL('KAPRO.SEQ_X') S FROM DUAL"},
      {"select seq_y.currval from dual", "SELECT CURRVAL('SEQ_Y') FROM DUAL"},
      {"select sysdate, user, uid from dual", "SELECT SYSDATE(), USER(), UID() FROM DUAL"},
      {"select 1 from kapro.dual", "SELECT 1 FROM DUAL"},
      {"select * from table(kapro_ven.pkg_tabela_preco.ppl(1, (2)))",
       "SELECT * FROM KAPRO_VEN__PKG_TABELA_PRECO__PPL(1, (2))"},
      {"delete kapro.clausula_in where chave = 1",
       "DELETE FROM KAPRO__CLAUSULA_IN WHERE CHAVE = 1"},
      {"delete from t", "DELETE FROM T"},
      // A routine's name given as an alias stays the alias; called bare elsewhere, it is called.
      {"select pos.a, (b) pos, c as pos from t pos, (select 1 from dual) pos where x = pos",
       "SELECT POS.A, (B) POS, C AS POS FROM T POS, (SELECT 1 FROM DUAL) POS WHERE X = POS()"},
      {"create table t (a number references u (b) on delete cascade)",
       "CREATE TABLE T (A NUMBER REFERENCES U (B) ON DELETE CASCADE)"},
      {"create table t (a number(15) not null primary key, b number(10))",
       "CREATE TABLE T (A INTEGER NOT NULL PRIMARY KEY, B NUMBER(10))"},
      {"create global temporary table g (a number(10, 0) primary key)",
       "CREATE TEMP TABLE IF NOT EXISTS G (A INTEGER PRIMARY KEY)"},
      {"create table t (a number(10,2) primary key)",
       "CREATE TABLE T (A NUMBER(10,2) PRIMARY KEY)"},
      {"create table t (a number(20) primary key)", "CREATE TABLE T (A NUMBER(20) PRIMARY KEY)"},
      {"create table t (a number primary key)", "CREATE TABLE T (A NUMBER PRIMARY KEY)"},
      {"create table t (a number(5), primary key (a))",
       "CREATE TABLE T (A NUMBER(5), PRIMARY KEY (A))"},
      {"select 'kapro.x :p' \"Data\" /* kapro.y :q */ from t -- kapro.z",
       "SELECT 'kapro.x :p' \"Data\" /* kapro.y :q */ FROM T -- kapro.z"},
      {"select a from t minus select a from u", "SELECT A FROM T EXCEPT SELECT A FROM U"},
      {"select a || ' - ' || t.b x from t", "SELECT KAPRO_CONCAT(A, ' - ', T.B) X FROM T"},
      {"select '(' || to_char(c, '09') || ') ' || kapro.so_numero(x) from t where (a||b) = :p",
       "SELECT KAPRO_CONCAT('(', TO_CHAR(C, '09'), ') ', KAPRO__SO_NUMERO(X)) FROM T WHERE "
       "(KAPRO_CONCAT(A,B)) = ?1"},
      {"select case when a = 1 then 'x' end || (b + 1) || -- c\n d from t",
       "SELECT KAPRO_CONCAT(CASE WHEN A = 1 THEN 'x' END, (B + 1), -- c\n D) FROM T"},
      {"select case when a = 1 then (b) || c else (d) || e end from t where not (f) || g = h "
       "and i like (j) || '%'",
       "SELECT CASE WHEN A = 1 THEN KAPRO_CONCAT((B), C) ELSE KAPRO_CONCAT((D), E) END FROM T "
       "WHERE NOT KAPRO_CONCAT((F), G) = H AND I LIKE KAPRO_CONCAT((J), '%')"},
      {"CREATE GLOBAL TEMPORARY TABLE KAPRO.L (A NUMBER) ON COMMIT PRESERVE ROWS",
       "CREATE TEMP TABLE IF NOT EXISTS KAPRO__L (A NUMBER) "},
  });
}

// SQLite divides two integers to a whole number, hence the *1.0. Nulls sort last ascending and
// first descending unless the statement says otherwise.
TEST(Dialect, WritesOraclesResultsIntoTheStatement) {
  // A divisor is wrapped as one operand with its sign and call, as in -F(X, Y). The operators +, -
  // and || rank equally and run from the left, so a + b || c - d joins A + B with C and subtracts
  // D from the result read as a number. A sequence's second NEXTVAL in a statement reads CURRVAL,
  // with KAPRO.SQ and SQ taken as the same sequence.
  ExpectMapped({
      {"select a / b, '' from t", "SELECT A *1.0/KAPRO_DIVISOR( B), NULL FROM T"},
      {"select a / -f(x, y) / (b / c) order by a/b",
       "SELECT A *1.0/KAPRO_DIVISOR( -F(X, Y)) *1.0/KAPRO_DIVISOR( (B *1.0/KAPRO_DIVISOR( C))) "
       "ORDER BY A*1.0/KAPRO_DIVISOR(B) NULLS LAST"},
      {"select '''' x, 'a/b' from t /* a / b */", "SELECT '''' X, 'a/b' FROM T /* a / b */"},
      {"select a from t order by a, b desc, c nulls first",
       "SELECT A FROM T ORDER BY A NULLS LAST, B DESC NULLS FIRST, C NULLS FIRST"},
      {"select row_number() over (partition by a order by b rows unbounded preceding) from t "
       "order by 1 -- end",
       "SELECT ROW_NUMBER() OVER (PARTITION BY A ORDER BY B NULLS LAST ROWS UNBOUNDED PRECEDING) "
       "FROM T ORDER BY 1 NULLS LAST -- end"},
      {"select * from (select a from t order by a desc limit 1) union select 1 from dual",
       "SELECT * FROM (SELECT A FROM T ORDER BY A DESC NULLS FIRST LIMIT 1) UNION SELECT 1 FROM "
       "DUAL"},
      {"select a + b || c - d, e || -f * g from t",
       "SELECT TO_NUMBER(KAPRO_CONCAT(A + B, C)) - D, KAPRO_CONCAT(E, -F * G) FROM T"},
      {"insert into t values (kapro.sq.nextval, sq.nextval, kapro.sq.currval, kapro.sr.nextval)",
       "INSERT INTO T VALUES (NEXTVAL('KAPRO.SQ'), CURRVAL('SQ'), CURRVAL('KAPRO.SQ'), "
       "NEXTVAL('KAPRO.SR'))"},
  });
}

// PCTFREE is the server's fill factor (the part of a page kept for updates); SQLite has none.
TEST(Dialect, PctFreeIsTheServersFillFactor) {
  const char* const sql = "create table t (a number(5), b varchar2(3)) pctfree 30";
  EXPECT_EQ(Map(sql), "CREATE TABLE T (A NUMBER(5), B VARCHAR2(3)) ");
  EXPECT_EQ(MapToPostgres(Tokenize(sql)).Text,
            "CREATE TABLE T (A NUMERIC(5), B VARCHAR(3)) WITH (fillfactor = 70)");
  // PCTFREE 95 would mean a fill factor of 5, below the 10 that PostgreSQL takes; the SQLite
  // mapping refuses it too, although it drops the clause.
  EXPECT_THROW(Map("create table t (a number) pctfree 95"), EDatabaseError);
}

// PostgreSQL settles the column types of a set operation pair by pair from the left, so two
// untyped Nulls become text and a later date or number no longer matches. The first Null therefore
// takes its type from a later branch.
TEST(Dialect, ServerTypesASetOperationsFirstNullsFromALaterBranch) {
  const auto server = [](std::string_view sql) { return MapToPostgres(Tokenize(sql)).Text; };
  // Selecting V.D with LIMIT 0 yields a Null of that column's type and no row. The copied WHERE
  // uses $1 again, so the statement gains no parameter.
  EXPECT_EQ(server("select null a, 0 from t union all select '', null from u union all "
                   "select v.d, 1 from v where v.x = :p union all select null, null from w "
                   "order by 1"),
            "SELECT (SELECT V.D FROM V WHERE V.X = $1 \n LIMIT 0) A, 0 FROM T UNION ALL SELECT "
            "NULL, NULL FROM U UNION ALL SELECT V.D, 1 FROM V WHERE V.X = $1 UNION ALL SELECT "
            "NULL, NULL FROM W ORDER BY 1 NULLS LAST");
  EXPECT_EQ(server("select null x from dual union select null from dual union select 5 from dual"),
            "SELECT CAST(NULL AS NUMERIC) X FROM DUAL UNION SELECT NULL FROM DUAL UNION SELECT 5 "
            "FROM DUAL");
  // Left as written: what the server types itself, what has no type, what cannot be lined up
  // or copied.
  for (const char* sql : {
           "select null from t union all select d from u",
           "select d from t union all select null from u union all select null from v",
           "select null from t union all select ' ' from u union all select :p from v",
           "(select null from t) union all select null from u union all select d from v",
           "select null, t.* from t union all select null, u.* from u union all select d, v.* "
           "from v",
           "select null from t union all select null from u union all select d from v where x = ?",
       }) {
    // One Null directly before a typed branch needs no help, a blank literal or a parameter offers
    // no type, a star hides the column count, and a copied ? would count as one more parameter.
    const std::string mapped = server(sql);
    EXPECT_TRUE(mapped.find("CAST(NULL") == std::string::npos &&
                mapped.find("LIMIT 0") == std::string::npos)
        << mapped;
  }
  // The flags follow the distinct parameters, so the second :a adds no seventh entry. Here a flag
  // is set only where the parameter alone is the first argument of an unqualified TRUNC without a
  // picture or TO_CHAR with one; :e + 1 and x.trunc(:d) do not count.
  EXPECT_EQ(MapToPostgres(Tokenize("select trunc(:a), trunc(:b, 'MM'), to_char(:c, 'MM'), "
                                   "x.trunc(:d), trunc(:e + 1), nvl(:f, 0), to_char(:a) from t"))
                .DateWhenNull,
            (std::vector<bool>{true, false, true, false, false, false}));
}

TEST(Dialect, NamesFromDataAreCheckedBeforeTheyBecomeSqlText) {
  for (const char* name : {"KAPRO_FIN.SQ_REMESSA", "SQ_X", "a$b#1", "_X.Y_"})
    EXPECT_TRUE(IsSqlName(name)) << name;
  // The whole text has to be a name: "X.NEXTVAL + 1" begins with a valid one and still fails, as
  // do empty parts and parts that start with a digit.
  for (const char* name : {"", ".X", "X.", "X..Y", "1X", "X.1Y", "X Y", "X;DELETE", "X--",
                           "X.NEXTVAL + 1", "\"X\"", "X(1)"})
    EXPECT_FALSE(IsSqlName(name)) << name;
}

// Names match regardless of case and keep their first spelling, so :x and :X share ?1 and the list
// holds "x". A double colon is a cast, not a parameter.
TEST(Dialect, ParametersByNameArePositionsOfTheDistinctNames) {
  const MappedSql m =
      MapToSqlite(Tokenize("a = :x and b = :Y and c = :X and d = '::z' and e::f"), Resolve);
  EXPECT_EQ(m.Text, "A = ?1 AND B = ?2 AND C = ?1 AND D = '::z' AND E::F");
  EXPECT_EQ(m.Params, (std::vector<std::string>{"x", "Y"}));
  EXPECT_EQ(ParamNames("select :a, :b, :A /* :c */ from t where x = '::d' and y = ::e"),
            (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(ParamNames("values (?, ?)"), (std::vector<std::string>{"1", "2"}));
}

TEST(Dialect, ScriptsSplitAtSemicolonsOutsideLiteralsAndComments) {
  // The semicolons inside BEGIN ... END stay with the block, and the closing comment makes no
  // statement of its own, which leaves three.
  const auto statements = SplitStatements(
      "-- head\ncreate table a (x varchar2(3) default ';');\n/* ; */\n"
      "BEGIN p(1); q(2); END;\ninsert into a values ('x;y');\n-- only a comment\n");
  // ASSERT, because the checks below index three elements.
  ASSERT_EQ(statements.size(), 3u);
  EXPECT_NE(statements[0].find("default ';'"), std::string::npos);
  EXPECT_NE(statements[1].find("q(2); END"), std::string::npos);
  EXPECT_NE(statements[2].find("'x;y'"), std::string::npos);
}

}  // namespace
}  // namespace kapro::db
