// Two desks on one database: a broken unique key is named the same on both back ends, and on
// the embedded one every way of writing waits for another desk's write lock.
#include <gtest/gtest.h>

#include <future>
#include <thread>

#include "tests/platform/db/db_fixture.h"

namespace kapro::db {
namespace {

class UniqueKeys : public ::testing::Test {
 protected:
  testing::TestDatabase db{testing::CurrentTestName()};
  std::unique_ptr<Connection> conn = db.Open();
  void SetUp() override {
    conn->ExecSQL(
        "CREATE TABLE KAPRO_FIN.DOC (ID NUMBER(10) PRIMARY KEY, EMPRESA NUMBER(6), "
        "NUMERO NUMBER(10), CHAVE VARCHAR2(44))");
    conn->ExecSQL("CREATE UNIQUE INDEX KAPRO_FIN.UX_DOC_NUMERO ON KAPRO_FIN.DOC (EMPRESA, NUMERO)");
    conn->ExecSQL(
        "CREATE UNIQUE INDEX KAPRO_FIN.UX_DOC_CHAVE ON KAPRO_FIN.DOC (EMPRESA, CHAVE) "
        "WHERE CHAVE IS NOT NULL");
    conn->ExecSQL("INSERT INTO KAPRO_FIN.DOC VALUES (1, 1, 10, 'K1')");
    conn->ExecSQL("INSERT INTO KAPRO_FIN.DOC VALUES (2, 1, 11, NULL)");
    conn->RegisterRoutine("KAPRO_FIN.GRAVA_DOC", {[](RoutineCall& call) {
                                                    call.Conn.ExecSQL(
                                                        "INSERT INTO KAPRO_FIN.DOC VALUES (:I, 1, "
                                                        ":N, NULL)",
                                                        {call.Arg(0), call.Arg(1)});
                                                    return Variant();
                                                  },
                                                  2,
                                                  2,
                                                  {}});
  }
};

TEST_F(UniqueKeys, ABrokenKeyIsNamedAsTheSchemaDeclaresItOnEveryPath) {
  struct Case {
    const char* sql;
    const char* key;
  };
  const Case cases[] = {
      {"INSERT INTO KAPRO_FIN.DOC VALUES (1, 2, 1, NULL)", "KAPRO_FIN.DOC_PKEY"},
      {"INSERT INTO KAPRO_FIN.DOC VALUES (3, 1, 10, NULL)", "KAPRO_FIN.UX_DOC_NUMERO"},
      {"INSERT INTO KAPRO_FIN.DOC VALUES (3, 1, 12, 'K1')", "KAPRO_FIN.UX_DOC_CHAVE"},
      {"UPDATE KAPRO_FIN.DOC SET NUMERO = 10 WHERE ID = 2", "KAPRO_FIN.UX_DOC_NUMERO"},
      // Through a routine called in a block.
      {"BEGIN KAPRO_FIN.GRAVA_DOC(3, 11); END;", "KAPRO_FIN.UX_DOC_NUMERO"},
  };
  for (const Case& c : cases) {
    try {
      conn->ExecSQL(c.sql);
      ADD_FAILURE() << c.sql;
    } catch (const EDatabaseError& e) {
      EXPECT_EQ(UniqueKey(e), c.key) << c.sql;
      EXPECT_EQ(e.Code(), kUniqueKeyCode) << c.sql;
      EXPECT_EQ(std::string(e.what()), UniqueKeyMessage(c.key));
    }
  }
  // Keys without a stored value repeat freely; another company's number is its own.
  conn->ExecSQL("INSERT INTO KAPRO_FIN.DOC VALUES (3, 1, 12, NULL)");
  conn->ExecSQL("INSERT INTO KAPRO_FIN.DOC VALUES (4, 2, 10, 'K1')");
  EXPECT_EQ(conn->SelectValue("SELECT COUNT(*) FROM KAPRO_FIN.DOC").AsInteger(), 4);
}

TEST_F(UniqueKeys, CallersGiveTheirTextToTheKeysTheyWrite) {
  auto raised = [&](const char* sql) -> std::string {
    try {
      try {
        conn->ExecSQL(sql);
      } catch (const EDatabaseError& e) {
        RaiseUniqueKey(e, {{"kapro_fin.ux_doc_numero", "Número já usado."},
                           {"KAPRO_FIN.UX_DOC_CHAVE", "Chave já importada."}});
      }
    } catch (const EDatabaseError& e) {
      return e.what();
    }
    return "nothing raised";
  };
  EXPECT_EQ(raised("INSERT INTO KAPRO_FIN.DOC VALUES (3, 1, 10, NULL)"), "Número já usado.");
  EXPECT_EQ(raised("INSERT INTO KAPRO_FIN.DOC VALUES (3, 1, 13, 'K1')"), "Chave já importada.");
  EXPECT_EQ(raised("INSERT INTO KAPRO_FIN.DOC VALUES (1, 1, 14, NULL)"),
            UniqueKeyMessage("KAPRO_FIN.DOC_PKEY"));
  const std::string other = raised("INSERT INTO KAPRO_FIN.NADA VALUES (1)");
  EXPECT_NE(other.find("Tabela não encontrada: KAPRO_FIN.NADA"), std::string::npos)
      << "other failures pass as they are: " << other;
}

// The embedded back end's write lock: the server waits for its row locks itself.
class WriteLock : public ::testing::Test {
 protected:
  testing::TestDatabase db{testing::CurrentTestName()};
  void SetUp() override {
    if (testing::OnServer()) GTEST_SKIP() << "SQLite only: its write lock and busy timeout";
    auto conn = db.Open();
    conn->ExecSQL("CREATE TABLE KAPRO_FIN.LANCE (ID NUMBER(10) PRIMARY KEY, ORIGEM VARCHAR2(10))");
  }
  // A desk with the routine that reads the table and then writes it, as a number draw does.
  std::unique_ptr<Connection> Desk(int busyMs) {
    ConnectParams params = db.Params();
    params.BusyTimeoutMs = busyMs;
    auto conn = Connection::Open(params);
    RoutineSpec grava{
        [](RoutineCall& call) {
          const Variant proximo =
              call.Conn.SelectValue("SELECT NVL(MAX(ID), 0) + 1 FROM KAPRO_FIN.LANCE");
          call.Conn.ExecSQL("INSERT INTO KAPRO_FIN.LANCE VALUES (:I, :O)", {proximo, call.Arg(0)});
          return proximo;
        },
        1,
        1,
        {}};
    grava.Writes = true;
    conn->RegisterRoutine("KAPRO_FIN.GRAVA_LANCE", grava);
    return conn;
  }
};

// Each way a statement reaches the routine, run outside a transaction while another desk holds
// the write lock and then commits.
const char* const kPaths[] = {"block", "call", "query", "attached block"};

void Write(Connection& desk, const std::string& path) {
  if (path == "block" || path == "attached block") {
    desk.ExecSQL("BEGIN KAPRO_FIN.GRAVA_LANCE('" + path + "'); END;");
  } else if (path == "call") {
    std::vector<Variant> args{Variant(path)};
    desk.CallRoutine("KAPRO_FIN.GRAVA_LANCE", args);
  } else {
    // The query reads the table before the routine writes.
    desk.SelectValue(
        "SELECT KAPRO_FIN.GRAVA_LANCE('query') FROM KAPRO_FIN.LANCE WHERE ID = "
        "(SELECT MIN(ID) FROM KAPRO_FIN.LANCE)");
  }
}

TEST_F(WriteLock, EveryPathOutsideATransactionWaitsForAnotherDesksWrite) {
  for (const std::string path : kPaths) {
    auto other = Desk(20000);
    auto desk = Desk(20000);
    std::unique_ptr<Connection> attached;
    if (path == "attached block") attached = Connection::Attach(desk->NativeHandle());
    // The desk has read the table, as a form does before it saves.
    desk->SelectValue("SELECT COUNT(*) FROM KAPRO_FIN.LANCE");
    std::promise<void> holding;
    std::thread writer([&] {
      other->StartTransaction();
      other->ExecSQL(
          "INSERT INTO KAPRO_FIN.LANCE VALUES (1000 + (SELECT COUNT(*) FROM "
          "KAPRO_FIN.LANCE), 'other')");
      holding.set_value();
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      other->Commit();
    });
    holding.get_future().wait();
    try {
      Write(attached ? *attached : *desk, path);
    } catch (const EDatabaseError& e) {
      ADD_FAILURE() << path << ": " << e.what();
    }
    writer.join();
    EXPECT_FALSE(desk->InTransaction()) << path;
    EXPECT_EQ(
        desk->SelectValue("SELECT COUNT(*) FROM KAPRO_FIN.LANCE WHERE ORIGEM = :O", {Variant(path)})
            .AsInteger(),
        1)
        << path;
  }
}

// A reader beside a desk that holds the write lock reads at once, on its own thread, what is
// committed and not the desk's open transaction, with the desk's session; an attached handle
// and a database in memory give none.
TEST_F(WriteLock, AReaderBesideTheWriterSeesWhatIsCommitted) {
  auto desk = Desk(20000);
  desk->ExecSQL("INSERT INTO KAPRO_FIN.LANCE VALUES (1, 'antes')");
  desk->Session().Company = 7;
  desk->StartTransaction();
  desk->ExecSQL("INSERT INTO KAPRO_FIN.LANCE VALUES (2, 'aberta')");
  const auto abre = desk->ReaderOpener();
  ASSERT_TRUE(abre);
  std::vector<std::string> lidos;
  double empresa = 0;
  std::thread leitor([&] {
    auto conn = abre();
    auto q = conn->Prepare("SELECT ORIGEM FROM KAPRO_FIN.LANCE ORDER BY ID");
    q->Execute();
    while (q->Next()) lidos.push_back(q->AsString(0));
    empresa = conn->Session().Company;
  });
  leitor.join();
  EXPECT_EQ(lidos, std::vector<std::string>{"antes"});
  EXPECT_EQ(empresa, 7);
  desk->Commit();
  EXPECT_FALSE(Connection::Attach(desk->NativeHandle())->ReaderOpener());
  ConnectParams memoria;
  memoria.Database = ":memory:";
  memoria.Create = true;
  EXPECT_FALSE(Connection::Open(memoria)->ReaderOpener());
}

TEST_F(WriteLock, ALockHeldPastTheTimeoutKeepsTheStatementOutOfTheUsersText) {
  auto other = Desk(20000);
  auto desk = Desk(100);
  other->StartTransaction();
  other->ExecSQL("INSERT INTO KAPRO_FIN.LANCE VALUES (1, 'other')");
  for (const std::string path : kPaths) {
    if (path == "attached block") continue;
    try {
      Write(*desk, path);
      ADD_FAILURE() << path;
    } catch (const EDatabaseError& e) {
      const std::string text = e.what();
      EXPECT_NE(text.find("Outra conexão ocupou o banco de dados"), std::string::npos) << text;
      // The statement is the error's, not the user's text.
      EXPECT_EQ(text.find("GRAVA_LANCE"), std::string::npos) << text;
      EXPECT_NE(e.Statement().find("GRAVA_LANCE"), std::string::npos) << e.Statement();
      EXPECT_EQ(text.find("database is locked"), std::string::npos) << text;
    }
    EXPECT_FALSE(desk->InTransaction()) << path;
  }
  other->Commit();
  Write(*desk, "block");
  EXPECT_EQ(desk->SelectValue("SELECT COUNT(*) FROM KAPRO_FIN.LANCE").AsInteger(), 2);
}

}  // namespace
}  // namespace kapro::db
