/*
 * Drives three search dialogs over the same five customers: typed searches with operators and case
 * modes, ordering by a click on a column title, and ticking several rows. Each Open call blocks
 * until the dialog closes, so the user's steps are queued on a modal runner first and run while
 * the dialog is up. The checks then compare the value Open returns with the rows seen inside.
 * Expected codes and counts come from the rows that TestDb inserts.
 */
#include <gtest/gtest.h>

#include <memory>

#include "framework/forms/C_PesquisaGlobal.h"
#include "framework/forms/C_PesquisaGlobal5Report.h"
#include "framework/forms/search_dialog.h"
#include "platform/ui/layout.h"
#include "platform/ui/modal.h"
#include "platform/ui/recording_dialogs.h"
#include "tests/framework/forms/qt_app.h"
#include "tests/framework/forms/test_db.h"

namespace kapro {
namespace {

// Each test gets its own database and dialog. The dialog is declared after the database, so it is
// destroyed while the connection it was created with still exists.
class SearchDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureQtApp();
    // Widgets need the QApplication, so the dialog is built here and not in a member initialiser.
    dialog.reset(ui::CreateForm<TF_PesquisaGlobal5>(db.conn.get()));
  }
  TestDb db;
  std::unique_ptr<TF_PesquisaGlobal5> dialog;
  PesquisaArgs args{
      "SELECT CODIGO, NOME, UF FROM KAPRO.CLIENTE_TESTE", 1, 2, 3, pgWordSearch, "CODIGO"};

  // Holds one of two endings: a result with rowsLeft at -1 when the search closed the dialog, or a
  // null result with the row count when it stayed open.
  struct Outcome {
    Variant result;
    int rowsLeft = -1;  // rows shown when the search did not close the dialog
  };
  // Searches once; a dialog left open is cancelled after noting its rows.
  Outcome Search(const std::string& op, ui::RadioButton* TF_PesquisaGlobal5::*mode,
                 const std::string& text) {
    // The mode is a pointer to member, so a table of cases can name a radio button without having
    // a dialog at hand.
    Outcome outcome;
    ui::ModalRunner runner;
    runner.Then([&](QWidget*) {
      dialog->ComboBox2->SetItemIndex(dialog->ComboBox2->findText(QString::fromStdString(op)));
      (dialog.get()->*mode)->setChecked(true);
      dialog->Word_Search->SetText(text);
      dialog->B_Localiza->Click();
      // A search that finds a single row closes the dialog inside the click, so visibility tells
      // the two endings apart. Without the cancel, Open would go on waiting.
      if (dialog->isVisible()) {
        outcome.rowsLeft = dialog->Query.RecordCount();
        dialog->B_Cancela->Click();
      }
    });
    outcome.result = dialog->Open(args);
    return outcome;
  }
};

TEST_F(SearchDialog, OperatorsAndCaseModesBindTheTypedValue) {
  using D = TF_PesquisaGlobal5;
  // Contendo with "abc" finds customers 2 and 3 when case is ignored, so the dialog stays open
  // with two rows; the identical mode finds only customer 3 and returns its code. For ">" capitals
  // sort before small letters, which puts "abc alimentos" after "Beta" and "ABC Frigorifico"
  // before it.
  const struct {
    const char* op;
    ui::RadioButton* D::*mode;
    const char* text;
    int found;  // the code returned when one row closes the dialog, else 0
    int rowsLeft;
  } cases[] = {
      {"Contendo", &D::RadioMaiuscula, "abc", 0, 2},
      {"Contendo", &D::RadioIdentico, "abc", 3, -1},
      {"Iniciado", &D::RadioIdentico, "ABC", 2, -1},
      {"=", &D::RadioIdentico, "abc", 0, 0},
      {"=", &D::RadioMaiuscula, "beta o'neil", 4, -1},
      {"Contendo", &D::RadioMinuscula, "50%", 5, -1},
      {"Finalizado", &D::RadioMinuscula, "CARNES", 1, -1},
      {">", &D::RadioIdentico, "Beta", 0, 3},  // "Beta O'Neil", "Gama ...", "abc ..."
  };
  // One dialog serves all the cases, so a search must not carry its condition over into the next
  // Open.
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.op) + " " + c.text);
    const Outcome o = Search(c.op, c.mode, c.text);
    if (c.found != 0) {
      EXPECT_EQ(o.result.AsInteger(), c.found);
    } else {
      EXPECT_TRUE(o.result.IsNull());
      EXPECT_EQ(o.rowsLeft, c.rowsLeft);
    }
  }
  // The searches, including the text with an apostrophe, left the table as it was.
  EXPECT_EQ(db.Count(), 5);
}

