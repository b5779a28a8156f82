#pragma once
// The billed-invoice form and the standalone-invoice form as the receivable titles see them:
// while one exists, a title saved from it is linked to its current invoice. The billed-invoice
// form is billing's (billing/faturamento/U_nota_faturada.h) and the standalone-invoice list
// standalone's (standalone/U_Nota_Avulsa.h); each holds this part of itself, reached through the
// global instance the receivables forms read.
#include <QWidget>

#include "framework/forms/C_Global_Form7.h"
#include "platform/data/query.h"
#include "platform/db/connection.h"
#include "platform/ui/controls.h"

namespace kapro {

// What the titles read of the billed-invoice form: its list of invoices, whose current row is
// the invoice (SEQUENCIAL_NOTA_SAIDA) and sales order (SEQUENCIAL_PEDIDO) a title is linked to.
class TNotaFaturadaTitulos {
 public:
  // Becomes F_Nota_Faturada.
  explicit TNotaFaturadaTitulos(db::Connection& conn);
  virtual ~TNotaFaturadaTitulos();
  TNotaFaturadaTitulos(const TNotaFaturadaTitulos&) = delete;
  TNotaFaturadaTitulos& operator=(const TNotaFaturadaTitulos&) = delete;

  data::Query Q_Nota_Fiscal;
};

// What the titles read of the standalone-invoice list (standalone/U_Nota_Avulsa.h): its list
// of invoices, whose current row is the invoice (SEQUENCIAL_NOTA_SAIDA) a title is linked to.
class TNotaAvulsaTitulos {
 public:
  // Becomes F_Nota_Avulsa.
  explicit TNotaAvulsaTitulos(db::Connection& conn);
  virtual ~TNotaAvulsaTitulos();
  TNotaAvulsaTitulos(const TNotaAvulsaTitulos&) = delete;
  TNotaAvulsaTitulos& operator=(const TNotaAvulsaTitulos&) = delete;

  data::Query Q_Nota_Saida;
};

// Null while the form does not exist.
extern TNotaFaturadaTitulos* F_Nota_Faturada;
extern TNotaAvulsaTitulos* F_Nota_Avulsa;
// Billing's outgoing-invoice detail ("Detalhes Nota Fiscal"): lives with the billed-invoice form.
extern QWidget* F_Faturamento_Nota_Saida;

// Links title `titulo` to invoice `nota`: their link row takes the order `pedido` (keeps its
// order when `mantemPedido`); without a link row one is inserted with `pedido`. Without an
// invoice nothing is linked.
void RelacionaTituloNota(db::Connection& conn, const Variant& titulo, const Variant& nota,
                         const Variant& pedido, bool mantemPedido);

}  // namespace kapro
