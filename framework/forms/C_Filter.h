#pragma once
// Empty OK/Cancel dialogs with the Enter rule; descendants add their own fields.
#include "framework/forms/C_Global_Form.h"
#include "framework/forms/enter_rule.h"

namespace kapro {

// Both buttons only close: a modal dialog ends with Cancel unless a descendant sets OK.
class TFilter : public TF_Global_Form {
 public:
  explicit TFilter(QWidget* owner = nullptr);
  ui::SpeedButton* B_OK;
  ui::SpeedButton* B_Cancela;
  virtual void B_OKClick() { Close(); }
  virtual void B_CancelaClick() { Close(); }
  virtual void FormKeyPress(QWidget* sender, QChar& key);
};

// Each button first takes the focus from the field being edited (so its exit handling
// runs), then ends the dialog with OK or Cancel.
class TFilter5 : public TF_Global_Form {
 public:
  explicit TFilter5(QWidget* owner = nullptr);
  ui::SpeedButton* SpeedButton2;  // OK
  ui::SpeedButton* SpeedButton1;  // Cancela
  virtual void SpeedButton2Click();
  virtual void SpeedButton1Click();
  virtual void FormKeyPress(QWidget* sender, QChar& key);
};

}  // namespace kapro
