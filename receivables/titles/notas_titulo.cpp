/*
 * Registers each invoice form in a global pointer for as long as it lives, and links receivable
 * titles to invoices. The link is written update first: an insert follows when the update touched
 * no row, so repeating a call for the same title and invoice adds no second row.
 */
#include "receivables/titles/notas_titulo.h"

#include "core/format.h"
#include "framework/db/helpers.h"

namespace kapro {

TNotaFaturadaTitulos* F_Nota_Faturada = nullptr;
TNotaAvulsaTitulos* F_Nota_Avulsa = nullptr;
QWidget* F_Faturamento_Nota_Saida = nullptr;

TNotaFaturadaTitulos::TNotaFaturadaTitulos(db::Connection& conn) : Q_Nota_Fiscal(&conn) {
  F_Nota_Faturada = this;
}

TNotaFaturadaTitulos::~TNotaFaturadaTitulos() {
  // A newer instance may have taken over the pointer; clearing it unconditionally would hide that
  // live form.
  if (F_Nota_Faturada == this) F_Nota_Faturada = nullptr;
}

TNotaAvulsaTitulos::TNotaAvulsaTitulos(db::Connection& conn) : Q_Nota_Saida(&conn) {
  F_Nota_Avulsa = this;
}

TNotaAvulsaTitulos::~TNotaAvulsaTitulos() {
  if (F_Nota_Avulsa == this) F_Nota_Avulsa = nullptr;
}

void RelacionaTituloNota(db::Connection& conn, const Variant& titulo, const Variant& nota,
                         const Variant& pedido, bool mantemPedido) {
  if (nota.IsNullOrEmpty()) return;  // a form without a current invoice links nothing
  // With mantemPedido the update writes the title number back over itself: it changes no data, but
  // its row count tells whether the link exists.
  auto altera = conn.Prepare(
      mantemPedido ? "UPDATE KAPRO_FIN.RELACIONAMENTO_TITULO_RECEBER "
                     "SET SEQUENCIAL_TITULO_RECEBER = :TITULO "
                     "WHERE SEQUENCIAL_NOTA_SAIDA = :NOTA AND SEQUENCIAL_TITULO_RECEBER = :TITULO"
                   : "UPDATE KAPRO_FIN.RELACIONAMENTO_TITULO_RECEBER "
                     "SET SEQUENCIAL_PEDIDO = :PEDIDO "
                     "WHERE SEQUENCIAL_NOTA_SAIDA = :NOTA AND SEQUENCIAL_TITULO_RECEBER = :TITULO");
  altera->SetParam("TITULO", titulo);
  altera->SetParam("NOTA", nota);
  // PEDIDO is bound here only when the chosen text contains it; the insert below takes the order
  // in both cases.
  if (!mantemPedido) altera->SetParam("PEDIDO", pedido);
  altera->Execute();
  if (altera->RowsAffected() > 0) return;
  auto insere = conn.Prepare(
      "INSERT INTO KAPRO_FIN.RELACIONAMENTO_TITULO_RECEBER (SEQUENCIAL_RELACIONAMENTO, "
      "SEQUENCIAL_TITULO_RECEBER, SEQUENCIAL_PEDIDO, SEQUENCIAL_NOTA_SAIDA) "
      "VALUES (:ID, :TITULO, :PEDIDO, :NOTA)");
  insere->SetParam("ID",
                   Variant(ProximoSequencial(conn, "KAPRO_FIN.SQ_RELACIONAMENTO_TITULO_RECEB")));
  insere->SetParam("TITULO", titulo);
  insere->SetParam("PEDIDO", pedido);
  insere->SetParam("NOTA", nota);
  insere->Execute();
}

}  // namespace kapro
