#pragma once
// What an inbound invoice pays with: the amount left for a new payable title, the link of a
// supplier's settled advance, the titles grid and the reclassification webhook sent after a
// save. The titles themselves are written by the payables forms.
#include <string>

#include "platform/db/connection.h"

namespace kapro::entrada {

// The titles grid (tag "/*PRG #1754*/", parameter SEQUENCIAL_NOTA_ENTRADA): the invoice's own
// titles at their value and the linked ones at what the invoice consumes, by due date.
extern const char* const kSqlTitulosNota;
// Advances and contract titles of the supplier (by CGC) and company open for compensation.
extern const char* const kSqlAdiantamentos;

// The amount of a new title: the invoice's total less what linked titles already pay and the
// taxes withheld at source. Refuses a zero invoice and titles above its total.
double ValorTituloAGerar(db::Connection& conn, double nota);

// Links an advance to the invoice; an unsettled advance is refused. Returns the amount the
// invoice consumes of it.
double VinculaAdiantamento(db::Connection& conn, double nota, double titulo);

// Removes the link of an advance or contract title (its invoice and its VENCIMENTOS_NOTA row).
void DesvinculaTitulo(db::Connection& conn, double nota, double titulo);

// The reclassification webhook ("QuorvaneWebhooks", resource "Reclassificacao"): true when it
// is not to be sent (resource off, no item); raises when the post fails.
bool PostReclassificacao(db::Connection& conn, double nota, const std::string& operacao);

}  // namespace kapro::entrada
