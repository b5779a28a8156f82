/*
 * Drives two login dialogs by keyboard and button against a test database that holds one user and
 * the matching employee row. ShowModal blocks until the dialog closes, so each test first hands a
 * ModalRunner the steps to perform while the dialog is open and checks the outcome afterwards.
 * Message boxes go to a recorder, which lets a refusal be read back instead of waiting for a
 * click.
 */
#include <gtest/gtest.h>

#include <QTest>
#include <memory>

#include "framework/forms/login_dialog.h"
#include "platform/db/auth.h"
#include "platform/ui/modal.h"
#include "platform/ui/recording_dialogs.h"
#include "tests/framework/forms/qt_app.h"
#include "tests/framework/forms/test_db.h"

namespace kapro {
namespace {

// dialogs is declared before scoped, which refers to it: members are destroyed in reverse order,
// so the redirection ends while the recorder still exists.
class LoginDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureQtApp();
    db::SaveUser(*db.conn, "APROVADOR", 7, "segredo");
    db.conn->ExecSQL(
        "INSERT INTO KAPRO_RH.FUNCIONARIO (CODIGO_FUNCIONARIO, NOME, USERNAME,"
        " PERMITE_CLIENTE_DEV_ROMANEIO, ENCERRAR_ITEM_EXPEDICAO, LIBERAR_EXPEDICAO)"
        " VALUES (1, 'Aprovador', 'APROVADOR', 1, 1, 0)");
  }
  TestDb db;
  ui::RecordingDialogs dialogs;
  ui::ScopedDialogs scoped{dialogs};
};

// Sends real key events, so the edit's own key handling runs, which setting the text would bypass.
// Clearing first lets a second attempt replace the first.
void Type(ui::Edit* edit, const QString& text) {
  edit->clear();
  edit->setFocus();
  QTest::keyClicks(edit, text);
}

TEST_F(LoginDialog, PasswordProvedAfterARefusal) {
  std::unique_ptr<TF_Login_Confirmacao> dialog(ui::CreateForm<TF_Login_Confirmacao>(db.conn.get()));
  ui::ModalRunner runner;
  runner.Then([&](QWidget*) {
    Type(dialog->Usuario, "aprovador");
    Type(dialog->Senha, "errada");
    QTest::keyClick(dialog->Senha, Qt::Key_Return);  // Enter in the password proves it
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_FALSE(dialog->conectou);
    Type(dialog->Senha, "SEGREDO");  // typed in capitals, reaches the proof in lower case
    dialog->B_OK->Click();
  });
  dialog->ShowModal();
  EXPECT_TRUE(dialog->conectou);
  EXPECT_EQ(dialog->current_user, "APROVADOR");
  EXPECT_TRUE(dialog->permiteClienteDevRomaneio());
  // One message in all: the refusal spoke once and the accepted login said nothing.
  ASSERT_EQ(dialogs.Messages().size(), 1u);
  EXPECT_EQ(dialogs.Messages()[0].text, "Senha e usuário não combinam !");
  // The rejected password must not be echoed in a message.
  for (const auto& m : dialogs.Messages()) EXPECT_EQ(m.text.find("errada"), std::string::npos);
}

TEST_F(LoginDialog, CancelAfterAFailedTryLeavesTheFlagOff) {
  std::unique_ptr<TF_Verifica_Senha> dialog(ui::CreateForm<TF_Verifica_Senha>(db.conn.get()));
  ui::ModalRunner runner;
  runner.Then([&](QWidget*) {
    Type(dialog->Usuario, "APROVADOR");
    QTest::keyClick(dialog->Usuario, Qt::Key_Return);  // moves to the password
    EXPECT_EQ(dialog->focusWidget(), dialog->Senha);
    Type(dialog->Senha, "x");
    dialog->B_OK->Click();
    // Closes the dialog after the failed try; without a closing step ShowModal would not return.
    QTest::keyClick(dialog->Senha, Qt::Key_Escape);
  });
  dialog->ShowModal();
  EXPECT_FALSE(dialog->Conectou);
  // The permission is asked although the login failed, so its answer does not depend on Conectou.
  // Switching encerra_item turns it from granted to refused, in line with the employee row, where
  // ENCERRAR_ITEM_EXPEDICAO is 1 and LIBERAR_EXPEDICAO is 0.
  dialog->encerra_item = true;
  EXPECT_TRUE(dialog->Usuario_Liberado());
  dialog->encerra_item = false;
  EXPECT_FALSE(dialog->Usuario_Liberado());
  dialog->Usuario->SetText("SEM_FUNCIONARIO");
  EXPECT_FALSE(dialog->Usuario_Liberado());
}

}  // namespace
}  // namespace kapro
