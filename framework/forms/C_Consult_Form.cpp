/*
 * Adds the detail and print buttons to the tool bar without binding a click handler.
 */
#include "framework/forms/C_Consult_Form.h"

namespace kapro {

TF_Consult_Form::TF_Consult_Form(QWidget* owner) : TF_Single_Form(owner) {
  setObjectName("F_Consult_Form");
  b_detalhe = ToolBar1->AddButton("b_detalhe", "&Detalhe");
  b_imprime = ToolBar1->AddButton("b_imprime", "&Imprime");
}

}  // namespace kapro
