/*
 * Tests two filter dialogs against a test database. TF_FiltroGlobal2 turns rows of criteria into
 * conditions inside the SQL of the query it is given, and can put the original text back.
 * TF_FiltroGlobal leaves that to its caller: it returns a new statement wrapped around a base
 * SELECT, or an empty text when it refuses the criterion. The modal scripts are queued before
 * Filtro is called, because Filtro returns after the dialog is closed.
 */
#include <gtest/gtest.h>

#include <memory>

#include "framework/forms/C_FiltroGlobal.h"
#include "framework/forms/C_FiltroGlobal2.h"
#include "platform/ui/modal.h"
#include "platform/ui/recording_dialogs.h"
#include "tests/framework/forms/qt_app.h"
#include "tests/framework/forms/test_db.h"

namespace kapro {
namespace {

class FilterDialog : public ::testing::Test {
 protected:
  // The dialog is made here and not in a member initializer because a widget needs the Qt
  // application to exist first. The query gets its text and is opened before any filter is applied
  // to it.
  void SetUp() override {
    EnsureQtApp();
    query.SQL.Assign(original);
    query.Open();
    dialog.reset(ui::CreateForm<TF_FiltroGlobal2>());
  }
  TestDb db;
  data::Query query{db.conn.get()};
  // The text a filter must be able to return to, line by line. Its ORDER BY has to stay last
  // whatever conditions are added.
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
      // The dialog is reused from one run to the next, so rows left from the last run are removed
      // first; otherwise old criteria would join the new ones.
      dialog->Q_Criterio.EmptyDataSet();
      for (const Criterio& c : criterios) {
        dialog->DBNavigator1Insert->Click();
        data::MemTable& q = dialog->Q_Criterio;
        // A new row starts as CODIGO IGUAL. These defaults are checked before the row is
        // overwritten with the wanted criterion.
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
  // Cancel with a complete criterion typed must leave both the flag and the SQL as they were.
  Run({{"E", "NOME", "CONTENDO", "O'Neil", ""}}, false);
  EXPECT_FALSE(dialog->OK);
  EXPECT_EQ(query.SQL.Lines(), original);

  // The apostrophe is part of the value searched for: it must neither break the statement nor be
  // lost, and it finds the one record, code 4.
  Run({{"E", "NOME", "CONTENDO", "O'Neil", ""}});
  EXPECT_TRUE(dialog->OK);
  EXPECT_EQ(query.RecordCount(), 1);
  EXPECT_EQ(query.FieldByName("CODIGO").AsInteger(), 4);

  // DENTRO takes a list in the first value, and NULO takes no value at all, so both of its values
  // are empty.
  Run({{"E", "CODIGO", "DENTRO", "1, 2, 3", ""}, {"OU", "UF", "NULO", "", ""}});
  EXPECT_EQ(query.RecordCount(), 3);
  EXPECT_EQ(query.SQL.Lines().back(), "ORDER BY CODIGO");

  // ENTRE uses both values as its limits, and the second row, joined with E, narrows the result to
  // one record.
  Run({{"E", "CODIGO", "ENTRE", "2", "4"}, {"E", "NOME", "INICIADO", "Beta", ""}});
  EXPECT_EQ(query.RecordCount(), 1);

  // A value that does not convert: refused, the query stays as it was.
  const std::vector<std::string> before = query.SQL.Lines();
  // CODIGO is numeric and "dois" is not a number. The text compared afterwards still holds the
  // filter of the run before, not the original.
  Run({{"E", "CODIGO", "MAIOR", "dois", ""}});
  EXPECT_FALSE(dialog->OK);
  EXPECT_EQ(query.SQL.Lines(), before);
  ASSERT_EQ(dialogs.Messages().size(), 1u);
  EXPECT_EQ(dialogs.Messages()[0].text, "Erro no Critério de Seleção!");

  // Confirming without criteria removes the filter: the original four lines come back and the five
  // rows with them.
  Run({});
  EXPECT_EQ(query.SQL.Lines(), original);
  EXPECT_EQ(query.RecordCount(), 5);
  EXPECT_EQ(db.Count(), 5);
}

class TypedFilter : public FilterDialog {
 protected:
  // The base SetUp has to run first, as it makes the Qt application and opens the query. The
  // SELECT set here is the one the results are wrapped around.
  void SetUp() override {
    FilterDialog::SetUp();
    filtro.reset(ui::CreateForm<TF_FiltroGlobal>());
    filtro->SQL_MAINTABLE = base;
  }
  const std::string base = "SELECT CODIGO, NOME, UF FROM KAPRO.CLIENTE_TESTE";
  std::unique_ptr<TF_FiltroGlobal> filtro;
};

TEST_F(TypedFilter, ResultTextFromCriterionExtraConditionAndOrder) {
  // With true the text is built without showing the dialog. With neither a criterion nor an extra
  // condition there is no where part.
  EXPECT_EQ(filtro->Filtro(query, true), "SELECT * FROM ( " + base + ") X");
  filtro->CONDICAO_EXTRA = "UF = 'SP'";
  EXPECT_EQ(filtro->Filtro(query, true), "SELECT * FROM ( " + base + ") X where (UF = 'SP')");

  // The typed criterion and the extra condition each get their own parentheses before being joined
  // with AND, so an OR inside one cannot change the meaning of the other.
  filtro->MemoWhere->SetText("CODIGO > 1");
  filtro->ListFieldOrderSelect->SetItems({"NOME", "CODIGO desc"});
  EXPECT_EQ(filtro->Filtro(query, true),
            "SELECT * FROM ( " + base +
                ") X where (CODIGO > 1) AND (UF = 'SP')/* Clausula ORDER BY */ order by "
                "NOME,\"CODIGO\" desc");
  // The two fields chosen for the order have left the list of available ones, even though one was
  // chosen with "desc".
  EXPECT_EQ(filtro->ListFieldOrder->Items(), (std::vector<std::string>{"UF"}));
  // Row 1 is "CODIGO desc". Removed, it returns to the available fields as plain CODIGO, ahead of
  // UF.
  filtro->ListFieldOrderSelect->setCurrentRow(1);
  filtro->B_Remove->Click();
  EXPECT_EQ(filtro->ListFieldOrder->Items(), (std::vector<std::string>{"CODIGO", "UF"}));
}

TEST_F(TypedFilter, OperatorButtonsQuoteTheValueForTheField) {
  // Each of the two operator buttons asks for a value, and the answers are used in this order; the
  // OU button between them asks for none.
  dialogs.AnswerInput("O'Neil").AnswerInput("Gama");
  ui::ModalRunner runner;
  runner.Then([&](QWidget*) {
    // The field must be selected before an operator is clicked. Its row is looked up by name, so
    // the test does not depend on the order of the list.
    filtro->ListFieldWhere->setCurrentRow(filtro->ListFieldWhere->row(
        filtro->ListFieldWhere->findItems("NOME", Qt::MatchExactly)[0]));
    filtro->SpeedButton11->Click();  // Contendo
    filtro->SpeedButton8->Click();   // OU
    filtro->SpeedButton7->Click();   // Iniciado por
    filtro->B_OK->Click();
  });
  const std::string sql = filtro->Filtro(query, false);
  // The apostrophe is doubled inside the SQL text. Each condition begins with a space of its own,
  // hence the two spaces after OR.
  EXPECT_EQ(filtro->MemoWhere->Text(), " \"NOME\" like '%O''Neil%' OR  \"NOME\" like 'Gama%'");
  query.SQL.SetText(sql);
  query.Open();
  EXPECT_EQ(query.RecordCount(), 2);
}

TEST_F(TypedFilter, CriterionThatWouldWriteIsRefusedWithAMessage) {
  // Each text closes the parenthesis of the wrapped SELECT and goes on with a statement that would
  // change the table. The result must be empty, with one message for each and the five rows
  // intact.
  const char* attempts[] = {
      "1 = 1) X; DELETE FROM KAPRO.CLIENTE_TESTE; SELECT * FROM (SELECT 1",
      "1 = 1) X; DROP TABLE KAPRO.CLIENTE_TESTE; --",
  };
  for (const char* criterion : attempts) {
    SCOPED_TRACE(criterion);
    filtro->MemoWhere->SetText(criterion);
    EXPECT_EQ(filtro->Filtro(query, true), "");
  }
  EXPECT_EQ(db.Count(), 5);
  ASSERT_EQ(dialogs.Messages().size(), 2u);
  // rfind with position 0 compares the beginning of the text only, so the message may go on after
  // this part.
  EXPECT_EQ(dialogs.Messages()[0].text.rfind("Erro no filtro!\rVerifique se o CRITÉRIO DE SELEÇÃO "
                                             "não possui erros.\r",
                                             0),
            0u);

  // Shown, the dialog stays open until the criterion is fixed.
  filtro->MemoWhere->SetText(attempts[0]);
  ui::ModalRunner runner;
  runner.Then([&](QWidget*) {
    filtro->B_OK->Click();
    EXPECT_TRUE(filtro->isVisible());
    filtro->MemoWhere->SetText("\"UF\" = 'RS'");
    filtro->B_OK->Click();
  });
  EXPECT_EQ(filtro->Filtro(query, false), "SELECT * FROM ( " + base + ") X where (\"UF\" = 'RS')");
  EXPECT_EQ(db.Count(), 5);
}

}  // namespace
}  // namespace kapro
