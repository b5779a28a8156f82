// Code fields: a code the table lacks is refused, the field named, as its edit is left and
// again at the post; a known code goes, and a code the record already held is its own.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QFocusEvent>
#include <QTest>

#include "core/exceptions.h"
#include "framework/forms/codigos_campo.h"
#include "platform/data/data_source.h"
#include "platform/data/mem_table.h"
#include "platform/ui/db_controls.h"
#include "platform/ui/form.h"
#include "platform/ui/recording_dialogs.h"
#include "tests/framework/forms/qt_app.h"
#include "tests/framework/forms/test_db.h"

namespace kapro {
namespace {

struct Tela {
  TestDb db;
  data::MemTable tabela;
  data::DataSource fonte{&tabela};
  ui::Form form;
  ui::DBEdit* codigo = nullptr;
  ui::DBEdit* nome = nullptr;
  int saidas = 0;      // the form's own exit step of the code
  int saidasNome = 0;  // the next field's

  explicit Tela(const char* inicial, bool aoSair = true) {
    tabela.AddFieldDef("CODIGO_CLIENTE", data::FieldType::Integer);
    tabela.AddFieldDef("NOME", data::FieldType::String, 40);
    tabela.CreateDataSet();
    tabela.Append();
    if (*inicial != '\0') tabela.FieldByName("CODIGO_CLIENTE").SetAsString(inicial);
    tabela.Post();
    (aoSair ? DeclaraCodigo : DeclaraCodigoNaGravacao)(*db.conn, tabela, "CODIGO_CLIENTE",
                                                       "Cliente", "KAPRO.CLIENTE_TESTE", "CODIGO",
                                                       ChaveCodigo::Campo, {});
    codigo = ui::Bound(new ui::DBEdit("DBEdit1", &form), &fonte, "CODIGO_CLIENTE");
    codigo->OnExit = [this] { ++saidas; };
    nome = ui::Bound(new ui::DBEdit("DBEdit2", &form), &fonte, "NOME");
    nome->move(0, 40);
    nome->OnExit = [this] { ++saidasNome; };
    form.show();
    form.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&form));
    codigo->setFocus();
    QApplication::processEvents();
  }
  void Digita(ui::DBEdit* edit, const char* texto) {
    edit->setFocus();
    QApplication::processEvents();
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(edit, texto);
    QTest::keyClick(edit, Qt::Key_Tab);
    QApplication::processEvents();
  }
};

class CodigosCampo : public ::testing::Test {
 protected:
  void SetUp() override { EnsureQtApp(); }
  ui::RecordingDialogs dialogs;
  ui::ScopedDialogs scoped{dialogs};
};

TEST_F(CodigosCampo, UnknownCodeIsRefusedOnLeavingAndAtThePost) {
  Tela t("1");
  t.Digita(t.codigo, "9");
  ASSERT_EQ(dialogs.Messages().size(), 1u);
  EXPECT_EQ(dialogs.Messages()[0].text, "Cliente: código 9 não cadastrado!");
  EXPECT_EQ(dialogs.Messages()[0].icon, ui::MsgIcon::Error);
  EXPECT_TRUE(t.codigo->hasFocus());
  EXPECT_EQ(t.codigo->Text(), "9");
  EXPECT_EQ(t.saidas, 0) << "the form's exit step does not run on a refused code";
  EXPECT_EQ(t.saidasNome, 0) << "the field the Tab reached is left unworked, its step not run";
  // The post (a save button that takes no focus) refuses it again.
  EXPECT_THROW(t.tabela.Post(), EAbort);
  ASSERT_EQ(dialogs.Messages().size(), 2u);
  EXPECT_EQ(dialogs.Messages()[1].text, "Cliente: código 9 não cadastrado!");
  EXPECT_EQ(t.tabela.State(), data::DataSetState::Edit);
  t.tabela.Cancel();
  EXPECT_EQ(t.tabela.FieldByName("CODIGO_CLIENTE").AsString(), "1");
  // Corrected, it goes.
  t.Digita(t.codigo, "2");
  EXPECT_EQ(dialogs.Messages().size(), 2u);
  EXPECT_EQ(t.saidas, 1);
  EXPECT_TRUE(t.nome->hasFocus());
  EXPECT_NO_THROW(t.tabela.Post());
  EXPECT_EQ(t.tabela.FieldByName("CODIGO_CLIENTE").AsString(), "2");
}

