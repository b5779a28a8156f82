#pragma once
// The fifth-generation toolbar skeleton: the same strip with a separator panel in the bar.
#include "framework/forms/C_Global_Form.h"

namespace kapro {

class TF_Global_Form5 : public TF_Global_Form {
 public:
  explicit TF_Global_Form5(QWidget* owner = nullptr);
  ui::Panel* Panel_Separator_1;
};

}  // namespace kapro
