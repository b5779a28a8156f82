#pragma once
// TF_eDocCancelamento: the server manager's cancellation dialog. It asks the justification and
// hands it to the manager (dadosCancelamento); it cancels nothing itself.
#include "framework/forms/C_Global_Form7.h"
#include "platform/data/query.h"
#include "platform/ui/controls.h"

namespace kapro {

class TF_eDoc;

class TF_eDocCancelamento : public TCF_Global_Form7 {
 public:
  TF_eDocCancelamento(TF_eDoc& manager, data::Query& notas, QWidget* owner = nullptr);
  ~TF_eDocCancelamento() override;

  ui::SpeedButton* B_OK;
  ui::SpeedButton* B_Sair;
  ui::Memo* MemoJustificativaCancelamento;
  int imprime = 0;
  bool vConfirma = false;
  std::string vMotivoCancelamento = "D";

  // Public and without effect, as the managers call it before showing the dialog.
  void validaReimpressao(const std::string& tipo);
  // Fewer than 15 characters: the message and a silent abort.
  void validaJustificativa(const std::string& justificativa);
  void B_OKClick();
  void B_SairClick();

 private:
  TF_eDoc& manager_;
  data::Query& notas_;
};

}  // namespace kapro
