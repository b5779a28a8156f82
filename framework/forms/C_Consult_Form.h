#pragma once
// The first-generation consultation form: a single form with exit, detail and print buttons
// whose handlers the descendant sets.
#include "framework/forms/C_Form.h"

namespace kapro {

class TF_Consult_Form : public TF_Single_Form {
 public:
  explicit TF_Consult_Form(QWidget* owner = nullptr);
  ui::SpeedButton* b_detalhe;
  ui::SpeedButton* b_imprime;
};

}  // namespace kapro
