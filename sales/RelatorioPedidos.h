#pragma once
// The order reports of layouts "Venda" (Report1) and "Distribuição" (Report2): per order its
// header, the items with their totals and the notes; one order after the other, one or two per
// page.
#include <functional>
#include <string>

#include "framework/reports/U_Relatorio_Default5.h"
#include "platform/print/row_source.h"
#include "sales/ImpressaoPedidos.h"

namespace kapro {

// Report1, Report2 and RepModeloB (the company's alternative layout).
enum class TLayoutRelatorioPedido { Venda, Distribuicao, ModeloB };

class TRelatorioPedidos : public TF_Relatorio_Default5 {
 public:
  // `pedidos` and `itens` as PreparaConsultasPedidos leaves them; the items are reopened for
  // each order as its header prints.
  TRelatorioPedidos(data::DataSet& pedidos, data::Query& itens, TFormatoPagina formato,
                    TLayoutRelatorioPedido layout = TLayoutRelatorioPedido::Venda,
                    std::function<std::string()> logotipo = {});

 private:
  void MontaCabecalhoPedido();
  void MontaItens();
  void MontaRodapePedido();

  data::DataSet& pedidos_;
  data::Query& itens_;
  TFormatoPagina formato_;
  TLayoutRelatorioPedido layout_;
  print::DataSetRows linhasPedidos_;
  print::DataSetRows linhasItens_;
  int vQtdePedidos_ = 1;
};

}  // namespace kapro
