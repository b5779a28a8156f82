#pragma once
// The duplicatas of billed invoices on the client firms' pre-printed forms, one form per
// receivable title. The text-file layouts (Ferlux, Sulmaro, Valdemor) write the printer's text
// with its control codes, 36 lines a form, in Windows-1252 with CR LF, and send it raw to the
// port of the form's duplicata printer; Ferlux and Sulmaro then mark the titles printed
// (SITUACAO_DUPLICATA 'G' to 'I'), once the queue has taken the file. The RDprint layouts
// (Hestral, Calvento) print one job per title on the duplicata printer.
#include "platform/db/connection.h"
#include "prints/outgoing/chamador.h"

namespace kapro::prints::duplicatas {

// The invoices printed are listed under this key of KAPRO.CLAUSULA_IN.
inline constexpr int CHAVE_NOTAS = 0;
inline constexpr int CHAVE_NOTAS_CALVENTO = 1;

void ImprimeDuplicataFerlux(db::Connection& conn, TF_Nota_Faturada& form);
void ImprimeDuplicataSulmaro(db::Connection& conn, TF_Nota_Faturada& form);
void ImprimeDuplicataValdemor(db::Connection& conn, TF_Nota_Faturada& form);
// Hestral: the open titles of the invoices listed, the special conditions asked once per call,
// a title marked printed when its set-up is confirmed and its job printed (a cancelled set-up
// prints nothing).
void ImprimeDuplicataHestral(db::Connection& conn, TF_Nota_Faturada& form);
// Calvento: the titles of the invoices listed under key 1, their amount by the title's price
// index at the invoice's issue date; nothing is marked.
void ImprimeDuplicataCalvento(db::Connection& conn, TF_Nota_Faturada& form);

}  // namespace kapro::prints::duplicatas
