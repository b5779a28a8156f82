#pragma once
// "Histórico Transação Pagamento": the card transaction history of one sales order, read only,
// as the payment-link client recorded it.
#include "framework/forms/C_Form.h"
#include "platform/data/data_source.h"
#include "platform/data/query.h"
#include "platform/ui/grid.h"

namespace kapro {

class TF_HistoricoTransacaoPagamento : public TF_Single_Form5 {
 public:
  explicit TF_HistoricoTransacaoPagamento(db::Connection& conn, QWidget* owner = nullptr);
  ~TF_HistoricoTransacaoPagamento() override;
  void SetSequencialPedido(double ASequencialPedido) { VSequencialPedido = ASequencialPedido; }
  void FormShow() override;

  data::Query Q_HistoricoTransacaoPagamento;
  data::DataSource DS_HistoricoTransacaoPagamento{&Q_HistoricoTransacaoPagamento};
  ui::CxGrid* cxGridTransacao;

 private:
  double VSequencialPedido = 0;
};

// Keeps the form registered in a library that links this folder.
void VinculaFormsHistoricoTransacao();

}  // namespace kapro
