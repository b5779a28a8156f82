#pragma once
// "Invoices": the expenses of an inbound invoice apportioned to export invoices (categories with
// UTILIZA_INVOICE 1), one link per invoice. No widgets.
#include <string>

#include "core/variant.h"
#include "platform/data/dataset.h"
#include "platform/db/connection.h"

namespace kapro::entrada {

// The invoice's links with the export invoice's number and its sales order (tag
// "/*PRG #1754*/", parameter SEQUENCIAL_NOTA_ENTRADA).
extern const char* const kSqlNotaEntradaInvoice;
// The export invoices without a container or with one not cancelled: "Empresa", "Código",
// "Número Invoice", "Ordem de Venda", "Descrição".
extern const char* const kSqlPesquisaInvoice;

// The chosen export invoice into the link row: its key, number, order, description, company.
void EscolheInvoice(db::Connection& conn, data::DataSet& link, const Variant& invoice);

// Before a link is posted: another link of the invoice to the same export invoice is refused.
void VerificaInvoiceRelacionada(db::Connection& conn, const data::DataSet& link);

// The footer check: the refusal text when the expenses pass the invoice's total, else "".
std::string VerificaSomaInvoices(double soma, double valorTotal);

}  // namespace kapro::entrada