TEST_F(SearchDialog, WrappedQueryMarkersOrderAndRowId) {
  // The first column carries the alias ROWID: it is hidden in the grid and left out of the column
  // choices, though the query still returns it.
  args.SQL = "SELECT CODIGO ROWID, CODIGO, NOME FROM KAPRO.CLIENTE_TESTE";
  args.DefaultField = 1;
  ui::ModalRunner runner;
  runner.Then([&](QWidget*) {
    EXPECT_EQ(dialog->ComboBox1->Items(), (std::vector<std::string>{"CODIGO", "NOME"}));
    EXPECT_TRUE(dialog->DBGrid1->isColumnHidden(0));
    EXPECT_EQ(dialog->Query.SQL.Lines().back(), "ORDER BY \"CODIGO\"");
    dialog->DBGrid1TitleClick(dialog->DBGrid1->Model()->ColumnIndex("NOME"));
    // The caller's statement stays whole inside the parentheses, and the order is added outside it
    // under its marker. The title click replaces the earlier ORDER BY "CODIGO" line instead of
    // adding a second one.
    EXPECT_EQ(dialog->Query.SQL.Lines(),
              (std::vector<std::string>{"SELECT * FROM (", args.SQL, ")", "/* Clausula WHERE */",
                                        "/* Clausula ORDER BY */", "ORDER BY \"NOME\""}));
    EXPECT_EQ(dialog->Query.FieldByName("NOME").AsString(), "ABC Frigorifico");
    // The order by name puts customer 2 first and customer 1 second, so one step forward makes OK
    // return 1.
    dialog->Query.Next();
    dialog->B_OK->Click();
  });
  EXPECT_EQ(dialog->Open(args).AsInteger(), 1);  // ordered by NOME: ABC ..., Alfa ...
}

TEST(FirstSearchDialog, WordSearchModesTitleOrderAndResults) {
  EnsureQtApp();
  TestDb db;
  std::unique_ptr<TF_PesquisaGlobal> dialog(ui::CreateForm<TF_PesquisaGlobal>(db.conn.get()));
  dialog->Query.SQL.SetText(
      "SELECT CODIGO, NOME FROM KAPRO.CLIENTE_TESTE WHERE UPPER(NOME) LIKE :WordSearch");
  dialog->WordSearch = true;
  // Columns count from one here: 1 is CODIGO, which Open returns, and GetResults(2) reads NOME.
  dialog->ResultField = 1;
  {
    ui::ModalRunner runner;
    runner.Then([&](QWidget*) {
      EXPECT_EQ(dialog->Query.RecordCount(), 5);  // the empty text lists every row
      // The blanks around the word must be dropped and its letters raised: the query compares
      // UPPER(NOME), and neither matching name has a blank before "ABC".
      dialog->Word_Search->SetText(" abc ");
      dialog->RadioButton2->setChecked(true);
      dialog->B_Pesquisa->Click();
      EXPECT_EQ(dialog->Query.RecordCount(), 2);
      const int nome = dialog->DBGrid1->Model()->ColumnIndex("NOME");
      // The first click on a title sorts upwards and the second turns the order round. The comment
      // left in the SQL marks the descending state, and the small letters of "abc alimentos" then
      // bring it to the top.
      CliqueTituloPesquisa(*dialog->DBGrid1, nome);
      EXPECT_EQ(dialog->Query.FieldByName("NOME").AsString(), "ABC Frigorifico");
      CliqueTituloPesquisa(*dialog->DBGrid1, nome);
      EXPECT_NE(dialog->Query.Text().find("order by \"NOME\" DESC /* ORDER DESC */"),
                std::string::npos);
      EXPECT_EQ(dialog->Query.RecordCount(), 2);  // the condition and its value stay
      EXPECT_EQ(dialog->Query.FieldByName("NOME").AsString(), "abc alimentos");
      dialog->B_OK->Click();
    });
    EXPECT_EQ(dialog->Open().AsInteger(), 3);
  }
  EXPECT_EQ(dialog->GetResults(2).AsString(), "abc alimentos");
  ui::ModalRunner runner;
  runner.Then([&](QWidget*) { dialog->B_Cancela->Click(); });
  EXPECT_TRUE(dialog->Open().IsNull());
  // A cancelled Open returns null but leaves the values of the last confirmed row readable.
  EXPECT_EQ(dialog->GetResults(2).AsString(), "abc alimentos");
}

