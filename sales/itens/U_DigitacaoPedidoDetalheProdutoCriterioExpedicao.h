#pragma once
// "Detalhes Critério Expedição": one shipping criterion of the order item, a range of
// production or validity dates or a batch number, with the quantity it covers; typed in the
// item form's own criteria data set.
#include "framework/forms/C_DetailGrid5.h"
#include "platform/ui/controls.h"
#include "platform/ui/db_controls.h"

namespace kapro {

class TF_DigitacaoPedidoDetalheProduto;

class TF_DigitacaoPedidoDetalheProdutoCriterioExpedicao : public TF_DetailGrid5 {
 public:
  explicit TF_DigitacaoPedidoDetalheProdutoCriterioExpedicao(
      TF_DigitacaoPedidoDetalheProduto& item);
  ~TF_DigitacaoPedidoDetalheProdutoCriterioExpedicao() override;

  ui::Panel *pnlData, *pnlNumeroLote;
  ui::DBEdit *edtDataInicial, *edtDataFinal, *edtNumeroLote, *edtQuantidade;

  void FormShow() override;
  // Refuses missing or inverted dates and a blank batch, then saves and closes.
  void B_GravaClick() override;

 private:
  TF_DigitacaoPedidoDetalheProduto& item_;
};

}  // namespace kapro
