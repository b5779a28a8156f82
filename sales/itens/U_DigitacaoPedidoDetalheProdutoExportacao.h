#pragma once
// "Detalhe Itens Exportação": one inbound invoice the item's goods came from (indirect export),
// with the quantity the item exports of it and the export registration number; typed in the
// item form's own references data set.
#include "framework/forms/C_DetailGrid5.h"
#include "platform/ui/controls.h"
#include "platform/ui/db_controls.h"

namespace kapro {

class TF_DigitacaoPedidoDetalheProduto;

class TF_DigitacaoPedidoDetalheProdutoExportacao : public TF_DetailGrid5 {
 public:
  explicit TF_DigitacaoPedidoDetalheProdutoExportacao(TF_DigitacaoPedidoDetalheProduto& item);
  ~TF_DigitacaoPedidoDetalheProdutoExportacao() override;

  ui::DBEdit *edtNumeroRE, *edtNotaEntrada, *edtQuantidadeExportada;
  ui::SpeedButton* btnNE;

  // The export-purpose invoices of the item's product with a balance left, not referenced by
  // this item yet.
  std::string SqlNotas() const;
  void btnNEClick();
  // The typed invoice must hold an export-purpose item; its number, date, series and
  // supplier come along.
  void edtNotaEntradaExit();

 private:
  TF_DigitacaoPedidoDetalheProduto& item_;
};

}  // namespace kapro
