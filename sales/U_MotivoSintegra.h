#pragma once
// "Motivo para Liberação do Pedido": the reason typed when an order is enabled by hand without
// the tax-registry confirmation of its customer.
#include "framework/forms/C_Dialog_Form7.h"
#include "platform/ui/controls.h"

namespace kapro {

class TF_MotivoSintegra : public TCF_Dialog_Form7 {
 public:
  explicit TF_MotivoSintegra(QWidget* owner = nullptr);
  ~TF_MotivoSintegra() override { DestroyControls(); }
  ui::Memo* Memo1;
  bool ok = false;
  // A reason is required: without one the dialog warns and stays open.
  void B_OKClick() override;
  void FormShow() { ok = false; }
};

}  // namespace kapro
