#pragma once
// A customer's return invoice and the occurrence reports it settles (KAPRO_VEN.
// BOLETIM_OCORRENCIA_DEV): the reports offered and bound, what each is worth, whether one was
// paid by card, and the physical reception of products an invoice may name. No widgets: the
// binding and unbinding are written at once, outside the header's save.
#include <string>

#include "core/variant.h"
#include "platform/data/dataset.h"
#include "platform/db/connection.h"

namespace kapro::entrada {

// Q_BO: the reports bound to the invoice (parameter SEQUENCIAL_NOTA_ENTRADA) with their
// outgoing invoice, redeliveries left out.
std::string SqlBoletinsNota();
// The reports the invoice may bind: not redeliveries, not marked as invoiced, of its company
// and of its client or a branch of the same head office (parameters EMPRESA, CLIENTE, CGC);
// returns "Número" (1).
extern const char* const kSqlPesquisaBoletins;

// The report has items (a redelivery never has).
bool BoletimTemItens(db::Connection& conn, double boletim);
// What the report's goods are worth: per product, unit value and unit, the weight (unit 'KG')
// or the quantity times the unit value, rounded to cents by the database.
double ValorBoletim(db::Connection& conn, double boletim);
// The report's client.
Variant ClienteBoletim(db::Connection& conn, double boletim);
// Binds the report to the invoice, or unbinds it (nota 0); `marca` also sets or clears its
// invoiced mark (categories that do not print their own return note). Committed at once.
void VinculaBoletim(db::Connection& conn, double boletim, double nota, bool marca);

// verificaBoletimPedidoCartao: some report bound to the invoice belongs to an order paid by
// card (charge species of type 'CT').
bool BoletimPedidoCartao(db::Connection& conn, double nota);

// verificaNovaDevFinanceira: the return's financial rule applies to invoices entered on or after
// the configured INICIO_NOVA_DEV_FINANCEIRA (never without one).
bool NovaDevolucaoFinanceira(db::Connection& conn, const Variant& dataEntrada);

// The product receptions the invoice may name: of its company and its supplier's entity, not
// announcing an invoice already entered nor linked to one (parameters EMPRESA, ENTIDADE);
// returns "Código Recepção" (1).
std::string SqlPesquisaRecepcao();
// DBEdit16Exit: the header's ID_RECEPCAO_PRODUTO is such a reception; a new invoice, or one
// changing its reception, may not take one another invoice already names.
bool RecepcaoValida(db::Connection& conn, const data::DataSet& nota, const Variant& gravada);
// The entity of the header's supplier (Null without one).
Variant EntidadeFornecedor(db::Connection& conn, const data::DataSet& nota);

}  // namespace kapro::entrada
