#pragma once
// Settling receivable titles: the lines of a settlement in the session's work table
// (WORK_RECEBIMENTO), the amounts the company's financial parameters give them, and the writes
// of each way of settling (without a movement, through a bank account, by cheques, by
// conversion into new titles) and of their cancellation. Every write is one transaction (the
// caller's when one is open): the settlement records and the titles' settlement state
// (KAPRO_FIN.PKG_TITULO_RECEBER.APLICA_BAIXA) together, or nothing.
#include <string>
#include <vector>

#include "core/datetime.h"
#include "core/variant.h"
#include "platform/db/connection.h"

namespace kapro {

// KAPRO_FIN.PARAMETROS of a company as a settlement reads them.
struct ParametrosRecebimento {
  bool Existe = false;
  // Account numbers (CONTA of KAPRO_FIS.CONTA_CONTABIL) of surcharge 1 and 2, discount 1 and 2.
  std::string ContaAcrescimo1, ContaAcrescimo2, ContaDesconto1, ContaDesconto2;
  bool Acrescimo1Multa = false, Acrescimo1Mora = false, Acrescimo2Multa = false,
       Acrescimo2Mora = false;
  bool Desconto1DescontoAte = false, Desconto1Abatimento = false, Desconto2DescontoAte = false,
       Desconto2Abatimento = false;
  // Which accounts and amounts the title-line dialog may change: surcharge 1, 2, discount 1, 2.
  bool PermiteConta[4] = {}, PermiteValor[4] = {};
};
ParametrosRecebimento LeParametrosRecebimento(db::Connection& conn, double empresa);

// The company scope of company E as a condition on CODIGO_EMPRESA: E and its branches.
std::string EscopoEmpresa(double empresa);

// A pending title as the amount rules read it (a row of the pending titles' query).
struct TituloPendente {
  double Titulo = 0, EmpresaLocal = 0;
  double ValorAberto = 0, ValorAtualizado = 0, ValorMulta = 0, ValorMora = 0;
  double DiasAtraso = 0, Desconto = 0, Abatimento = 0;
  Variant DataDesconto;
};

// A settlement line: a row of the work table.
struct LinhaBaixa {
  double Titulo = 0;
  double TipoBaixa = 0;
  double Bruto = 0, Liquido = 0, Acrescimo1 = 0, Acrescimo2 = 0, Desconto1 = 0, Desconto2 = 0;
  // Account numbers while the line is made; the work table keeps their keys.
  std::string ContaAcrescimo1, ContaAcrescimo2, ContaDesconto1, ContaDesconto2;
  TDateTime Data;
  std::string Observacao;
};

// The amounts of a line for title `t` settled on `base`: the net amount is the updated value
// (fines and interest included), the gross the open value; the surcharges take the fine and
// the late interest of an overdue title, the discounts the early-payment discount up to its
// day and the rebate, as the parameters say. `integral` (a single title of a whole-sale
// return) gives every amount 0 and no accounts.
LinhaBaixa RegrasValores(const TituloPendente& t, const ParametrosRecebimento& p, TDateTime base,
                         bool integral);

// CODIGO_CONTA_CONTABIL of the account whose CONTA is `numero` within the scope of `empresa`;
// Null for an empty or 0 number and for no such account.
Variant ChaveContaContabil(db::Connection& conn, const std::string& numero, double empresa);

// Empties the session's work table.
void LimpaLinhas(db::Connection& conn);
// Adds a line (movement and cheque keys 1) with its account numbers turned into keys within
// the scope of `empresa`; an account whose amount is 0 is not kept.
void InsereLinha(db::Connection& conn, const LinhaBaixa& linha, double empresa);
// The work table's lines, in title order, account keys as numbers.
struct LinhaGravada {
  double Titulo = 0, TipoBaixa = 0;
  double Bruto = 0, Liquido = 0, Acrescimo1 = 0, Acrescimo2 = 0, Desconto1 = 0, Desconto2 = 0;
  double ContaAcrescimo1 = 0, ContaAcrescimo2 = 0, ContaDesconto1 = 0, ContaDesconto2 = 0;
  TDateTime Data;
  std::string Observacao;
};
std::vector<LinhaGravada> LinhasTrabalho(db::Connection& conn);

// A single title settled without a movement (types "D", "F", "N"): its invoice receipt row.
// Returns the receipt's key.
double GravaBaixaSemMovimento(db::Connection& conn, const LinhaGravada& linha);

// The bank movement of a bank settlement.
struct MovimentoBancario {
  double Sequencial = 0;  // 0: the next of KAPRO_FIN.SQ_MOVIMENTO_BANCARIO
  double ContaCorrente = 0;
  TDateTime Data;
  double Historico = 0;
  std::string Especie, Documento;
  double Empresa = 0;
};
// One credit movement for the sum of the work lines' net amounts, the lines stamped with its
// number and date, and one KAPRO_FIN.RECEBIMENTO_TITULO row per line. Returns the movement.
double GravaBaixaBanco(db::Connection& conn, MovimentoBancario movimento);

// A post-dated cheque received.
struct ChequeRecebido {
  double Banco = 0;
  std::string Agencia, Conta, Numero, CodigoBarra, Portador, Especie;
  Variant VencimentoOriginal, Vencimento;
  double Valor = 0, Cliente = 0, Empenho = 0, Representante = 0;
  double Empresa = 0, EmpresaLocal = 0, ContaCorrente = 0;
  TDateTime Data;
};
// The cheques (KAPRO_FIN.CHEQUE_PRE, their agency and species found), one
// KAPRO_FIN.RECEBIMENTO_TITULO_CHEQUE row per work line and a link per line and cheque. Several
// titles with one cheque or one title with several cheques, never several of both. Returns the
// cheques' keys.
std::vector<double> GravaBaixaCheque(db::Connection& conn,
                                     const std::vector<ChequeRecebido>& cheques);

// A new title of a conversion (the columns it is written with).
struct TituloConversao {
  double Sequencial = 0;  // 0: the next of KAPRO_FIN.SQ_TITULO_RECEBER
  std::string Numero, Especie = "NPR", NumeroBanco = ".", Observacao;
  double Empresa = 0, EmpresaLocal = 0, Cliente = 0, Empenho = 0, Representante = 0;
  Variant Indice, EspecieCobranca, Banco;
  TDateTime Emissao;
  Variant VencimentoOriginal, Vencimento, DataDesconto;
  double Valor = 0, Multa = 0, MoraDiaria = 0, Desconto = 0, Despesas = 0;
};
// The conversion of the work lines (one client) into `destinos`: the new titles, the
// conversion and its items, and the origin titles settled by an invoice receipt of the lines'
// type. Returns the conversion's key.
double GravaConversao(db::Connection& conn, std::vector<TituloConversao>& destinos);

// Kinds of a row of the settled list.
enum class TipoLiquidacao { SemMovimento, Movimento, Cheque, Conversao };
// Cancels a whole settlement by the key its row carries (receipt, movement, cheque,
// conversion); the titles' settlement state goes back with it.
void CancelaLiquidacao(db::Connection& conn, TipoLiquidacao tipo, double chave);
// Takes one title out of a bank movement: its line goes, the movement keeps the others' sum
// or goes with its last line. Returns true when the movement is gone.
bool RetiraTituloMovimento(db::Connection& conn, double movimento, double titulo);

// The number words a promissory note needs.
std::string ValorPorExtenso(double valor);
std::string NumeroPorExtenso(double numero);

}  // namespace kapro
