#pragma once
// "Cancelamento de Nota Fiscal de Saída": the reason and the re-print choice of cancelling the
// billed-invoice list's current invoice, and the cancellation itself in one transaction: the
// fiscal-book note, the database's cancellation where the branch or billing method asks for it,
// the distribution's boxes freed, the order's state.
#include "billing/faturamento/U_nota_faturada.h"
#include "framework/forms/C_Filter.h"
#include "platform/data/query.h"
#include "platform/ui/controls.h"

namespace kapro::faturamento {

class TF_Nota_Fiscal_Cancela : public TFilter {
 public:
  TF_Nota_Fiscal_Cancela(db::Connection& conn, TF_Nota_Faturada& lista, QWidget* owner = nullptr);
  ~TF_Nota_Fiscal_Cancela() override;

  ui::Edit* Edit1;  // "Motivo do Cancelamento", 40 characters
  ui::CheckBox* CheckBox1;
  data::Query Q_Nota;

  void FormShow();
  void B_OKClick() override;
  void FormClose();

 private:
  db::Connection& conn_;
  TF_Nota_Faturada& lista_;
  std::string calculo_faturamento_;
};

}  // namespace kapro::faturamento
