/*
 * Adds a separator panel to ToolBar1, which the base constructor must already have created.
 */
#include "framework/forms/C_Global_Form5.h"

namespace kapro {

TF_Global_Form5::TF_Global_Form5(QWidget* owner) : TF_Global_Form(owner) {
  setObjectName("F_Global_Form5");
  Panel_Separator_1 = new ui::Panel("Panel_Separator_1", ToolBar1);
  ToolBar1->AddControl(Panel_Separator_1, 1);
}

}  // namespace kapro
