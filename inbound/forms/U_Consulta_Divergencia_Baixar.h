#pragma once
// "Informe uma Justificativa...": the justification of a divergence write-off or of a
// workflow request, at most 250 characters; OK ends the dialog only with a text.
#include <string>

#include "framework/forms/C_Filter.h"
#include "platform/ui/controls.h"
#include "platform/ui/menu.h"

namespace kapro {

class TF_Consulta_Divergencia_Baixar : public TFilter {
 public:
  explicit TF_Consulta_Divergencia_Baixar(QWidget* owner = nullptr);
  ui::Memo* Memo1;
  ui::PopupMenu* PopupMenu1;
  ui::MenuItem* Cancela1;
  void B_OKClick() override;
  void B_CancelaClick() override;
};

}  // namespace kapro
