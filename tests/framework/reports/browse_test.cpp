/*
 * Runs the browse forms on a newly created database holding three entities, and checks sorting,
 * filtering, button states, printing and the refresh of one row. The fixture's query is shared:
 * forms and OrdenaPorColuna rewrite its SQL text, and Names() reads the rows back to show the
 * effect. Where a click opens a modal window, a ModalRunner handler is registered before the click
 * and works on that window while the click is still waiting.
 */
#include <gtest/gtest.h>

#include "database/loader.h"
#include "framework/forms/C_FiltroGlobal2.h"
#include "framework/reports/C_EntryGrid.h"
#include "framework/reports/U_Preview.h"
#include "platform/data/update_sql.h"
#include "platform/db/connection.h"
#include "platform/ui/modal.h"
#include "tests/database/create_test_database.h"
#include "tests/framework/reports/qt_app.h"
#include "tests/platform/db/db_fixture.h"

namespace kapro {
namespace {

class BrowseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureQtApp();
    database_ = std::make_unique<db::testing::TestDatabase>("kapro-browse-" +
                                                            db::testing::CurrentTestName());
    const std::string target = database_->Params().Database;
    database::testing::CreateTestDatabase(target);
    db::ConnectParams params;
    params.Database = target;
    conn = database::OpenDatabase(params);
    // By id the names run Bravo, Alfa, Charlie, which is neither ascending nor descending, so an
    // unsorted result cannot pass for a sorted one.
    for (auto [id, nome] : {std::pair{1, "Bravo"}, std::pair{2, "Alfa"}, std::pair{3, "Charlie"}})
      conn->ExecSQL("INSERT INTO KAPRO_VEN.ENTIDADE (ID_ENTIDADE, NOME) VALUES (:1, :2)",
                    {Variant(id), Variant(nome)});
    query = std::make_unique<data::Query>(conn.get());
    query->SQL.SetText("SELECT ID_ENTIDADE, NOME FROM KAPRO_VEN.ENTIDADE");
    source.SetDataSet(query.get());
  }
  // Released from user to used: the query works on the connection, and the connection on the
  // database.
  void TearDown() override {
    query.reset();
    conn.reset();
    database_.reset();
  }

  // Walks the whole result in its present order and leaves the cursor at the end, so a test that
  // needs a certain row must position the query again.
  std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (query->First(); !query->Eof(); query->Next())
      names.push_back(query->FieldByName("NOME").AsString());
    return names;
  }

  std::unique_ptr<db::testing::TestDatabase> database_;
  std::unique_ptr<db::Connection> conn;
  std::unique_ptr<data::Query> query;
  data::DataSource source;
};

TEST_F(BrowseTest, TitleClicksToggleTheDirectionAndWrapTheQueryOnce) {
  auto* form = ui::CreateForm<TF_EntryGrid2>();
  form->MainTable = query.get();
  ui::DBGrid grid("DBGrid1", nullptr);
  grid.SetDataSource(&source);
  grid.SetColumns({ui::GridColumn::Of("cId", "ID_ENTIDADE"), ui::GridColumn::Of("cNome", "NOME")});
  form->FormShow();
  // FormShow has stored the statement as it was before any sorting; the text list ends its line
  // with a line break.
  EXPECT_EQ(form->SQL_INICIAL_Filtro, "SELECT ID_ENTIDADE, NOME FROM KAPRO_VEN.ENTIDADE\n");

  const std::vector<std::vector<std::string>> expected = {
      {"Alfa", "Bravo", "Charlie"}, {"Charlie", "Bravo", "Alfa"}, {"Alfa", "Bravo", "Charlie"}};
  for (const auto& order : expected) {
    // Column 1 is cNome. The three clicks on it give ascending, descending and ascending again.
    form->OnCliqueTitulo(grid, 1);
    EXPECT_EQ(Names(), order);
  }
  const std::string sql = query->SQL.Text();
  EXPECT_EQ(sql.find("SELECT * FROM ("), 0u);
  // Searching from position 1 skips the wrapper at the start, so a second hit would mean that each
  // click wrapped the statement once more.
  EXPECT_EQ(sql.find("SELECT * FROM (", 1), std::string::npos) << sql;
  EXPECT_NE(sql.find("ORDER BY \"NOME\" ASC /* ORDER ASC */"), std::string::npos) << sql;
  EXPECT_EQ(form->ULTIMO_ORDER_BY_Filtro, "\"NOME\"");
  // A quote inside the name is doubled, or it would end the quoted identifier early.
  EXPECT_EQ(CampoEntreAspas("A\"B"), "\"A\"\"B\"");
  delete form;
}

