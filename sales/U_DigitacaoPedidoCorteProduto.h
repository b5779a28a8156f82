#pragma once
// "Cortar Produto do Pedido": takes part of the quantity of the order's current item away, with
// a justification, and keeps it on the item as a pending cut of the customer.
#include "framework/forms/C_Single_Form.h"
#include "platform/ui/controls.h"
#include "sales/pedido_corte.h"

namespace kapro {

class TF_DigitacaoPedidoCorteProduto : public TCF_Single_Form7 {
 public:
  // `item`: SEQUENCIAL_ITEM of the order item cut.
  TF_DigitacaoPedidoCorteProduto(db::Connection& conn, const Variant& item, QWidget* owner);
  ~TF_DigitacaoPedidoCorteProduto() override { DestroyControls(); }

  ui::Label* LBL_CodigoProduto;
  ui::Label* LBL_Nome;
  ui::Label* LBL_Quantidade;
  ui::Label* LBL_ValorUnitario;
  ui::Label* LBL_QuantidadeOriginal;
  ui::Label* LBL_QuantidadeCorte;
  ui::Edit* nedtQtdeCortar;
  ui::Memo* mmJustificativa;
  ui::SpeedButton* btnCortarProduto;
  ui::MenuItem* CortarProduto1;

  void FormShow();
  void btnCortarProdutoClick();
  // The quantity typed (0 when empty or not a number).
  double QuantidadeCortar() const;

 private:
  void FormKeyPress(QChar& key);
  db::Connection& conn_;
  pedido::ItemCorte item_;
};

}  // namespace kapro
