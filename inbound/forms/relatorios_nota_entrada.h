#pragma once
// The inbound invoice list's prints of one invoice: the print dialog of the invoice with its
// items, and the receipt of the goods, signed by the user who confirmed it.
#include <string>

#include "framework/reports/C_Print_Form.h"
#include "platform/data/query.h"
#include "platform/print/band_report.h"
#include "platform/print/row_source.h"

namespace kapro {

class TF_Nota_Entrada_Novo;

// The invoice (SEQUENCIAL_NOTA_ENTRADA) with its parties, totals and items, in item order.
class RelatorioNotaEntradaUnica : public print::BandReport {
 public:
  RelatorioNotaEntradaUnica(db::Connection& conn, double nota);

  data::Query Q_Nota, Q_Itens;

 private:
  print::DataSetRows linhas_;
};

// "Impressão da Nota de Entrada": previews or prints the list's current invoice.
class TF_Rel_Nota_Entrada_Unica : public TF_Print_Form {
 public:
  TF_Rel_Nota_Entrada_Unica(db::Connection& conn, TF_Nota_Entrada_Novo& lista);
  ~TF_Rel_Nota_Entrada_Unica() override { DestroyControls(); }

  void FormShow() override;
  void B_ImprimeClick(ui::SpeedButton* sender);

 private:
  db::Connection& conn_;
  TF_Nota_Entrada_Novo& lista_;
};

// The receipt of an inbound invoice: the company receives the invoice's goods from its
// supplier. Its queries take :sequencial_nota: Q_Recibo the invoice and its parties,
// Q_Ordem_Compra the purchase orders it delivers, Q_Executor the employee the invoice names,
// Q_Autorizante the employee whose login stored it. QRLabel9, QRLabel20 and QRLabel21 print the
// executor, the authoriser and the orders; QRLabel22 the user the caller confirmed.
class TF_Relatorio_Recibo_Nota : public print::BandReport {
 public:
  explicit TF_Relatorio_Recibo_Nota(db::Connection& conn);

  data::Query Q_Recibo, Q_Ordem_Compra, Q_Executor, Q_Autorizante;

  // Opens the four queries on the invoice.
  void Abre(double nota);

 private:
  void AntesDoRecibo(print::Band& band);
  print::DataSetRows linhas_;
};

}  // namespace kapro
