#pragma once
// "Motivo Cancelamento Carga MultiCTe": the reason of a platform load's cancellation, at least
// 20 characters with its line breaks.
#include "framework/forms/C_Form.h"
#include "platform/ui/controls.h"

namespace kapro::frete {

class TF_MultiCTeMotivoCancelamento : public TF_Single_Form5 {
 public:
  explicit TF_MultiCTeMotivoCancelamento(QWidget* owner = nullptr);
  ~TF_MultiCTeMotivoCancelamento() override;

  ui::Memo* edtMotivo;
  ui::SpeedButton* btnConfirmar;

  void FormShow() override;
  // Closes with OK when the reason is long enough; else says so and stays open.
  void btnConfirmarClick();
  // The memo's lines, each ending in a line break.
  std::string Motivo() const;
};

}  // namespace kapro::frete
