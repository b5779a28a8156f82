/*
 * Checks what the loader's scripts produce: the schema's tables and sequences, the demo rows, the
 * logon and role rules, and the refusals when a database can't be created or opened. Each
 * LoaderTest case starts on a demo database of its own, which the fixture's SetUp copies from a
 * model, so rows one case writes do not reach the next. Open() without arguments passes no user;
 * the cases about rights log on as the demo user and then issue SET ROLE. The two server cases
 * skip themselves on the embedded back end.
 */
#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <memory>

#include "core/Rotinas.h"
#include "platform/db/sql_lexer.h"
#include "tests/database/database_fixture.h"

namespace kapro::database {
namespace {

using LoaderTest = testing::DatabaseTest;

// The object a DDL statement creates: (kind, name) from "CREATE [GLOBAL TEMPORARY] TABLE|SEQUENCE
// name".
std::pair<std::string, std::string> Created(const std::string& statement) {
  std::vector<std::string> words;
  for (const db::Token& t : db::Tokenize(statement))
    if (t.Kind == db::TokenKind::Ident || (t.Kind == db::TokenKind::Symbol && t.Text == "."))
      words.emplace_back(db::UpperAscii(t.Text));
  std::string kind, name;
  // Word 0 is the verb, so the search starts at 1. Writing the bound as k + 1 < size() leaves a
  // word for the name and also holds for an empty list, where size() - 1 would wrap around. A
  // statement with neither keyword returns two empty strings, which the caller passes over.
  for (size_t k = 1; k + 1 < words.size() && kind.empty(); ++k)
    if (words[k] == "TABLE" || words[k] == "SEQUENCE") {
      kind = words[k];
      // Takes the first word, then goes on only across a dot: from TABLE KAPRO . CONFIG_KAPRO ID
      // the name grows to "KAPRO", "KAPRO.", "KAPRO.CONFIG_KAPRO" and stops at ID, since the
      // parenthesis between them was dropped above.
      for (size_t j = k + 1;
           j < words.size() && (name.empty() || words[j] == "." || name.back() == '.'); ++j)
        name += words[j];
    }
  return {kind, name};
}

TEST_F(LoaderTest, CreatesEveryTableAndSequenceOfTheDdlFiles) {
  auto conn = Open();
  int tables = 0, sequences = 0;
  for (const Script& script : Scripts()) {
    if (!script.Path.starts_with("schema/")) continue;
    for (const std::string& statement : db::SplitStatements(script.Text)) {
      const auto [kind, name] = Created(statement);
      if (kind == "TABLE") {
        // Counting the rows is enough to prove that the table exists under its qualified name; an
        // empty one passes.
        EXPECT_NO_THROW(conn->SelectValue("SELECT COUNT(*) FROM " + name)) << script.Path;
        ++tables;
      } else if (kind == "SEQUENCE") {
        EXPECT_GE(conn->SelectValue("SELECT " + name + ".NEXTVAL FROM DUAL").AsInteger(), 1)
            << script.Path;
        ++sequences;
      }
    }
  }
  // Without these minimums the test would pass with nothing checked if the path prefix or Created
  // stopped matching the scripts.
  EXPECT_GE(tables, 12);
  EXPECT_GE(sequences, 1);
}

// Company 1, its branches 97, 93 and 94, which monitor trips, and 72 and 76, on the native
// manager.
TEST_F(LoaderTest, DemoDataHasItsCompaniesUserAndConfigurationRow) {
  auto conn = Open("demo", testing::kDemoPassword);
  conn->ExecSQL(std::string("SET ROLE KAPRO_USER IDENTIFIED BY ") + testing::kRolePassword);
  EXPECT_EQ(conn->Session().User, "DEMO");
  EXPECT_EQ(conn->SelectValue("SELECT USER FROM DUAL").AsString(), "DEMO");
  // Company 1 and its five branches make the 6.
  EXPECT_EQ(conn->SelectValue("SELECT COUNT(*) FROM KAPRO_FIS.EMPRESA").AsInteger(), 6);
  EXPECT_EQ(conn->SelectValue("SELECT COUNT(*) FROM KAPRO.CONFIG_KAPRO").AsInteger(), 1);
  EXPECT_EQ(
      conn->SelectValue("SELECT NOME FROM KAPRO_RH.FUNCIONARIO WHERE USERNAME = USER").AsString(),
      "USUARIO DEMONSTRACAO");
}

// The chain's head office 3904 can be billed (a CNPJ of right check digits, 61777888000168 by
// hand, and its entity's city), and an inbound invoice of SP closed (SP's tax authority 35).
TEST_F(LoaderTest, DemoChainCustomerAndSaoPauloHoldWhatBillingAndClosingNeed) {
  auto conn = Open("demo", testing::kDemoPassword);
  conn->ExecSQL(std::string("SET ROLE KAPRO_USER IDENTIFIED BY ") + testing::kRolePassword);
  // The three values are joined so that one comparison covers them: the customer's CNPJ and its
  // entity's must be the same.
  EXPECT_EQ(conn->SelectValue("SELECT C.CGC || '/' || E.CPF_CNPJ || '/' || E.CIDADE FROM "
                              "KAPRO_FIN.CLIENTE C JOIN KAPRO_VEN.ENTIDADE E ON E.ID_ENTIDADE = "
                              "C.ID_ENTIDADE WHERE C.CODIGO_CLIENTE = 3904")
                .AsString(),
            "61777888000168/61777888000168/CAMPINAS");
  // By the CNPJ rule, the first twelve digits weighted 5,4,3,2,9,8,7,6,5,4,3,2 sum to 302,
  // remainder 5 by 11, so 11 - 5 = 6; with that 6 appended and the weights starting at 6, the sum
  // is 311, remainder 3, giving 8.
  EXPECT_TRUE(ValidaCNPJ("61777888000168"));
  EXPECT_EQ(conn->SelectValue("SELECT CODIGO_ORGAO_SEFAZ FROM KAPRO_MAT.ESTADO WHERE UF = 'SP'")
                .AsInteger(),
            35);
}

TEST_F(LoaderTest, RefusesAnExistingFileAndAWrongPassword) {
  // SetUp has already made the database at this path.
  EXPECT_THROW(CreateDatabase(path), EDatabaseError);
  // A try block rather than EXPECT_THROW, because the error's code is checked too; ADD_FAILURE
  // reports a logon that went through.
  try {
    Open("demo", "wrong");
    ADD_FAILURE();
  } catch (const EDatabaseError& e) {
    EXPECT_EQ(e.Code(), -1017);
  }
  EXPECT_THROW(Open("nobody", testing::kDemoPassword), EDatabaseError);
}

TEST_F(LoaderTest, OpeningAMissingFileFailsWithoutCreatingIt) {
  db::ConnectParams params;
  params.Database = path + ".missing";
  EXPECT_THROW(OpenDatabase(params), EDatabaseError);
  // SQLite's default open creates a missing file, so the exception alone would not show that none
  // was left behind.
  EXPECT_FALSE(std::filesystem::exists(params.Database));
}

TEST_F(LoaderTest, RoleCheckAcceptsTheRightPasswordOnly) {
  auto conn = Open();
  EXPECT_NO_THROW(
      conn->ExecSQL(std::string("SET ROLE KAPRO_USER IDENTIFIED BY ") + testing::kRolePassword));
  // One letter short of the right password, so a comparison by prefix would be caught.
  EXPECT_THROW(conn->ExecSQL("SET ROLE KAPRO_USER IDENTIFIED BY ROLE4TEST"), EDatabaseError);
  // The password is right here, so only the role's name can cause the refusal.
  EXPECT_THROW(
      conn->ExecSQL(std::string("SET ROLE OTHER_ROLE IDENTIFIED BY ") + testing::kRolePassword),
      EDatabaseError);
}

// On a server the tables are the application role's alone: a user's own logon reads and
// writes none of them until SET ROLE with the role's password; a wrong password leaves the
// session as it was.
TEST_F(LoaderTest, OnAServerAUserReachesTheTablesOnlyThroughTheRole) {
  if (!db::testing::OnServer()) GTEST_SKIP() << "the embedded back end has no rights per table";
  auto conn = Open("demo", testing::kDemoPassword);
  const char* count = "SELECT COUNT(*) FROM KAPRO.CONFIG_KAPRO";
  EXPECT_THROW(conn->ExecSQL("DELETE FROM KAPRO.CONFIG_KAPRO"), EDatabaseError);
  EXPECT_THROW(conn->SelectValue(count), EDatabaseError);
  EXPECT_THROW(conn->ExecSQL("SET ROLE KAPRO_USER IDENTIFIED BY ROLE4TEST"), EDatabaseError);
  // Asked again after the failed SET ROLE, to show that the attempt granted nothing.
  EXPECT_THROW(conn->SelectValue(count), EDatabaseError);
  conn->ExecSQL(std::string("SET ROLE KAPRO_USER IDENTIFIED BY ") + testing::kRolePassword);
  // The one row also shows that the refused DELETE above removed nothing.
  EXPECT_EQ(conn->SelectValue(count).AsInteger(), 1);
  EXPECT_EQ(conn->Session().UserId, 1);  // the id KAPRO.DB_USER gives the demo user
  EXPECT_EQ(conn->SelectValue("SELECT USER FROM DUAL").AsString(), "DEMO");
}

// The server keeps the promise by itself: the user's own logon, with any client, can neither
// take the application role without its password nor write a table of the system; the role
// logs on with its password alone.
TEST_F(LoaderTest, OnAServerAUsersOwnLogonHoldsNoRights) {
  if (!db::testing::OnServer()) GTEST_SKIP() << "the embedded back end has no rights per table";
  // Goes straight to libpq, past db::Connection and its own checks. The final 1 lets dbname hold a
  // whole connection text, as path does; user and password come after it in the arrays, so they
  // override any that text carries. A failed logon still returns a connection object, so callers
  // must look at PQstatus.
  const auto logon = [&](const char* user, const char* password) {
    const char* keys[] = {"dbname", "user", "password", nullptr};
    const char* values[] = {path.c_str(), user, password, nullptr};
    return std::unique_ptr<PGconn, decltype(&PQfinish)>(PQconnectdbParams(keys, values, 1),
                                                        PQfinish);
  };
  const auto runs = [](PGconn* pg, const char* sql) {
    PGresult* res = PQexec(pg, sql);
    const bool ok =
        PQresultStatus(res) == PGRES_COMMAND_OK || PQresultStatus(res) == PGRES_TUPLES_OK;
    PQclear(res);
    return ok;
  };
  auto demo = logon("demo", testing::kDemoPassword);
  ASSERT_EQ(PQstatus(demo.get()), CONNECTION_OK) << PQerrorMessage(demo.get());
  // The application role of this database on the server.
  PGresult* named = PQexec(demo.get(), "SHOW kapro.app_role");
  ASSERT_EQ(PQresultStatus(named), PGRES_TUPLES_OK);
  // Copied into a string before PQclear, which frees the memory PQgetvalue points to.
  const std::string app = PQgetvalue(named, 0, 0);
  PQclear(named);
  ASSERT_FALSE(app.empty());
  // The plain literals are wrapped in std::string so that every element of the list has one type,
  // without which the loop would not compile. Each statement runs outside a transaction block, so
  // one refusal does not make the following ones fail.
  for (const std::string& sql :
       {"SET ROLE " + app, "SET SESSION AUTHORIZATION " + app,
        std::string("UPDATE kapro.config_kapro SET moeda_nacional = moeda_nacional"),
        std::string("DELETE FROM kapro.config_kapro"),
        std::string("SELECT COUNT(*) FROM kapro.config_kapro"),
        std::string("INSERT INTO kapro.db_role (role_name, password_hash) VALUES ('X', 'Y')"),
        "GRANT " + app + " TO demo", "ALTER ROLE " + app + " PASSWORD 'x'"})
    EXPECT_FALSE(runs(demo.get(), sql.c_str())) << sql;
  EXPECT_NE(PQstatus(logon(app.c_str(), "ROLE4TEST").get()), CONNECTION_OK);
  auto role = logon(app.c_str(), testing::kRolePassword);
  ASSERT_EQ(PQstatus(role.get()), CONNECTION_OK) << PQerrorMessage(role.get());
  // The same UPDATE the demo user was refused; setting the column to itself leaves the data
  // unchanged.
  EXPECT_TRUE(runs(role.get(), "UPDATE kapro.config_kapro SET moeda_nacional = moeda_nacional"));
}

TEST_F(LoaderTest, ScratchTablesArePrivateToEachConnection) {
  auto first = Open();
  auto second = Open();
  first->ExecSQL("INSERT INTO KAPRO.CLAUSULA_IN (CHAVE, NUMERO) VALUES (0, 5)");
  first->ExecSQL(
      "INSERT INTO KAPRO.KAPRO_SESSION (NAME, C_VALUE, N_VALUE) VALUES ('*BDE*USER NAME', 'X', 1)");
  // The first connection must see its own row, or the zeros below would prove nothing.
  EXPECT_EQ(first->SelectValue("SELECT COUNT(*) FROM KAPRO.CLAUSULA_IN").AsInteger(), 1);
  EXPECT_EQ(second->SelectValue("SELECT COUNT(*) FROM KAPRO.CLAUSULA_IN").AsInteger(), 0);
  EXPECT_EQ(second->SelectValue("SELECT COUNT(*) FROM KAPRO.KAPRO_SESSION").AsInteger(), 0);
  // ExecSQL returns the number of rows affected, here the single row inserted with CHAVE 0.
  EXPECT_EQ(first->ExecSQL("DELETE KAPRO.CLAUSULA_IN WHERE CHAVE = :Chave", {Variant(0)}), 1);
}

// Needs no fixture, as no database is to exist: the test doesn't create the folder in the path, so
// the file can't be opened there.
TEST(Loader, AFailedCreationLeavesNoFile) {
  const std::string path = ::testing::TempDir() + "kapro_bad_dir/x.db";
  EXPECT_THROW(CreateDatabase(path), EDatabaseError);
  EXPECT_FALSE(std::filesystem::exists(path));
}

}  // namespace
}  // namespace kapro::database
