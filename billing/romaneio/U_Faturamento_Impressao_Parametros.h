#pragma once
// "Impressão": the first and last load list of the billing desk's delivery-order print.
#include "framework/forms/C_Filter.h"
#include "platform/ui/controls.h"

namespace kapro {

class TF_Faturamento_Impressao_Parametros : public TFilter {
 public:
  explicit TF_Faturamento_Impressao_Parametros(QWidget* owner = nullptr);
  ui::Edit *Romaneio_Inicial, *Romaneio_Final;
  // Both edits cleared, the first focused.
  void FormShow();
  // OK only for a range of load lists above zero whose first is not after its last; a refusal
  // keeps the dialog open with what was typed.
  void B_OKClick() override;
  void B_CancelaClick() override;
};

}  // namespace kapro
