/*
 * Asks for a database user and password and reports whether they match. The base class builds the
 * fields and handles the keys, Prova and Recusa do the check and the refusal, and the two derived
 * dialogs record the result in their own flag. A refused attempt leaves the dialog open for
 * another try. Callers read the flag after closing and only then ask for a right.
 */
#include "framework/forms/login_dialog.h"

#include <QGridLayout>

#include "framework/db/helpers.h"
#include "platform/data/query.h"
#include "platform/db/auth.h"

namespace kapro {

LoginDialogBase::LoginDialogBase(db::Connection* connection, QWidget* owner)
    : TFilter(owner), connection_(connection) {
  SetCaption("Login");
  resize(320, 200);
  auto* grid = new QGridLayout(Client());
  Image1 = new ui::Label("Image1", "", Client());
  Label1 = new ui::Label("Label1", "Digite o nome do usuário e a senha", Client());
  Label2 = new ui::Label("Label2", "Usuário", Client());
  Usuario = new ui::Edit("Usuario", Client());
  Usuario->SetCharCase(ui::CharCase::ecUpperCase);
  Label3 = new ui::Label("Label3", "Senha", Client());
  Senha = new ui::Edit("Senha", Client());
  Senha->SetCharCase(ui::CharCase::ecLowerCase);
  Senha->SetPasswordChar(true);
  grid->addWidget(Image1, 0, 0, 3, 1);
  grid->addWidget(Label1, 0, 1, 1, 2);
  grid->addWidget(Label2, 1, 1);
  grid->addWidget(Usuario, 1, 2);
  grid->addWidget(Label3, 2, 1);
  grid->addWidget(Senha, 2, 2);

  Usuario->OnKeyDown = [this](int& key, int) {
    if (key == Qt::Key_Escape) B_Cancela->Click();
  };
  Senha->OnKeyDown = [this](int& key, int) {
    if (key == Qt::Key_Escape) B_Cancela->Click();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      // Cleared before the click so that the same Enter is not handled a second time.
      key = 0;
      B_OK->Click();
    }
  };
}

bool LoginDialogBase::Prova() {
  try {
    return db::ProveUserPassword(*connection_, Usuario->Text(), Senha->Text());
  } catch (const std::exception&) {
    return false;
  }
}

void LoginDialogBase::Recusa() {
  ui::MessageDlg("Senha e usuário não combinam !", ui::MsgDlgType::Error, {ui::ModalResult::Ok});
  Senha->setFocus();
}

void LoginDialogBase::PreencheUsuario() {
  Usuario->SetText(UsuarioBanco(*connection_));
}

// The column name becomes part of the SQL text because an identifier cannot be a parameter, so
// pass fixed names only, as the derived dialogs do. The query looks at the typed user name alone;
// its answer counts only after Prova has succeeded.
bool LoginDialogBase::Direito(const std::string& coluna) {
  data::Query q(connection_);
  q.SQL.Assign({"SELECT " + coluna, "  FROM KAPRO_RH.FUNCIONARIO", " WHERE USERNAME = :USUARIO"});
  q.ParamByName("USUARIO").SetAsString(Usuario->Text());
  q.Open();
  // A user without an employee row has no right, and neither does one whose column holds anything
  // but 1.
  return !q.IsEmpty() && q.Fields(0).AsInteger() == 1;
}

TF_Login_Confirmacao::TF_Login_Confirmacao(db::Connection* connection, QWidget* owner)
    : LoginDialogBase(connection, owner) {
  setObjectName("F_Login_Confirmacao");
  OnActivate = [this] { PreencheUsuario(); };
}

void TF_Login_Confirmacao::B_OKClick() {
  conectou = Prova();
  if (!conectou) return Recusa();
  // Set on success only and not cleared by a cancel, so conectou has to be read first.
  current_user = Usuario->Text();
  Close();
}

void TF_Login_Confirmacao::B_CancelaClick() {
  conectou = false;
  Close();
}

TF_Verifica_Senha::TF_Verifica_Senha(db::Connection* connection, QWidget* owner)
    : LoginDialogBase(connection, owner) {
  setObjectName("F_Verifica_Senha");
  OnShow = [this] {
    PreencheUsuario();
    // Resets the flag at each showing, so a reused dialog does not keep an earlier approval.
    Conectou = false;
  };
  // Replaces the handler installed by the base constructor, hence the repeated Escape case; Enter
  // here moves on to the password.
  Usuario->OnKeyDown = [this](int& key, int) {
    if (key == Qt::Key_Escape) B_Cancela->Click();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      key = 0;
      Senha->setFocus();
    }
  };
}

void TF_Verifica_Senha::B_OKClick() {
  Conectou = Prova();
  if (!Conectou) return Recusa();
  Close();
}

}  // namespace kapro
