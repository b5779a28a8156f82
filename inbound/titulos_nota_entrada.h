#pragma once
// What an inbound invoice pays with: the amount left for a new payable title, the link of a
// supplier's settled advance, the titles grid and the reclassification webhook sent after a
// save. The titles themselves are written by the payables forms.
#include <string>
#include <vector>

#include "core/variant.h"
#include "platform/db/connection.h"

namespace kapro::entrada {

// The titles grid (tag "/*PRG #1754*/", parameter SEQUENCIAL_NOTA_ENTRADA): the invoice's own
// titles at their value and the linked ones at what the invoice consumes, by due date.
extern const char* const kSqlTitulosNota;
// Advances and contract titles of the supplier (by CGC) and of the company's group (its head
// offices and branches) still open for compensation, with what their reimbursements keep open
// and the purchase order an advance was paid for, by order.
extern const char* const kSqlAdiantamentos;

// The code of the species :ESP, written with a new title's species sequence: the payables list
// and its readers find a title's species by that code.
extern const char* const kSqlCodigoEspecie;

// The amount of a new title: the invoice's total (for an ICMS-transfer invoice without one, its
// credited ICMS) less what linked titles already pay. Refuses a zero invoice and titles above
// its total.
double ValorTituloAGerar(db::Connection& conn, double nota);

// The value the invoice's titles pay: its total, or for an ICMS-transfer invoice without one
// its credited ICMS.
double ValorNotaTitulos(db::Connection& conn, double nota);

// Q_Total_Custo: what the invoice's stored financial distribution lines hold, and what is left
// of the value its titles pay (negative when over-distributed).
struct TotalCustoNota {
  double Distribuido = 0, ADistribuir = 0;
};
TotalCustoNota TotalCusto(db::Connection& conn, double nota);

// ValorNotaTransferenciaICMS: the ICMS credited on the invoice's tax lines (kind other than 2,
// above 0); 0 for a sequence of 0 or less.
double ValorNotaTransferenciaICMS(db::Connection& conn, double nota);

// What the invoice's taxes withheld at source keep off the supplier's titles: those without a
// title of their own, and those with one that still count against the supplier.
double RetidoNota(db::Connection& conn, double nota);

// The refusal of a new title while a tax withheld at source with a title of its own has no
// title parameters for the invoice's company, naming each such tax; empty when all have them.
std::string RetidosSemParametro(db::Connection& conn, double nota);

// One parcel of the carrier rule of a freight invoice (Q_VerificaTransportadora).
struct ParcelaTransportadora {
  int Numero = 0;
  double Percentual = 0;
  int DiasVencimento = 0;
  int UltimaParcela = 0;
  std::string CriterioAprovacao = "T";
};

// The parcels of the invoice's carrier rule, by number; empty unless the invoice's category is
// a freight one, its supplier's carrier has a rule and the configuration closes freight
// financially (UTILIZA_FECHAMENTO_FIN_FRETE).
std::vector<ParcelaTransportadora> ParcelasTransportadora(db::Connection& conn, double nota);

// The shares of `valor` by a carrier rule's percentages, in the rule's order: each rounded to
// cents by `arredonda` but the last, which takes the rest, so the shares sum to `valor`.
std::vector<double> ValoresParcelas(const std::vector<double>& percentuais, double valor,
                                    double (*arredonda)(double));

// Approves a payable title that is not approved yet.
void AprovaTitulo(db::Connection& conn, double titulo);

// The title's cost rows: the invoice's distribution scaled to the title's value.
void GeraCustoTitulo(db::Connection& conn, double nota, double titulo);

// A new title is the supplier's: an invoice without one (a return) needs its client to be an
// entity of the supplier kind (entity type 3).
void ChecaFornecedorTitulo(db::Connection& conn, double nota);

// A title typed through the payables forms takes the category's species, else the company's
// default one: the database user must be allowed to issue one of them.
void ChecaEspecieTituloManual(db::Connection& conn, double nota);

// One open title per parcel for `valor` (each its share, the last the rest), due the parcel's
// days after the entry, with its cost rows; the first of several is approved at once under
// criterion 'S'. Refuses a category species the user may not issue. Returns the key of the
// last title.
double GeraTitulosParcelas(db::Connection& conn, double nota, double valor,
                           const std::vector<ParcelaTransportadora>& parcelas);

// The list table key of the sales orders whose payment terms date a return's title.
constexpr int kClausulaPedidosVencimento = 70;

// BuscaVencimentoCondicaoPagamento: the first due date the payment terms give, or Null.
// Origin 0: the first parcel of the terms of the sales orders listed under key 70, from the
// invoice's emission. Origin 1: the schedule of the purchase processes of the delivered orders,
// each moved to the emission plus its payment form's days (a date before the emission is
// dropped); without one, the emission plus the company's minimum days when there are any.
Variant BuscaVencimentoCondicaoPagamento(db::Connection& conn, double nota, int origem);

// The due date a new title of the invoice proposes: the entry date, or the entry plus the
// company's minimum days, moved later by what the payment terms give (the occurrence reports'
// sales orders first, else the delivered purchase orders). `DaCondicao` is
// InsereDataVencimentoTitulo: without payment terms the user types the due date.
struct VencimentoTitulo {
  Variant Data;
  bool DaCondicao = false;
};
VencimentoTitulo VencimentoNovoTitulo(db::Connection& conn, double nota);

// The contractual discount of a new title (the company's GERA_DESC_TIT_ACORDO_COMERCIAL 1): the
// highest DESCONTO_CONTRATUAL of the sales-order items the invoice's occurrence reports return,
// as a rate, taken only when it is worth a cent of `valor`; from `vencimento`, or today when
// that is past. Taxa 0: no discount.
struct DescontoTitulo {
  double Taxa = 0;
  Variant Data;
};
DescontoTitulo DescontoContratualTitulo(db::Connection& conn, double nota, double valor,
                                        const Variant& vencimento);

// Links an advance to the invoice; an unsettled advance is refused. Returns the amount the
// invoice consumes of it.
double VinculaAdiantamento(db::Connection& conn, double nota, double titulo);

// Links the settled advance of each purchase order the invoice delivers (the first advance of
// the order; an unsettled one is skipped) while what linked titles pay stays below
// `valorTotal`. Returns the message of each link.
std::vector<std::string> VinculaAdiantamentoOrdemCompra(db::Connection& conn, double nota,
                                                        double valorTotal);

// Removes the link of an advance or contract title (its invoice and its VENCIMENTOS_NOTA row).
void DesvinculaTitulo(db::Connection& conn, double nota, double titulo);

// Q_ExcluirTitulos, for a freight invoice whose carrier has a parcel rule: every title of the
// invoice goes at once, advance and contract titles unlinked, the others deleted with their
// cost rows, in one transaction; refused, with nothing changed, when one of them is paid.
void ExcluiTitulosNota(db::Connection& conn, double nota);

// The reclassification webhook ("QuorvaneWebhooks", resource "Reclassificacao"): true when it
// is not to be sent (resource off, no line broken down into stocked components); raises when
// the post fails.
bool PostReclassificacao(db::Connection& conn, double nota, const std::string& operacao);

}  // namespace kapro::entrada
