#pragma once
// "Detalhes Pedidos Remessa Armazenagem": the boxes of the load list's orders, read only,
// grouped by order and product with their counts and weights.
#include "framework/forms/C_Form.h"
#include "platform/data/data_source.h"
#include "platform/data/query.h"
#include "platform/ui/grid.h"

namespace kapro {

class TF_Faturamento_Detalhe_Romaneio_Remessa : public TF_Single_Form5 {
 public:
  explicit TF_Faturamento_Detalhe_Romaneio_Remessa(db::Connection& conn, QWidget* owner = nullptr);
  ~TF_Faturamento_Detalhe_Romaneio_Remessa() override;
  data::Query Q_Item_Pedido_Lote;
  data::DataSource DS_Item_Pedido_Lote{&Q_Item_Pedido_Lote};
  ui::DBGrid* cxGridDBTableView3;
  // Reopens the boxes of the load list.
  void Abre(double romaneio);
};

}  // namespace kapro
