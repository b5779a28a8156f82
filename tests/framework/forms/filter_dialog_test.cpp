#include <gtest/gtest.h>

#include <memory>

#include "framework/forms/C_FiltroGlobal2.h"
#include "platform/ui/modal.h"
#include "platform/ui/recording_dialogs.h"
#include "tests/framework/forms/qt_app.h"
#include "tests/framework/forms/test_db.h"

namespace kapro {
namespace {

class FilterDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureQtApp();
    query.SQL.Assign(original);
    query.Open();
    dialog.reset(ui::CreateForm<TF_FiltroGlobal2>());
  }
  TestDb db;
  data::Query query{db.conn.get()};
  const std::vector<std::string> original = {"SELECT CODIGO, NOME, UF FROM KAPRO.CLIENTE_TESTE",
                                             "/* Clausula WHERE */", "/* Clausula ORDER BY */",
                                             "ORDER BY CODIGO"};
  std::unique_ptr<TF_FiltroGlobal2> dialog;
  ui::RecordingDialogs dialogs;
  ui::ScopedDialogs scoped{dialogs};

  struct Criterio {
    const char* conector;
    const char* campo;
    const char* operador;
    const char* valor1;
    const char* valor2;
  };
  // Replaces the criteria rows and confirms (or cancels) the dialog.
  void Run(const std::vector<Criterio>& criterios, bool confirm = true) {
    ui::ModalRunner runner;
    runner.Then([&](QWidget*) {
      dialog->Q_Criterio.EmptyDataSet();
      for (const Criterio& c : criterios) {
        dialog->DBNavigator1Insert->Click();
        data::MemTable& q = dialog->Q_Criterio;
        EXPECT_EQ(q.FieldByName("OPERADOR").AsString(), "IGUAL");
        EXPECT_EQ(q.FieldByName("CAMPO").AsString(), "CODIGO");
        q.FieldByName("CONECTOR").SetAsString(c.conector);
        q.FieldByName("CAMPO").SetAsString(c.campo);
        q.FieldByName("OPERADOR").SetAsString(c.operador);
        q.FieldByName("VALOR1").SetAsString(c.valor1);
        q.FieldByName("VALOR2").SetAsString(c.valor2);
        q.Post();
      }
      (confirm ? dialog->B_OK : dialog->B_Cancela)->Click();
    });
    dialog->Filtro(query);
  }
};

TEST_F(FilterDialog, CriteriaAreBoundAndTheCycleRestoresTheQuery) {
  Run({{"E", "NOME", "CONTENDO", "O'Neil", ""}}, false);
  EXPECT_FALSE(dialog->OK);
  EXPECT_EQ(query.SQL.Lines(), original);

  Run({{"E", "NOME", "CONTENDO", "O'Neil", ""}});
  EXPECT_TRUE(dialog->OK);
  EXPECT_EQ(query.RecordCount(), 1);
  EXPECT_EQ(query.FieldByName("CODIGO").AsInteger(), 4);

  Run({{"E", "CODIGO", "DENTRO", "1, 2, 3", ""}, {"OU", "UF", "NULO", "", ""}});
  EXPECT_EQ(query.RecordCount(), 3);
  EXPECT_EQ(query.SQL.Lines().back(), "ORDER BY CODIGO");

  Run({{"E", "CODIGO", "ENTRE", "2", "4"}, {"E", "NOME", "INICIADO", "Beta", ""}});
  EXPECT_EQ(query.RecordCount(), 1);

  // A value that does not convert: refused, the query stays as it was.
  const std::vector<std::string> before = query.SQL.Lines();
  Run({{"E", "CODIGO", "MAIOR", "dois", ""}});
  EXPECT_FALSE(dialog->OK);
  EXPECT_EQ(query.SQL.Lines(), before);
  ASSERT_EQ(dialogs.Messages().size(), 1u);
  EXPECT_EQ(dialogs.Messages()[0].text, "Erro no Critério de Seleção!");

  Run({});
  EXPECT_EQ(query.SQL.Lines(), original);
  EXPECT_EQ(query.RecordCount(), 5);
  EXPECT_EQ(db.Count(), 5);
}

}  // namespace
}  // namespace kapro
