/*
 * Tests the lookup dialog on its own and then behind its button. The dialog runs a parameterised
 * query, filters the rows locally and returns the key of the chosen one. The button opens that
 * dialog, writes key and description into an edit and a label, and also checks keys typed by hand
 * when the edit is left. As the dialog is modal, its steps are queued in a ModalRunner before it
 * opens.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>
#include <memory>

#include "framework/forms/C_PesquisaGlobal_kq.h"
#include "framework/forms/kqPesquisa.h"
#include "platform/ui/modal.h"
#include "platform/ui/recording_dialogs.h"
#include "tests/framework/forms/qt_app.h"
#include "tests/framework/forms/test_db.h"

namespace kapro {
namespace {

// The quoted aliases become the field names and grid captions. With UF_X null neither condition
// can hold, so rows appear only if the parameter's value really arrived.
const char* const kSql =
    "SELECT CODIGO \"Código\", NOME \"Nome\" FROM KAPRO.CLIENTE_TESTE"
    " WHERE UF <> :UF_X AND (:UF_X IS NOT NULL)";

class Lookup : public ::testing::Test {
 protected:
  void SetUp() override { EnsureQtApp(); }
  TestDb db;
  ui::RecordingDialogs dialogs;
  ui::ScopedDialogs scoped{dialogs};
};

TEST_F(Lookup, LabelsCaptionsAndTheLocalFilter) {
  std::unique_ptr<TF_PesquisaGlobal_kq> dialog(ui::CreateForm<TF_PesquisaGlobal_kq>(db.conn.get()));
  dialog->ExtraiCampos(kSql);
  EXPECT_EQ(dialog->Campos, (std::vector<std::string>{"Código", "Nome"}));
  for (const auto& [nome, legenda] : {std::pair{"Label1", "Campo"}, std::pair{"Label2", "Operador"},
                                      std::pair{"Label3", "Procurar por"}}) {
    const auto* label = dialog->Panel1->findChild<QLabel*>(nome);
    ASSERT_NE(label, nullptr) << nome;
    EXPECT_EQ(label->text().toStdString(), legenda);
  }
  ui::ModalRunner runner;
  runner.Then([&](QWidget*) {
    EXPECT_EQ(dialog->DBGrid1->Model()->rowCount(), 4);  // MG left out by the bound parameter
    EXPECT_EQ(dialog->DBGrid1->Model()->headerData(0, Qt::Horizontal, Qt::DisplayRole), "Código");
    // Items follow the order of Campos: 0 is "Código", 1 is "Nome".
    dialog->ComboBox1->SetItemIndex(0);
    dialog->RadioIdentico->setChecked(true);
    dialog->Word_Search->SetText("5");  // a number with "Contendo" compares equal
    EXPECT_EQ(dialog->DBGrid1->Model()->rowCount(), 1);
    dialog->ComboBox1->SetItemIndex(1);
    dialog->Word_Search->SetText("abc");
    // RadioIdentico is still checked, so case counts: the row left has code 3, while "ABC
    // Frigorifico", code 2, drops out.
    EXPECT_EQ(dialog->DBGrid1->Model()->rowCount(), 1);
    dialog->DBGrid1->setCurrentIndex(dialog->DBGrid1->Model()->index(0, 1));
    EXPECT_TRUE(dialog->isVisible());  // no automatic confirmation
    dialog->B_OK->Click();
  });
  PesquisaArgs args{kSql, 1, 2, 3, pgWordSearch, ""};
  EXPECT_EQ(dialog->Open(args, -1, {{"UF_X", Variant("MG")}}).AsInteger(), 3);
}

TEST_F(Lookup, ButtonWritesTheKeyAndTheEditChecksTypedKeys) {
  ui::Form form;
  auto* edit = new ui::Edit("edBanco", &form);
  auto* label = new ui::Label("lbBanco", "", &form);
  auto* button = new TkqPesquisa("kqPesquisa1", &form);
  int ownExits = 0, ownClicks = 0, params = 0;
  // Set before SetReturn, which puts the key check in front of the handler it finds on the edit.
  // Assigned afterwards, it would replace that check.
  edit->OnExit = [&] { ++ownExits; };
  button->OnClick = [&] { ++ownClicks; };
  button->OnParam = [&](QObject*) {
    ++params;
    button->QuorvaneOptions.Params = {{"UF_X", Variant("MG")}};
  };
  TkqPesquisa::TQuorvane& o = button->QuorvaneOptions;
  o.Connection = db.conn.get();
  o.SQL = kSql;
  // Column numbers count from 1: CODIGO goes to the edit and NOME to the label.
  o.Result = 1;
  o.ResultDesc = 2;
  o.Description = label;
  button->SetReturn(edit);
  {
    // The block ends this runner before the next one is made for the second click.
    ui::ModalRunner runner;
    runner.Then([&](QWidget* w) {
      // The cast is unchecked and relies on the button opening exactly this dialog class.
      auto* dialog = static_cast<TF_PesquisaGlobal_kq*>(w);
      dialog->DBGrid1->setCurrentIndex(dialog->DBGrid1->Model()->index(1, 0));
      dialog->B_OK->Click();
    });
    button->click();
  }
  EXPECT_EQ(edit->Text(), "2");
  EXPECT_EQ(label->text(), "ABC Frigorifico");
  EXPECT_EQ(ownClicks, 1);
  {
    ui::ModalRunner runner;
    runner.Then([&](QWidget* w) { static_cast<TF_PesquisaGlobal_kq*>(w)->B_Cancela->Click(); });
    button->click();
  }
  // Cancelling keeps the earlier key, yet the button's own OnClick still runs.
  EXPECT_EQ(edit->Text(), "2");
  EXPECT_EQ(ownClicks, 2);

  edit->SetText("4");  // left out by the parameter: not found
  edit->OnExit();
  EXPECT_EQ(label->text(), "...Não Encontrado");
  ASSERT_EQ(dialogs.Messages().size(), 1u);
  EXPECT_EQ(dialogs.Messages()[0].text, "...Não Encontrado");
  EXPECT_EQ(ownExits, 1);  // the edit's own exit handling follows the check
  edit->SetText("1");
  edit->OnExit();
  EXPECT_EQ(label->text(), "Alfa Carnes");
  EXPECT_EQ(ownExits, 2);
  edit->SetText("");  // an empty edit is not checked, nor handed to its own handler
  edit->OnExit();
  EXPECT_EQ(ownExits, 2);
  // Two clicks and the two checked keys, "4" and "1", each ask for parameters: at least four
  // calls. The bound leaves room for more.
  EXPECT_GE(params, 4);
}

}  // namespace
}  // namespace kapro
