#pragma once
// The receivable title list statement with its criterion blocks, the criteria builder that
// runs before every opening, and the title rules that need no form: installments, approval
// requests, the collection account check and the edit rules of the detail form.
#include <map>
#include <string>
#include <vector>

#include "core/datetime.h"
#include "framework/forms/pesquisa_campo.h"
#include "platform/data/query.h"
#include "platform/db/connection.h"

namespace kapro {

// The list statement: the titles with their joined names and computed values.
extern const char* const kSqlTituloReceber;

// The symbol of the national currency (the configuration's MOEDA_NACIONAL); Null without one.
Variant CifraMoedaNacional(db::Connection& conn);

// Search fields of the field box, in order; the last one is the due-date period.
extern const std::vector<std::string> kCamposPesquisaTitulo;
constexpr int kCampoPeriodo = 21;
constexpr int kCampoBoletoGerado = 20;
// Operators offered for a field; the first is selected.
std::vector<std::string> OperadoresCampo(int campo);
// "sim" becomes "Sim", "não"/"nao" "Não"; other texts stay.
std::string NormalizaBoletoGerado(const std::string& texto);

struct FiltroTitulos {
  double Empresa = 0;  // 0: every permitted company
  double Chave = 0;    // a title; 0 or below: no title
  bool Aberto = true, Liquidado = false, Vencido = false;
  int Campo = 0;
  std::string Operador = "Contendo";
  std::string Texto;
  Caixa CaixaTexto = Caixa::Maiusculas;
  TDateTime DataInicial, DataFinal;
  std::string Ordenacao;  // order-by list of the grid; empty for none
};

// The grid's sorted columns, in sort order.
struct ColunaOrdenada {
  std::string Campo;
  bool Descendente = false;
};
// How a click on a column title changes the sorting: alone (the column becomes the only one,
// its direction turning when it already was), added (appended, or its direction turned when
// already sorted; Shift) or removed (Ctrl).
enum class CliqueOrdenacao { Sozinha, Acrescenta, Retira };
void OrdenaPorColuna(std::vector<ColunaOrdenada>& ordem, const std::string& campo,
                     CliqueOrdenacao clique);
// The order-by list: each field followed by " ASC" or " DESC ", joined by ",".
std::string ClausulaOrdenacao(const std::vector<ColunaOrdenada>& ordem);

// Puts `original` back into the query, activates the blocks the filter asks for, substitutes
// the operator and binds the parameters. A search value that does not convert raises.
void MontaCriterios(db::Connection& conn, data::Query& q, const std::string& original,
                    const FiltroTitulos& filtro);

// The update statements of the title data set.
void ComandosGravacaoTitulo(std::string& insere, std::string& altera, std::string& exclui);

// Sums of the listed titles shown under the grid.
struct TotaisTitulos {
  int Quantidade = 0;
  double Valor = 0, Recebido = 0, Atualizado = 0;
};
TotaisTitulos SomaTitulos(data::DataSet& q);

// The approval letter as the list shows it.
std::string DescricaoSituacaoAprovacao(const std::string& letra);

// Prefix and installment of a title number (the separator of the company's parameters).
struct NumeroParcela {
  std::string Prefixo;
  int Parcela = 1;
};
NumeroParcela SeparaNumeroTitulo(const std::string& numero, const std::string& separador);
// The number of installment `parcela` with the prefix: prefix, separator, installment.
std::string FormataNumeroParcela(const std::string& prefixo, const std::string& separador,
                                 int parcela);

// Creates `quantidade` copies of the stored title `origem`, due every `dias` days after its
// original due date ("Projeção Dias") or on that date (`fixo`). All or nothing: one
// transaction; a number already used by the same client, emission date, species and company
// refuses the whole run before anything is written. Returns the keys created, in order; the
// keys are also listed under key 33 of KAPRO.CLAUSULA_IN.
struct ResultadoParcelas {
  std::vector<double> Chaves;
  std::vector<std::string> Numeros;  // the numbers of the keys
  std::string Recusa;                // message of a refusal; nothing was created
};
ResultadoParcelas GeraParcelas(db::Connection& conn, double origem, int quantidade, bool fixo,
                               int dias);

// Approval request: mode 'F' sends (stores "N"), 'R' returns to editing (stores "P"). The
// checks of the stored title run first: a settled title or one awaiting approval is refused
// with the message returned; empty when done.
std::string SolicitaAprovacao(db::Connection& conn, double chave, char modo);

// The accounting account that an account code ("empenho") stands for in the unified chart, in
// the company or in a company of which it is a branch.
struct ContaContabil {
  bool Achou = false;
  Variant Codigo;  // codigo_conta_contabil
  int PossuiCentroCusto = 0;
  int PossuiObjetoCusto = 0;     // cost objects listed for the account
  Variant ObjetoCusto;           // the only one, when there is exactly one
  Variant DescricaoObjetoCusto;  // its description
};
ContaContabil LeContaContabil(db::Connection& conn, const Variant& empenho, const Variant& empresa);
// The account is an active financial account of the company's unified chart without children.
bool ContaContabilValida(db::Connection& conn, const Variant& empenho, const Variant& empresa);
// Days a manual title may be dated back ('p$dias_emissao_titulo_avulso'); 0 for none.
int DiasEmissaoTituloAvulso(db::Connection& conn);

// Supplier advance that a title reimburses: the refusal when the title's value brings the
// reimbursements and what was paid above the advance; empty when accepted. `adiantamento` is
// the advance of the title (0 for none).
std::string VerificaAdiantamento(db::Connection& conn, double adiantamento, double chave,
                                 double valor);

// "Atenção! Esse <papel> encontra-se inativado no Sistema. ..."
std::string MensagemEntidadeInativa(const std::string& papel);

// Why the code of a client, beneficiary, issuer or agent (its table's key `chave`) is refused:
// "<papel>: código N não cadastrado!" when no row holds it, the inactive entity's text when its
// entity is inactive; empty when taken.
std::string RecusaEntidade(db::Connection& conn, const char* tabela, const char* chave,
                           const Variant& codigo, const std::string& papel);

// The user's right to change titles (ALTERAR_TITULO of his employee row).
bool PodeAlterarTitulo(db::Connection& conn);

// The collection account check before a title is saved. Works on the row of `q` (in edit or
// insert); `antigo*` are the bank and account last accepted and are updated when accepted.
struct ContaValidada {
  double AntigoBanco = 0, AntigaConta = 0;
  bool UtilizaEmpresaLocal = false;
};
// Empty when accepted; else the refusal message (the row's account columns were cleared).
std::string ValidaContaCorrente(db::Connection& conn, data::DataSet& q, ContaValidada& estado);

// Edit rules of the detail form: the state of each control named as in the form.
enum class EstadoCampo { Aberto, Travado, Desabilitado, Habilitado };
struct EntradaRegras {
  bool Inserindo = false;
  std::string Origem;
  bool DireitoAlterar = false;
  bool ReplicacaoDados = false;
  bool NotaSaidaAberta = false;  // billing's outgoing-invoice detail form exists
  bool TemBaixas = false;
  bool TemRomaneio = false;
  bool AprovacaoObrigatoria = false;
  std::string SituacaoAprovacao;  // letter; empty = approved
  bool Manual = false;
  // The company's CODIGO_ESPECIE_COBRANCA is 0: interest and collection kind are locked.
  bool SemEspecieCobrancaPadrao = false;
  // DATA_INTEGRACAO and NUMERO_RECNO_DATAFLEX of the row are both set.
  bool Integrado = false;
  // A "Diversos" title with a collection kind: its TIPO is "CO" and the row has no
  // correspondent bank (the bank comes from the kind and is locked), or not.
  bool RegraBancoCobranca = false;
  bool BancoDaCobranca = false;
  // CALCULO_FATURAMENTO "METODO_C" and the stored title was imported (a legacy record number,
  // or an integration date on an invoice title): its number may be corrected.
  bool NumeroImportado = false;
  bool UtilizaEmitente = false;  // UTILIZA_EMITENTE_TITULO not 0
  // The title being edited reimburses a supplier advance (KAPRO_FIN.ADIANTAMENTO_RESARCIMENTO):
  // its client stays.
  bool Ressarcimento = false;
};
std::map<std::string, EstadoCampo> RegrasEdicao(const EntradaRegras& e);
// The search button beside a code field of the detail form ("b_cliente" for "DBEdit2"); empty
// for a field without one.
std::string BotaoPesquisa(const std::string& controle);
// HabilitaEdicaoTitulo(false): the lock of a title sent for approval.
std::map<std::string, EstadoCampo> TravaTitulo(const EntradaRegras& e);

}  // namespace kapro
