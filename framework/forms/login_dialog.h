#pragma once
// The approval dialogs: a database user name and password, proved through the database layer,
// and the confirmed user's rights read from the employee table. The password only reaches
// the proof: it is masked, never stored, logged or shown.
#include <string>

#include "framework/forms/C_Filter.h"
#include "platform/db/connection.h"

namespace kapro {

class LoginDialogBase : public TFilter {
 public:
  LoginDialogBase(db::Connection* connection, QWidget* owner);

  ui::Label* Image1;
  ui::Label* Label1;
  ui::Label* Label2;
  ui::Edit* Usuario;  // upper case
  ui::Label* Label3;
  ui::Edit* Senha;  // lower case, masked

 protected:
  // Proves the typed user and password; false on wrong credentials or any database error.
  bool Prova();
  // Shows "Senha e usuário não combinam !" and focuses the password.
  void Recusa();
  void PreencheUsuario();
  // The right in column `coluna` of the employee row of the typed user is 1.
  bool Direito(const std::string& coluna);
  db::Connection* connection_;
};

class TF_Login_Confirmacao : public LoginDialogBase {
 public:
  explicit TF_Login_Confirmacao(db::Connection* connection, QWidget* owner = nullptr);
  bool conectou = false;
  std::string current_user;
  int codigo_user = 0;

  void B_OKClick() override;
  void B_CancelaClick() override;
  // Enter is left to the focused control.
  void FormKeyPress(QWidget*, QChar&) override {}
  bool permiteClienteDevRomaneio() { return Direito("PERMITE_CLIENTE_DEV_ROMANEIO"); }
};

class TF_Verifica_Senha : public LoginDialogBase {
 public:
  explicit TF_Verifica_Senha(db::Connection* connection, QWidget* owner = nullptr);
  bool Conectou = false;
  bool encerra_item = false;

  void B_OKClick() override;
  bool Usuario_Liberado() {
    return Direito(encerra_item ? "ENCERRAR_ITEM_EXPEDICAO" : "LIBERAR_EXPEDICAO");
  }
};

}  // namespace kapro
