/*
 * Tests the list form and the data control that links it to a detail form, writing to a test
 * database. Showing the list runs Main_QRY and fills Main_CDS, and the session's rights and the
 * rows found decide which buttons are enabled. The control then takes over the list's insert and
 * delete buttons and the detail form's save buttons, so a click on the list leads through the
 * modal form to the table. Each modal script is queued before the click that opens the form.
 */
#include <gtest/gtest.h>

#include <memory>

#include <QTest>

#include "framework/forms/C_DetailGrid7.h"
#include "framework/forms/C_EntryGrid7.h"
#include "framework/forms/kqDataControl.h"
#include "platform/ui/db_controls.h"
#include "platform/ui/modal.h"
#include "platform/ui/recording_dialogs.h"
#include "tests/framework/forms/qt_app.h"
#include "tests/framework/forms/test_db.h"

namespace kapro {
namespace {

TEST(EntryGrid7, RightsDecideTheButtonsAndTheirMenuItems) {
  EnsureQtApp();
  TestDb db;
  // Rights are set before Show, which applies them to the buttons and their menu items. The second
  // half of the test changes them while the list is closed and shows it again.
  db.conn->Session().NoDelete = true;
  std::unique_ptr<TCF_EntryGrid7> list(ui::CreateForm<TCF_EntryGrid7>(db.conn.get()));
  list->Main_QRY.SQL.SetText("SELECT CODIGO, NOME FROM KAPRO.CLIENTE_TESTE");
  list->Show();
  EXPECT_EQ(list->Main_CDS.RecordCount(), 5);
  EXPECT_TRUE(list->B_Novo->isEnabled());
  EXPECT_TRUE(list->B_Altera->isEnabled());
  EXPECT_FALSE(list->B_Exclui->isEnabled());
  EXPECT_FALSE(list->Exclui1->isEnabled());
  EXPECT_TRUE(list->Imprime1->isEnabled());
  EXPECT_FALSE(list->Localizar->isVisible());
  list->Close();

  db.conn->Session().NoDelete = false;
  db.conn->Session().NoInsert = true;
  // A condition that is never true gives an empty list. Altera and Print are then disabled though
  // no right forbids them, while Novo is disabled by NoInsert.
  list->Main_QRY.SQL.SetText("SELECT CODIGO, NOME FROM KAPRO.CLIENTE_TESTE WHERE 1 = 0");
  list->Show();
  EXPECT_FALSE(list->B_Novo->isEnabled());
  EXPECT_FALSE(list->Novo1->isEnabled());
  EXPECT_FALSE(list->B_Altera->isEnabled());
  EXPECT_FALSE(list->B_Print->isEnabled());
}

// A remittance-like detail form over the list's data source.
struct Detalhe7 : TCF_DetailGrid7 {
  Detalhe7(QWidget* parent, data::DataSource* source) : TCF_DetailGrid7(parent) {
    codigo = new ui::DBEdit("DBEdit1", Client());
    nome = new ui::DBEdit("DBEdit2", Client());
    codigo->move(0, 0);
    nome->move(0, 30);
    for (ui::DBEdit* e : {codigo, nome}) e->SetDataSource(source);
    codigo->SetDataField("CODIGO");
    nome->SetDataField("NOME");
  }
  ui::DBEdit* codigo;
  ui::DBEdit* nome;
};

TEST(DataControl, InsertPostCloseQuestionAndDelete) {
  EnsureQtApp();
  TestDb db;
  ui::RecordingDialogs dialogs;
  ui::ScopedDialogs scoped(dialogs);
  std::unique_ptr<TCF_EntryGrid7> list(ui::CreateForm<TCF_EntryGrid7>(db.conn.get()));
  list->Main_QRY.SQL.SetText("SELECT CODIGO, NOME FROM KAPRO.CLIENTE_TESTE ORDER BY CODIGO");
  list->Main_CDS.UpdateTableName = "KAPRO.CLIENTE_TESTE";
  list->Show();
  // Comes after Show, when Main_CDS is already filled.
  list->SetFlagKey(list->Main_CDS, {"CODIGO"});
  auto* control = new TkqDataControl("kqDataControl1", list.get());
  control->MainTable = &list->Main_CDS;
  control->DBXConnection = db.conn.get();
  // The control gets a factory, not a form. The lambda refers to the local list, so the list must
  // exist whenever a detail form is asked for.
  control->FormDetail = [&](QWidget* parent) {
    return ui::CreateForm<Detalhe7>(parent, &list->Main_DTS);
  };
  // The detail form's buttons are given by name because no such form exists yet; the list's
  // buttons exist and are given as pointers.
  control->ButtonPost = "B_Grava";
  control->ButtonPostInsert = "B_Novo";
  control->SetButtonInsert(list->B_Novo);
  control->SetButtonDelete(list->B_Exclui);
  // Asks the control again at each use, since there is no detail form before the factory has run.
  // The cast holds because that factory makes a Detalhe7.
  auto detail = [&] { return static_cast<Detalhe7*>(control->Detail()); };
  {
    ui::ModalRunner runner;
    runner.Then([&](QWidget*) {
      QTest::keyClicks(detail()->codigo, "20");
      QTest::keyClicks(detail()->nome, "Zeta");
      detail()->B_Grava->Click();
    });
    list->B_Novo->Click();
  }
  EXPECT_EQ(db.Count("CODIGO = 20 AND NOME = 'Zeta'"), 1);

  // Closing while inserting asks; Cancel keeps the form open, No drops the new row.
  dialogs.Answer(ui::ModalResult::Cancel).Answer(ui::ModalResult::No);
  {
    ui::ModalRunner runner;
    runner.Then([&](QWidget*) {
      QTest::keyClicks(detail()->codigo, "21");
      detail()->B_Sair->Click();
      EXPECT_TRUE(detail()->isVisible());
      detail()->B_Sair->Click();
    });
    list->B_Novo->Click();
  }
  EXPECT_EQ(dialogs.Messages().at(0).text, "Deseja gravar os dados alterados ?");
  EXPECT_EQ(db.Count("CODIGO = 21"), 0);
  // The five original rows and code 20; the abandoned 21 must be gone from the list as well as
  // from the table.
  EXPECT_EQ(list->Main_CDS.RecordCount(), 6);

  dialogs.Answer(ui::ModalResult::No).Answer(ui::ModalResult::Yes);
  // The insertions moved the list's cursor, so the record to delete is found by its key first.
  ASSERT_TRUE(list->Main_CDS.Locate("CODIGO", {Variant(1)}));
  list->B_Exclui->Click();
  // The first click was answered No, so the six rows remain; the second is answered Yes and
  // removes record 1.
  EXPECT_EQ(db.Count(), 6);
  list->B_Exclui->Click();
  EXPECT_EQ(db.Count("CODIGO = 1"), 0);
  EXPECT_FALSE(db.conn->InTransaction());
}

}  // namespace
}  // namespace kapro
