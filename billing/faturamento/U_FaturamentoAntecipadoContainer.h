#pragma once
// "Faturamento Antecipado": the invoice issued in advance that a load list of a customer billed
// in advance is tied to instead of a new invoice. Only an authorised invoice, or one in typing
// in a contingency mode, of a customer of the load list's orders, that has billed no order yet
// and whose order has no container, may be chosen.
#include "billing/faturamento/U_Faturamento.h"
#include "framework/forms/C_Form.h"
#include "platform/db/connection.h"
#include "platform/ui/controls.h"

namespace kapro {

class TF_FaturamentoAntecipadoContainer : public TF_Single_Form5 {
 public:
  TF_FaturamentoAntecipadoContainer(db::Connection& conn, TF_Faturamento& faturamento,
                                    QWidget* owner = nullptr);
  ~TF_FaturamentoAntecipadoContainer() override;

  // SEQUENCIAL_NOTA_SAIDA of the chosen invoice; 0 when none.
  double SequencialNotaFiscalAntecipada = 0;

  ui::Label* lblEmpresa;
  ui::CheckBox* chkPeriodo;
  ui::Edit *edtDataInicial, *edtDataFinal;
  ui::Edit* edtNotaFiscal;
  ui::SpeedButton* btnNotaFiscal;
  ui::Label* txtNotaFiscal;
  ui::SpeedButton* btnConfirmar;

  void FormShow() override;
  void chkPeriodoClick();
  void btnNotaFiscalClick();
  // The typed number (or, after a search, the chosen invoice) must be eligible.
  void edtNotaFiscalExit();
  void B_SairClick() override;

 private:
  void Valida(bool escolhida);
  db::Connection& conn_;
  TF_Faturamento& faturamento_;
};

}  // namespace kapro
