#pragma once
// "Impressão de Pedidos": prints the orders the order list handed over in the list table, in
// layout "Venda" or "Distribuição" (the order reports) or "Venda (Matricial)" (the dot-matrix
// layout), one or two orders per page or one after the other.
#include "framework/reports/C_Print_Form5.h"
#include "platform/data/query.h"
#include "platform/print/text_printer.h"
#include "platform/ui/controls.h"

namespace kapro {

class TF_DigitacaoPedidoParametroRelatorio : public TF_Print_Form5 {
 public:
  explicit TF_DigitacaoPedidoParametroRelatorio(db::Connection& conn, QWidget* owner = nullptr);

  ui::Label *Label1, *Label2;   // "Empresa" and the order list company's name
  ui::RadioGroup* RadioGroup1;  // "Layout"
  ui::RadioGroup* RadioGroup2;  // "Formato Página"
  ui::CheckBox* CheckBox2;      // only orders not yet printed, for layout "Distribuição"
  data::Query Q_Pedidos;
  data::Query Q_ItemPedido;
  print::TRDprint RDprint1;

  // A company of print model "B" prints its alternative layout, one order per page, whatever
  // the groups show: both are set and disabled.
  void FormShow();
  void RadioGroup1Click();
  void RadioGroup2Click();
  // Both buttons: `imprime` for B_Imprime (to the printer), else to the preview.
  void B_ImprimeClick(bool imprime);

 private:
  bool modeloB_ = false;
};

}  // namespace kapro
