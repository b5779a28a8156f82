#pragma once
// Single-window forms with a close button; Esc closes them through the pop-up menu.
#include "framework/forms/C_Global_Form.h"
#include "framework/forms/C_Global_Form5.h"
#include "framework/forms/enter_rule.h"
#include "platform/ui/menu.h"

namespace kapro {

class TF_Single_Form : public TF_Global_Form {
 public:
  explicit TF_Single_Form(QWidget* owner = nullptr);

  ui::SpeedButton* B_Sair;
  ui::PopupMenu* PopupMenu3;
  ui::MenuItem* Sair1;

  void B_SairClick() override;
  virtual void Sair1Click();
  virtual void FormCreate();
  virtual void FormShow() {}
  virtual void FormKeyPress(QWidget* sender, QChar& key);
};

class TF_Single_Form5 : public TF_Global_Form5 {
 public:
  explicit TF_Single_Form5(QWidget* owner = nullptr);

  ui::SpeedButton* B_Sair;
  ui::PopupMenu* PopupMenu3;
  ui::MenuItem* Sair1;

  void B_SairClick() override { Close(); }
  virtual void Sair1Click() { B_Sair->Click(); }
  virtual void FormCreate();
  virtual void FormShow() {}
  virtual void FormKeyPress(QWidget* sender, QChar& key);
};

// Binds the life-cycle events of a single form to its virtual handlers.
template <class F>
void BindSingleFormEvents(F* form) {
  form->KeyPreview = true;
  form->OnCreate = [form] { form->FormCreate(); };
  form->OnShow = [form] { form->FormShow(); };
  form->OnKeyPress = [form](QWidget* sender, QChar& key) { form->FormKeyPress(sender, key); };
}

}  // namespace kapro