TEST_F(BrowseTest, CommandsFollowRestrictionsAndRows) {
  struct Case {
    bool noInsert, noDelete, rows;
    bool novo, altera, exclui;
  };
  // The cases with rows have to come first, because the DELETE below empties the table for the
  // rest of the test. Without rows, changing, printing and deleting are off, and a new entry
  // depends on NoInsert alone.
  for (const Case& c :
       {Case{false, false, true, true, true, true}, Case{false, true, true, true, true, false},
        Case{true, false, false, false, false, false},
        Case{false, false, false, true, false, false}}) {
    conn->Session().NoInsert = c.noInsert;
    conn->Session().NoDelete = c.noDelete;
    if (!c.rows) conn->ExecSQL("DELETE FROM KAPRO_VEN.ENTIDADE");
    auto* form = ui::CreateForm<TF_EntryGrid5>();
    form->SetMainTable(query.get());
    form->FormShow();
    EXPECT_EQ(form->B_Novo->isEnabled(), c.novo);
    EXPECT_EQ(form->B_Altera->isEnabled(), c.altera);
    EXPECT_EQ(form->B_Print->isEnabled(), c.altera);
    EXPECT_EQ(form->B_Exclui->isEnabled(), c.exclui);
    EXPECT_EQ(form->Exclui1->isEnabled(), c.exclui);
    delete form;
    // Rows still held by the open query could hide the DELETE from the next case.
    query->Close();
  }
}

TEST_F(BrowseTest, PrintShowsTheListingOfTheGridInThePreview) {
  auto* form = ui::CreateForm<TF_EntryGrid5>();
  form->SetCaption("Entidades");
  form->SetMainTable(query.get());
  ui::DBGrid grid("DBGrid1", nullptr);
  grid.SetDataSource(&source);
  form->Grid = &grid;
  form->FormShow();
  std::string title, status;
  ui::ModalRunner runner;
  // The click on B_Print returns once the preview is closed, so the status has to be copied inside
  // the handler. An ASSERT there leaves the lambda, not the test.
  runner.Then([&](QWidget* window) {
    auto* preview = dynamic_cast<TF_Preview*>(window);
    ASSERT_NE(preview, nullptr);
    status = preview->L_Status->text().toStdString();
    preview->Close();
  });
  form->B_Print->Click();
  EXPECT_TRUE(runner.Done());
  EXPECT_EQ(status, "Página 1 de 1");
  delete form;
}

}  // namespace
}  // namespace kapro

namespace kapro {
namespace {

TEST_F(BrowseTest, RefreshingOneRowReadsItAgainAndWritesNothing) {
  data::UpdateSQL update;
  update.ModifySQL.SetText(
      "UPDATE KAPRO_VEN.ENTIDADE SET NOME = :NOME WHERE ID_ENTIDADE = :OLD_ID_ENTIDADE");
  query->SetCachedUpdates(true);
  query->SetUpdateObject(&update);
  auto* form = ui::CreateForm<TF_EntryGrid2>();
  form->MainTable = query.get();
  form->FormShow();
  // AtualizaValueFields refreshes the current row, so the cursor must be on entity 2 before it is
  // changed through the connection.
  ASSERT_TRUE(query->Locate("ID_ENTIDADE", {Variant(2)}));
  conn->ExecSQL(
      "UPDATE KAPRO_VEN.ENTIDADE SET NOME = 'Alfa Novo', ATIVA = 0 WHERE ID_ENTIDADE = 2");
  form->AtualizaValueFields("ID_ENTIDADE");
  EXPECT_EQ(query->FieldByName("NOME").AsString(), "Alfa Novo");
  // With cached updates on, refreshed values that counted as an edit would later be written back
  // to the database.
  EXPECT_FALSE(query->UpdatesPending());
  EXPECT_EQ(update.ModifySQL.Text().rfind("UPDATE KAPRO_VEN.ENTIDADE", 0), 0u);

  conn->ExecSQL("DELETE FROM KAPRO_VEN.ENTIDADE WHERE ID_ENTIDADE = 2");
  form->AtualizaValueFields("ID_ENTIDADE");
  // When the row no longer exists, the refresh keeps the old values and does not mark the row as
  // changed.
  EXPECT_EQ(query->FieldByName("NOME").AsString(), "Alfa Novo");
  EXPECT_EQ(query->GetUpdateStatus(), data::UpdateStatus::Unmodified);
  delete form;
}

}  // namespace
}  // namespace kapro