TEST(MultiSelectSearch, ActiveFilterTicksAndResults) {
  EnsureQtApp();
  TestDb db;
  ui::RecordingDialogs dialogs;
  ui::ScopedDialogs scoped(dialogs);
  std::unique_ptr<TF_PesquisaGlobal5Report> dialog(
      ui::CreateForm<TF_PesquisaGlobal5Report>(db.conn.get()));
  // Open empties the SQL whether it is confirmed or cancelled, so the parameters are filled again
  // before each call. Customers 2 and 5 are from RS and so get ATIVO 0; the other three are
  // active.
  auto set = [&] {
    dialog->parametrosPesquisa.Sql =
        "SELECT 0 SEL, CODIGO, NOME, CASE WHEN UF = 'RS' THEN 0 ELSE 1 END ATIVO"
        " FROM KAPRO.CLIENTE_TESTE";
    dialog->parametrosPesquisa.utilizaMultiplasSelecao = true;
  };
  set();
  std::optional<std::vector<std::string>> chosen;
  {
    ui::ModalRunner runner;
    runner.Then([&](QWidget*) {
      EXPECT_TRUE(dialog->pnlAtivo->isVisible());
      // Beside the filter boxes the search text still holds a word; nothing is cut.
      const QFontMetrics fm = dialog->Word_Search->fontMetrics();
      EXPECT_GE(dialog->Word_Search->width(), fm.horizontalAdvance("0000000000000000"));
      EXPECT_EQ(ui::CutControls(dialog.get()), std::vector<std::string>{});
      EXPECT_EQ(dialog->ComboBox1->Items(), (std::vector<std::string>{"CODIGO", "NOME"}));
      EXPECT_EQ(dialog->Query.RecordCount(), 3);  // active rows only
      dialog->chkInativos->click();
      EXPECT_EQ(dialog->Query.RecordCount(), 5);
      ui::DataSetModel& m = *dialog->DBGrid1->Model();
      // Positions count from zero: position 1 is customer 2, inactive and drawn in red, and
      // position 2 is customer 3, active and black.
      EXPECT_EQ(m.data(m.index(m.RowOfPosition(1), 2), Qt::ForegroundRole).value<QBrush>().color(),
                QColor(Qt::red));
      EXPECT_EQ(m.data(m.index(m.RowOfPosition(2), 2), Qt::ForegroundRole).value<QBrush>().color(),
                QColor(Qt::black));
      // Unticking the active box first leaves the two inactive rows listed. Unticking the other
      // would leave no filter at all, so the dialog warns and keeps those two rows.
      dialog->chkAtivos->click();
      dialog->chkInativos->click();  // neither ticked: the message, rows as they were
      EXPECT_EQ(dialogs.Messages().size(), 1u);
      EXPECT_EQ(dialog->Query.RecordCount(), 2);  // the inactive rows listed before
      EXPECT_TRUE(dialog->isVisible());
      dialog->chkAtivos->click();
      dialog->chkInativos->click();
      EXPECT_EQ(dialog->Query.RecordCount(), 5);
      // After every row is ticked, the second row, customer 2, is unticked by hand. One inversion
      // leaves only customer 2 ticked and the next restores 1, 3, 4 and 5, which is the set OK
      // must return.
      dialog->b_SelecionarTodos->Click();
      dialog->Query.First();
      dialog->Query.Next();
      dialog->Query.Edit();
      dialog->Query.FieldByName("SEL").SetAsInteger(0);
      dialog->Query.Post();
      dialog->b_InverterSelecao->Click();
      dialog->b_InverterSelecao->Click();
      dialog->B_OK->Click();
    });
    chosen = dialog->Open();
  }
  ASSERT_TRUE(chosen.has_value());
  EXPECT_EQ(*chosen, (std::vector<std::string>{"1", "3", "4", "5"}));
  EXPECT_EQ(dialogs.Messages()[0].text, "Informe uma das situações, \"Ativo\" ou \"Inativo\" !");
  EXPECT_TRUE(dialog->parametrosPesquisa.Sql.empty());

  set();
  ui::ModalRunner runner;
  runner.Then([&](QWidget*) { dialog->B_Cancela->Click(); });
  EXPECT_FALSE(dialog->Open().has_value());
  EXPECT_TRUE(dialog->parametrosPesquisa.Sql.empty());
}

