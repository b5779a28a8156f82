/*
 * Calls test routines written in C++ from SQL, both in queries and in BEGIN ... END blocks, and
 * checks results, out parameters, error codes, transaction effects, the clock and the session's
 * company. Every test begins with the fixture, which creates KAPRO.EVENTO and registers the
 * routines on the connection before any SQL names them. Most tests then bind values, run a
 * statement and read back either its parameters or the rows the routine left in a table. The later
 * tests repeat this through a second connection attached to the same native handle, which shares
 * routines, session and transaction with the opener.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "tests/platform/db/db_fixture.h"
#include "tests/platform/db/test_routines.h"

namespace kapro::db {
namespace {

class RoutinesTest : public testing::DbTest {
 protected:
  void SetUp() override {
    conn->ExecSQL("CREATE TABLE KAPRO.EVENTO (TEXTO VARCHAR2(100))");
    testing::RegisterTestRoutines(*conn);
    // On the embedded database the registration above is enough. On the server the routines must
    // also be declared in the database, or SQL there could not find them.
    if (!testing::OnServer()) return;
#ifdef KAPRO_PG_TEST_MODULE
    // The server runs the module's copy of them, declared in this test's database.
    conn->ExecSQL("CREATE FUNCTION KAPRO.KX_DECLARE_TESTE() RETURNS VOID AS '" KAPRO_PG_TEST_MODULE
                  "', 'kx_declare' LANGUAGE C");
    // CREATE FUNCTION only makes the module's entry point callable; this call runs it, so it has
    // to come second.
    conn->ExecSQL("SELECT KAPRO.KX_DECLARE_TESTE() FROM DUAL");
#else
    // A skip raised in SetUp keeps the test body from running, so the tests show as skipped rather
    // than failed.
    GTEST_SKIP() << "the server module of the test routines is not built";
#endif
  }
};

TEST_F(RoutinesTest, RoutineCalledFromSql) {
  EXPECT_EQ(Value("SELECT KAPRO.PKG_TESTE.DOBRO(:v) X FROM DUAL", {Variant(21)}).AsFloat(), 42);
  EXPECT_EQ(Value("SELECT pkg_teste.dobro(4) FROM DUAL").AsFloat(), 8) << "schema KAPRO by default";
}

TEST_F(RoutinesTest, BlockWritesOutParametersBack) {
  // The first argument is the expression :a + 0, not a bare parameter, so nothing can be written
  // back to it and a still holds 17 at the end. The literal 3 is no parameter, which leaves a, q
  // and r.
  auto st = conn->Prepare("BEGIN KAPRO.PKG_TESTE.DIVIDE(:a + 0, 3, :q, :r); END;");
  ASSERT_EQ(st->ParamCount(), 3);
  st->SetParam("a", 17);
  // r goes both in and out: 17 divided by 3 gives 5 in q, and the remainder 2 is appended to the
  // text passed in, giving "resto 2".
  st->SetParam("r", "resto ");
  st->Execute();
  EXPECT_EQ(st->Param("q").AsInteger(), 5);
  EXPECT_EQ(st->Param("r").AsString(), "resto 2");
  EXPECT_EQ(st->Param("a").AsInteger(), 17);
}

TEST_F(RoutinesTest, BlockRunsStatementsAndAssignments) {
  // :t appears twice but is bound once, and :n is never set because the assignment fills it: "abc"
  // has length 3, doubled to 6.
  auto st = conn->Prepare(
      "begin\n  insert into kapro.evento values (:t);\n  null;\n  :n := "
      "kapro.pkg_teste.dobro(length(:t));\nend;");
  st->SetParam("t", "abc");
  st->Execute();
  EXPECT_EQ(st->Param("n").AsFloat(), 6);
  EXPECT_EQ(Text("SELECT TEXTO FROM KAPRO.EVENTO"), "abc");
}

// A routine's statements run again and again, also after their table changed, with Nulls: one
// where a date goes, one that two uses give two types.
TEST_F(RoutinesTest, RoutineStatementsRunAgainWithNullsAndAfterTheirTableChanged) {
  conn->ExecSQL("CREATE TABLE KAPRO.ANOTACAO (TEXTO VARCHAR2(10), DIA DATE, DEBITO NUMBER(1))");
  const TDateTime tarde = EncodeDateTime({2026, 12, 15}, {17, 45, 0, 0});
  const Variant calls[][2] = {{Variant(), Variant()},
                              {Variant("D"), Variant(tarde)},
                              {Variant(), Variant(tarde)},
                              {Variant("x"), Variant()}};
  // Expected results of ANOTA, counted apart for calls without and with a date. They live outside
  // both loops because the rows stay in the table: each counter reaches 6 in the first round and
  // goes on to 12 in the second.
  int semDia = 0, noDia = 0;
  for (int volta = 0; volta < 2; ++volta) {
    // The column is added after the routine's statements have already run twelve times, so the
    // second round shows that they still work against the changed table.
    if (volta == 1) conn->ExecSQL("ALTER TABLE KAPRO.ANOTACAO ADD OBS VARCHAR2(10)");
    for (int vez = 0; vez < 3; ++vez) {
      for (const auto& [texto, dia] : calls) {
        // Incremented before use, as the expected number includes the row this call adds.
        const int esperado = dia.IsNullOrEmpty() ? ++semDia : ++noDia;
        EXPECT_EQ(Value("SELECT KAPRO.PKG_TESTE.ANOTA(:t, :d) FROM DUAL", {texto, dia}).AsFloat(),
                  esperado)
            << volta << "/" << vez << " " << texto.AsString();
      }
    }
  }
  // 2 rounds of 3 passes over 4 calls make 24 rows. One call in four passes "D", hence a DEBITO
  // sum of 6, and the date bound as 17:45 is stored as midnight.
  EXPECT_EQ(Text("SELECT COUNT(*) || '/' || SUM(DEBITO) || '/' || TO_CHAR(MAX(DIA), "
                 "'DD/MM/YYYY HH24:MI') FROM KAPRO.ANOTACAO"),
            "24/6/15/12/2026 00:00");
}

TEST_F(RoutinesTest, TableFunctionInFrom) {
  for (const char* sql :
       {"SELECT * FROM TABLE(KAPRO_VEN.PKG_TESTE.PARCELAS(:v, :n)) ORDER BY NUMERO",
        "SELECT * FROM KAPRO_VEN.PKG_TESTE.PARCELAS(:v, :n) P ORDER BY P.NUMERO"}) {
    auto st = conn->Prepare(sql);
    st->SetParam("v", 300);
    st->SetParam("n", 3);
    st->Execute();
    int rows = 0;
    while (st->Next()) {
      ++rows;
      EXPECT_EQ(st->ColumnAt(1).Type, FieldType::Date);
      // rows was incremented just above, so the first instalment falls 30 days after 10/01/2024:
      // 09/02, then 10/03 and 09/04.
      EXPECT_EQ(st->AsDateTime(1), EncodeDate(2024, 1, 10) + 30.0 * rows);
      EXPECT_DOUBLE_EQ(st->AsFloat(2), 100);
    }
    // Without this count an empty result would pass, since the checks in the loop would not run.
    EXPECT_EQ(rows, 3) << sql;
    EXPECT_EQ(st->ColumnCount(), 3);
  }
  // Arguments from the rows of the tables before it, once per row.
  conn->ExecSQL("INSERT INTO KAPRO.EVENTO VALUES ('ab')");
  // The texts have lengths 2 and 4, so the function yields 2 + 4 = 6 rows; each call splits 100,
  // and the two calls sum to 200.
  conn->ExecSQL("INSERT INTO KAPRO.EVENTO VALUES ('abcd')");
  EXPECT_EQ(Text("SELECT COUNT(*) || '/' || SUM(P.VALOR) FROM KAPRO.EVENTO E "
                 "CROSS JOIN KAPRO_VEN.PKG_TESTE.PARCELAS(100, LENGTH(E.TEXTO)) P"),
            "6/200");
}

// SYSDATE is one clock for the statements, the server's SQL and the routines it runs: the desk's
// own where it set one, else the desk's time in its time zone, whatever the server's zone.
TEST_F(RoutinesTest, RoutinesAndServerSqlTellTheDesksTime) {
  // The view takes its rows from EVENTO, so it needs this one row to return a time at all.
  conn->ExecSQL("INSERT INTO KAPRO.EVENTO VALUES ('agora')");
  conn->ExecSQL("CREATE VIEW KAPRO.V_AGORA AS SELECT SYSDATE AGORA FROM KAPRO.EVENTO");
  const TDateTime relogio = EncodeDateTime({2024, 3, 15}, {10, 30, 0, 0});
  EXPECT_EQ(Value("SELECT KAPRO.PKG_TESTE.AGORA() FROM DUAL").AsDateTime(), relogio);
  EXPECT_EQ(Value("SELECT AGORA FROM KAPRO.V_AGORA").AsDateTime(), relogio);

  // A desk five and a half hours east of UTC and of any Brazilian server (the embedded database
  // has only the desk's clock).
  if (!testing::OnServer()) return;
  const char* antes = std::getenv("TZ");
  // Copied because setenv may invalidate the text getenv returned; from here on antes is only
  // tested for null.
  const std::string zona = antes ? antes : "";
  setenv("TZ", "Asia/Kolkata", 1);
  tzset();
  // Opened after tzset, so that this connection starts in the new zone; conn was opened under the
  // old one.
  auto desk = db.Open();
  testing::RegisterTestRoutines(*desk);
  // Dates count in days, so 2.0 / 1440 below allows two minutes for the statements to run, far
  // less than the hours a wrong zone would add.
  const double agora = Now().Value;
  for (const char* sql : {"SELECT SYSDATE FROM DUAL", "SELECT KAPRO.PKG_TESTE.AGORA() FROM DUAL",
                          "SELECT AGORA FROM KAPRO.V_AGORA"})
    EXPECT_NEAR(desk->SelectValue(sql).AsDateTime().Value, agora, 2.0 / 1440) << sql;
  // TZ belongs to the whole process, so later tests would inherit the change. A variable that was
  // not set is removed again rather than left empty.
  if (antes)
    setenv("TZ", zona.c_str(), 1);
  else
    unsetenv("TZ");
  tzset();
}

TEST_F(RoutinesTest, ApplicationErrorKeepsCodeAndText) {
  for (const char* sql : {"BEGIN KAPRO.PKG_TESTE.DIVIDE(1, 0, :q, :r); END;",
                          "BEGIN raise_application_error(-20001, 'Divisão por zero!'); END;"}) {
    try {
      auto st = conn->Prepare(sql);
      st->Execute();
      // Reached only when nothing was raised, which would otherwise pass unnoticed.
      ADD_FAILURE() << sql;
    } catch (const EDatabaseError& e) {
      EXPECT_EQ(e.Code(), -20001);
      EXPECT_STREQ(e.what(), "Divisão por zero!");
      EXPECT_EQ(e.Statement(), sql);
    }
  }
  // Raised inside a statement, by a routine and by a table function.
  const std::pair<const char*, int> raised[] = {
      {"SELECT KAPRO.FALHA FROM DUAL", -20005},
      {"SELECT COUNT(*) FROM TABLE(KAPRO_VEN.PKG_TESTE.PARCELAS(100, 0))", -20002}};
  for (const auto& [sql, code] : raised) {
    try {
      Value(sql);
      ADD_FAILURE() << sql;
    } catch (const EDatabaseError& e) {
      EXPECT_EQ(e.Code(), code) << sql;
      EXPECT_STREQ(e.what(), code == -20005 ? "Falhou" : "Informe ao menos uma parcela.");
    }
  }
}

TEST_F(RoutinesTest, FailedBlockLeavesNothingButARoutineCommitStays) {
  conn->StartTransaction();
  conn->ExecSQL("INSERT INTO KAPRO.EVENTO VALUES ('antes')");
  EXPECT_THROW(conn->ExecSQL("BEGIN INSERT INTO KAPRO.EVENTO VALUES ('no bloco'); "
                             "KAPRO.PKG_TESTE.DIVIDE(1, 0, :q, :r); END;",
                             {Variant(), Variant()}),
               EDatabaseError);
  // The failed block takes back its own insert only; the transaction and the row 'antes' survive
  // it.
  EXPECT_TRUE(conn->InTransaction());
  EXPECT_EQ(Value("SELECT COUNT(*) FROM KAPRO.EVENTO").AsInteger(), 1)
      << "the block's insert is undone";
  conn->ExecSQL("BEGIN KAPRO.PKG_TESTE.REGISTRA_E_CONFIRMA('rotina'); END;");
  EXPECT_FALSE(conn->InTransaction()) << "the routine committed the session";
  // Nothing is left to undo: the routine's commit also covered 'antes', so that row and the
  // routine's own make 2.
  conn->Rollback();
  EXPECT_EQ(Value("SELECT COUNT(*) FROM KAPRO.EVENTO").AsInteger(), 2);
}

TEST_F(RoutinesTest, UnknownRoutineAndBadArgumentCountAreDatabaseErrors) {
  EXPECT_THROW(conn->ExecSQL("BEGIN KAPRO.NAO_EXISTE(1); END;"), EDatabaseError);
  EXPECT_THROW(conn->ExecSQL("BEGIN KAPRO.PKG_TESTE.DOBRO(1, 2); END;"), EDatabaseError);
  EXPECT_THROW(conn->ExecSQL("DECLARE x NUMBER; BEGIN NULL; END;"), EDatabaseError);
}

TEST_F(RoutinesTest, AttachedConnectionReachesTheOpenersRoutinesAndSession) {
  // Registered on the opener alone. The block below calls it through the attached connection, and
  // the company it sets must show in both sessions.
  conn->RegisterRoutine("KAPRO.PKG_KAPRO.SET_EMPRESA", {[](RoutineCall& call) {
                                                          call.Conn.Session().Company =
                                                              call.Arg(0).AsFloat();
                                                          return Variant();
                                                        },
                                                        1,
                                                        1,
                                                        {}});
  auto attached = Connection::Attach(conn->NativeHandle());
  EXPECT_EQ(attached->NativeHandle(), conn->NativeHandle());
  auto st = attached->Prepare(
      "BEGIN KAPRO.PKG_KAPRO.SET_EMPRESA(:empresa); KAPRO.PKG_TESTE.DIVIDE(7, 2, :q, :r); END;");
  st->SetParam("empresa", 5.0);
  st->Execute();
  EXPECT_EQ(conn->Session().Company, 5);
  EXPECT_EQ(attached->Session().Company, 5);
  EXPECT_EQ(st->Param("q").AsInteger(), 3);
  EXPECT_EQ(attached->SelectValue("SELECT KAPRO.PKG_TESTE.DOBRO(2) FROM DUAL").AsFloat(), 4);
  EXPECT_EQ(attached->SysDate(), conn->SysDate());
  EXPECT_EQ(
      attached->SelectValue("SELECT COUNT(*) FROM KAPRO_VEN.PKG_TESTE.PARCELAS(1, 4)").AsInteger(),
      4);
  try {
    attached->ExecSQL("BEGIN KAPRO.PKG_TESTE.DIVIDE(1, 0, :q, :r); END;", {Variant(), Variant()});
    ADD_FAILURE();
  } catch (const EDatabaseError& e) {
    EXPECT_EQ(e.Code(), -20001);
    EXPECT_STREQ(e.what(), "Divisão por zero!");
  }
  attached->StartTransaction();
  attached->ExecSQL("INSERT INTO KAPRO.EVENTO VALUES ('pendente')");
  // The commit inside the routine also ends the transaction begun on the attached connection, so
  // the opener sees 'pendente' and the routine's row.
  attached->ExecSQL("BEGIN KAPRO.PKG_TESTE.REGISTRA_E_CONFIRMA('pela biblioteca'); END;");
  EXPECT_FALSE(attached->InTransaction()) << "the opener's routine committed the session";
  EXPECT_EQ(Value("SELECT COUNT(*) FROM KAPRO.EVENTO").AsInteger(), 2);
  EXPECT_THROW(attached->RegisterRoutine("KAPRO.X", {}), EDatabaseError);
  // The statement was prepared on the attached connection, so it is released first.
  st.reset();
  attached.reset();
  EXPECT_EQ(Value("SELECT 1 FROM DUAL").AsInteger(), 1) << "the opener's handle stays open";
}

// The company a block chooses is the one SQL reads on every connection of the session: the
// opener's and an attached one's (where a routine called without brackets is a call too), also
// after a rollback or a failed block undid the statements that ran meanwhile.
TEST_F(RoutinesTest, CompanyChosenByABlockIsReadBySqlOnEveryConnectionOfTheSession) {
  auto attached = Connection::Attach(conn->NativeHandle());
  enum class Way { Plain, RolledBack, FailedBlock };
  struct Case {
    const char* what;
    Connection* chooser;
    Connection* reader;
    double company;
    Way way;
  };
  // Each case uses a different company, so a value left over from the case before cannot pass for
  // the new one.
  const Case cases[] = {
      {"chosen by the opener, read by the attached", conn.get(), attached.get(), 3, Way::Plain},
      {"chosen by the attached, read by the opener", attached.get(), conn.get(), 4, Way::Plain},
      {"chosen in a transaction rolled back", conn.get(), conn.get(), 7, Way::RolledBack},
      {"the same on the attached", attached.get(), attached.get(), 8, Way::RolledBack},
      {"chosen in a block that failed", attached.get(), conn.get(), 9, Way::FailedBlock},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Variant company(c.company);
    if (c.way == Way::RolledBack) c.chooser->StartTransaction();
    if (c.way == Way::FailedBlock) {
      // The block chooses the company, reads it back through a call without brackets, and only
      // then fails, so the choice is made before the block's work is undone.
      EXPECT_THROW(c.chooser->ExecSQL("BEGIN KAPRO.PKG_TESTE.ESCOLHE_EMPRESA(:e); :x := "
                                      "KAPRO.PKG_TESTE.EMPRESA; KAPRO.FALHA; END;",
                                      {company, Variant()}),
                   EDatabaseError);
    } else {
      c.chooser->ExecSQL("BEGIN KAPRO.PKG_TESTE.ESCOLHE_EMPRESA(:e); END;", {company});
    }
    if (c.way == Way::RolledBack) {
      // Read while the transaction is still open; the loop below reads again after the rollback,
      // which must not bring back the earlier company.
      EXPECT_EQ(c.reader->SelectValue("SELECT KAPRO.PKG_TESTE.EMPRESA FROM DUAL").AsFloat(),
                c.company);
      c.chooser->Rollback();
    }
    // Both ends are read in SQL, with and without brackets and schema, and in the C++ session, so
    // a copy that lags behind on either connection shows up.
    for (Connection* reader : {c.reader, c.chooser}) {
      EXPECT_EQ(reader->SelectValue("SELECT KAPRO.PKG_TESTE.EMPRESA FROM DUAL").AsFloat(),
                c.company);
      EXPECT_EQ(reader->SelectValue("SELECT pkg_teste.empresa() FROM DUAL").AsFloat(), c.company);
      EXPECT_EQ(reader->Session().Company, c.company);
    }
  }
}

}  // namespace
}  // namespace kapro::db