namespace kapro {
namespace {

TEST_F(BrowseTest, HiddenFilterAddsTheExtraConditionOnTopOfTheInitialSql) {
  auto* form = ui::CreateForm<TF_EntryGrid2>();
  form->MainTable = query.get();
  form->FormShow();
  form->AplicaFiltro("ID_ENTIDADE > 1");
  EXPECT_EQ(Names(), (std::vector<std::string>{"Alfa", "Charlie"}));
  EXPECT_EQ(form->ULTIMA_CONDICAO_EXTRA, "ID_ENTIDADE > 1");
  // The filter changes the query's text but not the stored initial statement, which still has no
  // condition.
  EXPECT_EQ(form->GetSQLPrincipal(), "SELECT ID_ENTIDADE, NOME FROM KAPRO_VEN.ENTIDADE\n");
  const std::string filtered = query->SQL.Text();
  form->AplicaFiltro("id_entidade > 1");  // the same statement but for letter case
  EXPECT_EQ(query->SQL.Text(), filtered);
  // As the statements are equal apart from letter case, the second call changes nothing and the
  // condition keeps its first spelling.
  EXPECT_EQ(form->ULTIMA_CONDICAO_EXTRA, "ID_ENTIDADE > 1");
  delete form;
}

TEST_F(BrowseTest, CriteriaFilterKeepsTheConfirmedCriteriaForTheNextDialog) {
  auto* form = ui::CreateForm<TF_EntryGrid5>();
  form->SetMainTable(query.get());
  form->FormShow();
  // Opens the criteria dialog, lets `check` see what it was preloaded with, replaces that by one
  // line on NOME, and confirms or cancels. `check` has to run before EmptyDataSet. Alfa is entered
  // when confirming and Bravo when cancelling, so the stored value tells which run was kept.
  auto run = [&](bool confirm, const std::function<void(data::MemTable&)>& check) {
    ui::ModalRunner runner;
    runner.Then([&](QWidget* window) {
      auto* dialog = dynamic_cast<TF_FiltroGlobal2*>(window);
      ASSERT_NE(dialog, nullptr);
      check(dialog->Q_Criterio);
      dialog->Q_Criterio.EmptyDataSet();
      dialog->DBNavigator1Insert->Click();
      dialog->Q_Criterio.FieldByName("CAMPO").SetAsString("NOME");
      dialog->Q_Criterio.FieldByName("VALOR1").SetAsString(confirm ? "Alfa" : "Bravo");
      dialog->Q_Criterio.Post();
      (confirm ? dialog->B_OK : dialog->B_Cancela)->Click();
    });
    form->B_Filtro->Click();
    EXPECT_TRUE(runner.Done());
  };
  run(true, [](data::MemTable&) {});
  EXPECT_EQ(Names(), std::vector<std::string>{"Alfa"});
  run(false, [](data::MemTable& criteria) {
    ASSERT_EQ(criteria.RecordCount(), 1);
    criteria.First();
    EXPECT_EQ(criteria.FieldByName("VALOR1").AsString(), "Alfa");
  });
  ASSERT_EQ(form->Q_Criterio_Filtro2.RecordCount(), 1);
  form->Q_Criterio_Filtro2.First();
  EXPECT_EQ(form->Q_Criterio_Filtro2.FieldByName("VALOR1").AsString(), "Alfa")
      << "a cancelled dialog keeps the criteria";
  delete form;
}

}  // namespace
}  // namespace kapro

namespace kapro {
namespace {

TEST_F(BrowseTest, LineOrderingAddsTheWhereMarkerOnlyWhenTheTextLacksIt) {
  query->SQL.SetText("SELECT ID_ENTIDADE, NOME FROM KAPRO_VEN.ENTIDADE\n/* Clausula WHERE */");
  // The second call must replace the first one's clause: the expected text holds one ORDER BY, not
  // two.
  for (int click = 0; click < 2; ++click) OrdenaPorColuna(*query, "NOME", true);
  EXPECT_EQ(query->SQL.Text(),
            "SELECT ID_ENTIDADE, NOME FROM KAPRO_VEN.ENTIDADE\n/* Clausula WHERE */\n/* Clausula "
            "ORDER BY */\nORDER BY \"NOME\"\n");
  EXPECT_EQ(Names(), (std::vector<std::string>{"Alfa", "Bravo", "Charlie"}));

  query->SQL.SetText("SELECT ID_ENTIDADE, NOME FROM KAPRO_VEN.ENTIDADE WHERE 1 = 1");
  OrdenaPorColuna(*query, "ID_ENTIDADE", false);
  // The missing WHERE marker is added after the existing condition and before the ORDER BY marker.
  EXPECT_EQ(query->SQL.Text(),
            "SELECT ID_ENTIDADE, NOME FROM KAPRO_VEN.ENTIDADE WHERE 1 = 1\n/* Clausula WHERE "
            "*/\n/* Clausula ORDER BY */\nORDER BY \"ID_ENTIDADE\"\n");
}

}  // namespace
}  // namespace kapro
