/*
 * Turns the OK and Cancel buttons into a modal result through virtual handlers that descendants
 * can extend.
 */
#include "framework/forms/C_Dialog_Form7.h"

namespace kapro {

TCF_Dialog_Form7::TCF_Dialog_Form7(QWidget* owner) : TCF_Global_Form7(owner) {
  setObjectName("CF_Dialog_Form7");
  B_OK = ToolBar1->AddButton("B_OK", "&OK", "Confirma a operação");
  B_Cancela = ToolBar1->AddButton("B_Cancela", "&Cancela", "Cancelar a operação");
  B_OK->OnClick = [this] { B_OKClick(); };
  B_Cancela->OnClick = [this] { B_CancelaClick(); };
}

void TCF_Dialog_Form7::End(ui::ModalResult result) {
  // The result is set before closing, so it is already in place when the form closes.
  SetModalResult(result);
  if (!IsModal()) Close();
}

}  // namespace kapro
