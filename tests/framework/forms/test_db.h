/*
 * Builds a fresh database for each instance, fills a table with five fixed customers and offers an
 * open connection to it, so tests can change data without touching each other. A second type opens
 * a query over that table, set up to hold changes back and write them through its own SQL
 * statements.
 */
#pragma once
// A database of the system in a temporary file (with KAPRO_TEST_ON_SERVER=1 a database of its own
// on the server), with a small customer table for the forms.
#include <memory>
#include <string>

#include "database/loader.h"
#include "platform/data/query.h"
#include "platform/data/update_sql.h"
#include "platform/db/connection.h"
#include "tests/database/create_test_database.h"
#include "tests/platform/db/db_fixture.h"

struct TestDb {
  std::unique_ptr<kapro::db::testing::TestDatabase> database;
  std::unique_ptr<kapro::db::Connection> conn;

  TestDb() {
    // The counter gives every instance in the process its own name, forms_test_0, then
    // forms_test_1, so two can exist side by side.
    static int counter = 0;
    database = std::make_unique<kapro::db::testing::TestDatabase>("forms_test_" +
                                                                  std::to_string(counter++));
    const std::string target = database->Params().Database;
    kapro::database::testing::CreateTestDatabase(target);
    kapro::db::ConnectParams params;
    params.Database = target;
    conn = kapro::database::OpenDatabase(params);
    conn->ExecSQL(
        "CREATE TABLE KAPRO.CLIENTE_TESTE (CODIGO INTEGER PRIMARY KEY, NOME VARCHAR(40) NOT NULL,"
        " UF VARCHAR(2))");
    // The names are picked for searches: two differ from each other in the case of "abc", one has
    // an apostrophe and one a percent sign. Tests rely on these codes, on the states and on the
    // total of five.
    const char* rows[][3] = {{"1", "Alfa Carnes", "SP"},
                             {"2", "ABC Frigorifico", "RS"},
                             {"3", "abc alimentos", "SP"},
                             {"4", "Beta O'Neil", "MG"},
                             {"5", "Gama 50% Off", "RS"}};
    for (auto& r : rows) {
      conn->ExecSQL("INSERT INTO KAPRO.CLIENTE_TESTE VALUES (:C, :N, :U)",
                    {kapro::Variant(std::stoll(r[0])), kapro::Variant(r[1]), kapro::Variant(r[2])});
    }
  }
  // The connection has to close before the database under it goes; the explicit resets keep that
  // order even if the members are rearranged.
  ~TestDb() {
    conn.reset();
    database.reset();
  }

  // The condition is pasted into the statement as it stands, so it must be valid SQL; the default
  // counts every row.
  long long Count(const std::string& where = "1 = 1") {
    kapro::data::Query q(conn.get());
    q.SQL.SetText("SELECT COUNT(*) N FROM KAPRO.CLIENTE_TESTE WHERE " + where);
    q.Open();
    return q.FieldByName("N").AsInteger();
  }
};

// The customers as a browse form holds them: cached updates written by an update object.
struct Clientes {
  kapro::data::Query query;
  kapro::data::UpdateSQL update;
  explicit Clientes(kapro::db::Connection* conn) : query(conn) {
    query.SQL.SetText("SELECT CODIGO, NOME, UF FROM KAPRO.CLIENTE_TESTE ORDER BY CODIGO");
    update.InsertSQL.SetText(
        "INSERT INTO KAPRO.CLIENTE_TESTE (CODIGO, NOME, UF) VALUES (:CODIGO, :NOME, :UF)");
    // The row is found by its old key, and CODIGO is not in the SET list, so an edited code is not
    // written.
    update.ModifySQL.SetText(
        "UPDATE KAPRO.CLIENTE_TESTE SET NOME = :NOME, UF = :UF WHERE CODIGO = :OLD_CODIGO");
    update.DeleteSQL.SetText("DELETE FROM KAPRO.CLIENTE_TESTE WHERE CODIGO = :OLD_CODIGO");
    query.SetCachedUpdates(true);
    query.SetUpdateObject(&update);
    query.Open();
  }
};
