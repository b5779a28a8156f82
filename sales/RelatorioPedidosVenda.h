#pragma once
// The order report of layout "Venda" (Report1): per order its header, the items with their
// totals and the notes; one order after the other, one or two per page.
#include <functional>
#include <string>

#include "framework/reports/U_Relatorio_Default5.h"
#include "platform/print/row_source.h"
#include "sales/ImpressaoPedidos.h"

namespace kapro {

class TRelatorioPedidosVenda : public TF_Relatorio_Default5 {
 public:
  // `pedidos` and `itens` as PreparaConsultasPedidos leaves them; the items are reopened for
  // each order as its header prints.
  TRelatorioPedidosVenda(data::DataSet& pedidos, data::Query& itens, TFormatoPagina formato,
                         std::function<std::string()> logotipo = {});

 private:
  void MontaCabecalhoPedido();
  void MontaItens();
  void MontaRodapePedido();

  data::DataSet& pedidos_;
  data::Query& itens_;
  TFormatoPagina formato_;
  print::DataSetRows linhasPedidos_;
  print::DataSetRows linhasItens_;
  int vQtdePedidos_ = 1;
};

}  // namespace kapro