TEST_F(CodigosCampo, TheRecordsOwnCodeAnEmptyOneAndZeroAreNotChecked) {
  Tela t("77");  // a code no longer in the table, stored before
  t.Digita(t.nome, "outro nome");
  t.codigo->setFocus();
  QApplication::processEvents();
  QTest::keyClick(t.codigo, Qt::Key_Tab);
  QApplication::processEvents();
  EXPECT_NO_THROW(t.tabela.Post());
  EXPECT_TRUE(dialogs.Messages().empty());
  // Emptied, the code is no code.
  t.codigo->setFocus();
  QApplication::processEvents();
  QTest::keyClick(t.codigo, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(t.codigo, Qt::Key_Delete);
  QTest::keyClick(t.codigo, Qt::Key_Tab);
  QApplication::processEvents();
  EXPECT_NO_THROW(t.tabela.Post());
  EXPECT_TRUE(dialogs.Messages().empty());
  EXPECT_TRUE(t.tabela.FieldByName("CODIGO_CLIENTE").IsNull());
  // Nor is 0, the desks' "none".
  t.Digita(t.codigo, "0");
  EXPECT_NO_THROW(t.tabela.Post());
  EXPECT_TRUE(dialogs.Messages().empty());
  // A new record's codes are all checked at the post.
  t.tabela.Append();
  t.tabela.FieldByName("CODIGO_CLIENTE").SetAsInteger(8);
  EXPECT_THROW(t.tabela.Post(), EAbort);
  ASSERT_EQ(dialogs.Messages().size(), 1u);
  EXPECT_EQ(dialogs.Messages()[0].text, "Cliente: código 8 não cadastrado!");
  t.tabela.Cancel();
}

// A field whose own exit step refuses in its own words: leaving it runs that step alone, and
// the post refuses the code in the shared words.
TEST_F(CodigosCampo, ACodeCheckedAtTheSaveAloneLeavesTheExitToTheFormsStep) {
  Tela t("1", false);
  t.Digita(t.codigo, "9");
  EXPECT_TRUE(dialogs.Messages().empty());
  EXPECT_EQ(t.saidas, 1);
  EXPECT_THROW(t.tabela.Post(), EAbort);
  ASSERT_EQ(dialogs.Messages().size(), 1u);
  EXPECT_EQ(dialogs.Messages()[0].text, "Cliente: código 9 não cadastrado!");
  t.tabela.Cancel();
  EXPECT_EQ(t.tabela.FieldByName("CODIGO_CLIENTE").AsString(), "1");
}

// A window over the form, opened and active until it is closed, as a lookup or a message box is.
struct JanelaPorCima {
  QDialog janela;
  JanelaPorCima() {
    janela.setModal(true);
    janela.show();
    janela.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&janela));
  }
  ~JanelaPorCima() {
    janela.close();
    QApplication::processEvents();
  }
};

// Each message is shown in a real window over the form before it is answered.
class AvisosEmJanelas : public ui::RecordingDialogs {
 public:
  ui::ModalResult Message(const ui::MessageRequest& request) override {
    JanelaPorCima aviso;
    return RecordingDialogs::Message(request);
  }
};

// Focus that leaves the form for another window, a menu or a message over it is not the clerk
// moving on: the field's exit step waits until the clerk leaves the field inside the form.
TEST_F(CodigosCampo, AWindowOrAMenuOverTheFormRunsNoExitStep) {
  Tela t("1");
  for (const Qt::FocusReason motivo : {Qt::ActiveWindowFocusReason, Qt::PopupFocusReason}) {
    QFocusEvent saida(QEvent::FocusOut, motivo);
    QApplication::sendEvent(t.codigo, &saida);
  }
  EXPECT_EQ(t.saidas, 0);
  {
    JanelaPorCima pesquisa;
    EXPECT_EQ(t.saidas, 0) << "a lookup opened over the field";
  }
  t.form.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&t.form));
  t.codigo->setFocus();
  QApplication::processEvents();
  EXPECT_EQ(t.saidas, 0);
  QTest::keyClick(t.codigo, Qt::Key_Tab);
  QApplication::processEvents();
  EXPECT_EQ(t.saidas, 1);
  EXPECT_TRUE(t.nome->hasFocus());
  EXPECT_TRUE(dialogs.Messages().empty());
}

// A refused code's box takes the focus from the field the Tab reached: that field's own check
// (a required field's box) does not open a second box over the first.
TEST_F(CodigosCampo, OneWrongCodeOneBox) {
  AvisosEmJanelas avisos;
  ui::ScopedDialogs emJanelas{avisos};
  Tela t("1");
  t.nome->OnExit = [&t] {
    ++t.saidasNome;
    if (t.nome->Text().empty())
      ui::MessageDlg("Nome obrigatório!", ui::MsgDlgType::Warning, {ui::ModalResult::Ok});
  };
  t.Digita(t.codigo, "9");
  ASSERT_EQ(avisos.Messages().size(), 1u);
  EXPECT_EQ(avisos.Messages()[0].text, "Cliente: código 9 não cadastrado!");
  EXPECT_EQ(t.saidasNome, 0);
  t.form.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&t.form));
  QApplication::processEvents();
  EXPECT_TRUE(t.codigo->hasFocus());
  EXPECT_EQ(t.codigo->Text(), "9");
  t.tabela.Cancel();
}

}  // namespace
}  // namespace kapro
