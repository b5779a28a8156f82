#pragma once
// The print parameter dialog of the second generation (preview, print and exit buttons), and
// the double-click guard both generations put on their preview and print buttons: while one
// handler runs, a second click on either button ends silently.
#include <functional>
#include <initializer_list>
#include <vector>

#include "framework/forms/C_Global_Form.h"
#include "platform/ui/menu.h"

namespace kapro {

class GuardaCliques {
 public:
  // Keeps the buttons' handlers and binds the guard in their place.
  void Protege(ui::Form& form, std::initializer_list<ui::SpeedButton*> botoes);
  bool BotaoClicado() const { return clicado_; }

 private:
  bool clicado_ = false;
};

class TF_Print_Form : public TF_Global_Form {
 public:
  explicit TF_Print_Form(QWidget* owner = nullptr);

  ui::SpeedButton *B_Visualiza, *B_Imprime, *B_Sair;
  ui::PopupMenu* PopupMenu1;
  ui::MenuItem *Visualiza1, *Imprime1, *Sair1;

  virtual void FormCreate();
  virtual void FormShow();
  void B_SairClick() override { Close(); }
  void B_ConfiguraClick();
  bool BotaoClicado() const { return guarda_.BotaoClicado(); }

 private:
  GuardaCliques guarda_;
};

}  // namespace kapro
