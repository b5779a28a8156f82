#pragma once
// Closing, reopening and cancelling a standalone invoice on the database, each in one
// transaction of its own: a failure anywhere leaves the invoice, its e-document, its items
// and its titles as they were.
#include <string>

#include "core/datetime.h"
#include "platform/db/connection.h"

namespace kapro::avulsa {

// NFE_TRANSMITIDA_FORA_SISTEMA of the category is 1: the category's NF-e are sent outside this
// system.
bool NFeTrasmitidaForaSistema(db::Connection& conn, const Variant& categoria);

struct ResultadoFechamento {
  int Divergencias = 0;  // rows the validation wrote in KAPRO_MAT.NOTA_SAIDA_DIVERGENCIA
  std::string Situacao;  // 'G', 'I', or empty when the invoice stays open
};
// "Fec&har": the database validates the invoice; without divergences it is closed ('G'), or
// authorised ('I') with its e-document row 'A' when its category's NF-e are sent outside the
// system; with divergences it stays open. The freight is spread over the items either way.
ResultadoFechamento FechaNotaAvulsa(db::Connection& conn, const Variant& nota);
// "&Reabrir": the invoice open again (SITUACAO Null).
void ReabreNotaAvulsa(db::Connection& conn, const Variant& nota);
// cancelarNfeSistema: the e-document cancelled by the database package, the session user
// recorded first.
void CancelarNfeSistema(db::Connection& conn, const Variant& idNotaFiscal,
                        TDateTime dataCancelamento);
// "Cance&la" once confirmed: the e-document of the invoice cancelled; false when the invoice
// row is missing (nothing is done).
bool CancelaNotaForaSistema(db::Connection& conn, const Variant& nota);

// The list's cancellation command: false for an NF-e of the company's own emitter in
// production (utiliza_nfe 1, tipo_ambiente 1, tipo_emissor 1) that does not go on paper; such
// an invoice is cancelled through the e-document manager.
bool CancelamentoPeloDialogo(db::Connection& conn, const Variant& nota, int utilizaNfe,
                             int tipoAmbiente, int tipoEmissor);
// The cancellation dialog's "&OK": the invoice cancelled by the database, its reason (cut to 40
// characters) kept in OBSERVACOES_LIVROS_FISCAIS, SITUACAO 'C', under a category with asset
// control each item's asset put back where the item found it, and the open value of each of its
// titles that carry bank instructions written off for the list's company, once per title. A
// transfer to a company whose data lie behind a database link is refused first when that
// company already entered the invoice (its inbound invoice of the same number, supplier and
// emission date).
void CancelaNotaAvulsa(db::Connection& conn, const Variant& nota, const Variant& empresa,
                       const std::string& motivo);

// "Release for a new print": the invoice back to 'G'.
void LiberaNovaImpressao(db::Connection& conn, const Variant& nota);

}  // namespace kapro::avulsa
