#pragma once
// The seventh-generation OK/Cancel dialog. Descendants run their checks in B_OKClick and
// then call the inherited handler.
#include "framework/forms/C_Global_Form7.h"

namespace kapro {

class TCF_Dialog_Form7 : public TCF_Global_Form7 {
 public:
  explicit TCF_Dialog_Form7(QWidget* owner = nullptr);
  ui::SpeedButton* B_OK;
  ui::SpeedButton* B_Cancela;
  virtual void B_OKClick() { End(ui::ModalResult::Ok); }
  virtual void B_CancelaClick() { End(ui::ModalResult::Cancel); }

 private:
  // Sets the result; a form shown without modality just closes.
  void End(ui::ModalResult result);
};

}  // namespace kapro