TEST(MultiSelectSearch, AFailingQueryOrTooManyColumnsIsShownAndChoosesNothing) {
  EnsureQtApp();
  TestDb db;
  std::unique_ptr<TF_PesquisaGlobal5Report> dialog(
      ui::CreateForm<TF_PesquisaGlobal5Report>(db.conn.get()));
  const struct {
    const char* sql;
    const char* message;  // the start of the text shown
  } cases[] = {
      {"SELECT CODIGO, NOME FROM KAPRO.TABELA_QUE_NAO_EXISTE", ""},
      {"SELECT CODIGO C1, CODIGO C2, CODIGO C3, CODIGO C4, CODIGO C5, CODIGO C6, CODIGO C7,"
       " CODIGO C8, CODIGO C9, CODIGO C10 FROM KAPRO.CLIENTE_TESTE",
       "A pesquisa retorna 10 colunas de dados; a tela mostra no máximo 9."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sql);
    // A recorder for each case starts the message count at zero.
    ui::RecordingDialogs dialogs;
    ui::ScopedDialogs scoped(dialogs);
    dialog->parametrosPesquisa.Sql = c.sql;
    bool shown = false;
    ui::ModalRunner runner;
    runner.Then([&](QWidget*) {
      // This step runs only if the dialog appears, so the flag staying false shows that Open gave
      // up before showing it.
      shown = true;
      dialog->B_OK->Click();
    });
    EXPECT_FALSE(dialog->Open().has_value());
    EXPECT_FALSE(shown);
    ASSERT_EQ(dialogs.Messages().size(), 1u);
    // With position 0, rfind can match only at the beginning, so this compares a prefix and leaves
    // the rest of the message free.
    EXPECT_EQ(dialogs.Messages()[0].text.rfind(c.message, 0), 0u) << dialogs.Messages()[0].text;
    EXPECT_TRUE(dialog->parametrosPesquisa.Sql.empty());
  }
  // Nine data columns, the active one and the tick column beside them, still fit.
  ui::RecordingDialogs dialogs;
  ui::ScopedDialogs scoped(dialogs);
  dialog->parametrosPesquisa.Sql =
      "SELECT 0 SEL, CODIGO C1, CODIGO C2, CODIGO C3, CODIGO C4, CODIGO C5, CODIGO C6,"
      " CODIGO C7, CODIGO C8, NOME, 1 ATIVO FROM KAPRO.CLIENTE_TESTE WHERE CODIGO = 1";
  dialog->parametrosPesquisa.utilizaMultiplasSelecao = true;
  dialog->parametrosPesquisa.DefaultField = 9;  // NOME: a text the search may match
  std::optional<std::vector<std::string>> chosen;
  {
    ui::ModalRunner runner;
    // A cancel would give no value, so the value checked below proves that the search confirmed
    // the row without the user.
    runner.Then([&](QWidget*) { dialog->B_Cancela->Click(); });
    chosen = dialog->Open();
  }
  // One row: the search confirms it at once with every column.
  ASSERT_TRUE(chosen.has_value());
  // The entries are the columns of the one row: SEL, C1 to C8, NOME and ATIVO make 11. With ticked
  // rows, as in the test before, the list holds one code for each row instead.
  EXPECT_EQ(chosen->size(), 11u);
  EXPECT_TRUE(dialogs.Messages().empty());
}

}  // namespace
}  // namespace kapro
