#pragma once
// "Redes Lojas": ticks the stores of the order customer's chain that take part in the order's
// distribution and writes the choice into the distribution rows of its items.
#include "framework/forms/C_Single_Form.h"
#include "platform/data/data_source.h"
#include "platform/data/mem_table.h"
#include "platform/db/connection.h"
#include "platform/ui/grid.h"

namespace kapro {

class TF_DigitacaoPedidoDetalhesRedeLojas : public TCF_Single_Form7 {
 public:
  // `pedido`: SEQUENCIAL_PEDIDO of the distributed order.
  TF_DigitacaoPedidoDetalhesRedeLojas(db::Connection& conn, const Variant& pedido, QWidget* owner);
  ~TF_DigitacaoPedidoDetalhesRedeLojas() override;

  ui::SpeedButton* B_Adicionar;
  ui::DBGrid* cxGridRedesLojasDBTV;
  data::MemTable Q_RedesLojas;
  data::DataSource DS_RedesLojas{&Q_RedesLojas};
  int qtdeAdicionada = 0;

  void FormShow();
  void B_AdicionarClick();

 private:
  void SelecionadoAlterado(data::Field& campo);
  void GravaLojasSelecionadas();
  db::Connection& conn_;
  Variant pedido_;
  bool revertendo_ = false;
};

}  // namespace kapro
