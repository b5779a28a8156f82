#pragma once
// Compensation of an inbound invoice with the receivables of its supplier as a client: the
// offer, the candidates, the receivables chosen (list table key 3) and their tie to the
// invoice's new payable title.
#include <vector>

#include "platform/db/connection.h"

namespace kapro::entrada {

// The list table key of the receivables chosen in the compensation dialog.
constexpr int kClausulaCompensacao = 3;

// The invoice's compensated receivables (parameter SEQUENCIAL_NOTA_ENTRADA), with what their
// settlement transactions compensated, by due date.
extern const char* const kSqlTitulosCompensados;
// Open receivables of a client not yet compensated on the invoice (parameters CODIGO_CLIENTE,
// MOEDA and CODIGO_EMPRESA, each 0 for any, and SEQUENCIAL_NOTA_ENTRADA), by due date.
extern const char* const kSqlCandidatosCompensacao;

// Whether the company (the connection's) compensates invoices with receivables.
bool UtilizaCompensacao(db::Connection& conn);

// The open value of the client's unsettled receivables, of any company and currency.
double ReceberEmAberto(db::Connection& conn, double cliente);

// The receivables confirmed in the dialog: into the list table under key 3 and, in due-date
// order, one untied compensation row each for the invoice. Refuses an empty choice.
void InsereCompensacao(db::Connection& conn, double nota, const std::vector<double>& receber);

// Ties the invoice's compensations to its new payable title: those just chosen (`inseriu`, the
// list table's key 3) or, when none were, a copy of every receivable already compensated on
// the invoice, unless the title has compensations already.
void VinculaCompensacaoTitulo(db::Connection& conn, double nota, double titulo, bool inseriu);

}  // namespace kapro::entrada
