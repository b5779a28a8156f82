#pragma once
// The payable title record and the rules that need no form: the list statement with its
// criterion blocks, the update statements, the defaults of a new title, the checks before a
// title is stored or deleted, the amount payable today, installments with their cost shares,
// the title-number clean-up and the occurrence rules.
#include <string>
#include <vector>

#include "core/datetime.h"
#include "core/variant.h"
#include "framework/forms/pesquisa_campo.h"
#include "platform/data/dataset.h"
#include "platform/data/query.h"
#include "platform/db/connection.h"

namespace kapro::pagar {

// The list statement: the titles with their joined names and computed values.
extern const char* const kSqlTituloPagar;

// Search fields of the field box, in order.
extern const std::vector<std::string> kCamposPesquisa;
// Operators offered for a field; the first is selected.
std::vector<std::string> OperadoresCampo(int campo);

using kapro::Caixa;

struct Filtro {
  double Empresa = 0;  // 0: every permitted company
  double Chave = 0;    // a title: the title alone, whatever the status flags
  bool Aberto = true, Liquidado = false, Vencido = false;
  bool RetornoPagfor = false;
  int Campo = 0;
  std::string Operador = "Contendo";
  std::string Texto;
  Caixa CaixaTexto = Caixa::Maiusculas;
};

// Puts `original` back into the query, switches the blocks the filter asks for, sets the
// operator of the searched field and binds the parameters. A search value that does not
// convert to the field's number or date raises.
void MontaCriterios(db::Connection& conn, data::Query& q, const std::string& original,
                    const Filtro& filtro);

// The update statements of the title data set.
void ComandosGravacao(std::string& insere, std::string& altera, std::string& exclui);

// Who may see only the titles they created (VISUALIZAR_TITULO_PAGAR 0, empty, or no employee).
bool SomenteTitulosProprios(db::Connection& conn);

// The hidden inbound invoice a title is being added for (the inbound invoice form sets it
// while it drives the list); the insert defaults read it.
struct NotaEntradaDoTitulo {
  Variant Sequencial, Empresa, Fornecedor, Cliente, ValorTotal, Numero, Categoria, Especie;
  // The due date the invoice's payment terms give; Null: the user types it.
  Variant Vencimento;
  // A contractual discount: its rate (0: none) and the day it holds until.
  double TaxaDesconto = 0;
  Variant DataDesconto;
};
// Nullptr when no inbound invoice form is open.
extern const NotaEntradaDoTitulo* NotaEntradaAberta;

// Defaults of a new title, written into the inserted row of `q`: key, companies, user,
// origin, zero amounts, species permitted to the user, the company's index, the inbound
// invoice's data when one is open, today's date. `empresaLista` is the list's company (0: the
// session's).
void DefaultsNovoTitulo(db::Connection& conn, data::DataSet& q, double empresaLista,
                        TDateTime hoje);

// What refused a save or a deletion: the message, its kind and the field to focus.
enum class TipoRecusa { Erro, Aviso, Informacao, Atencao };
struct Recusa {
  std::string Mensagem;  // empty: accepted
  TipoRecusa Tipo = TipoRecusa::Erro;
  std::string Campo;
  explicit operator bool() const { return !Mensagem.empty(); }
};

// What the checks before storing know of the form.
struct ContextoGravacao {
  bool TemDistribuicao = false;  // the detail form's distribution has rows
  TDateTime Hoje;
  bool EmissaoEditavel = false;  // habilitarDataEmissao
};

// The checks before a title is stored, in their order; they also complete the row (species
// key, rebate from the occurrences, discount kind, favoured party's account). Returns the
// first refusal.
Recusa VerificaGravacao(db::Connection& conn, data::DataSet& q, const ContextoGravacao& contexto);

// The contract exists, of a type a payable title takes ("FO", "DP", "CG"), and belongs to the
// supplier or to no supplier.
bool ContratoDoFornecedor(db::Connection& conn, const Variant& contrato, const Variant& fornecedor);

// The rules before a title is deleted. `origemOculta` is the list's v_origem "O".
Recusa VerificaExclusao(db::Connection& conn, const data::DataSet& q, bool origemOculta);

// Days a stand-alone title may be dated back ('p$dias_emissao_titulo_avulso'); 0 for none.
int DiasEmissaoTituloAvulso(db::Connection& conn);

// The amount payable today, from the edited values.
struct ValoresTitulo {
  double Valor = 0, Abatimento = 0, Multa = 0, MoraDiaria = 0, ValorJuros = 0, Desconto = 0,
         DescontoDiario = 0, TaxaBoleto = 0;
  bool DescontoPercentual = true;  // "%": percent of the value
  Variant VencimentoOriginal, Vencimento, DataDesconto, DataBaixa;
};
double CalculaValorPagarHoje(const ValoresTitulo& v, TDateTime hoje);

// Fine and interest from their rates, as the exits of the rate fields compute them.
double MultaDaTaxa(double valor, double taxa);

// The title number with "$@^~ª´º`" as "." and the accented vowels without accent.
std::string LimpaNumeroTitulo(const std::string& numero);

// Installment numbering: the number of installment `i` (1 the first new one) after `numero`.
std::string NumeroParcela(const std::string& numero, int i);

enum class ModoVencimento { DataFixa = 0, DiaFixo = 1, ProjecaoDias = 2 };
struct PedidoParcelas {
  double Origem = 0;  // the stored title
  int Quantidade = 0;
  ModoVencimento Modo = ModoVencimento::ProjecaoDias;
  TDateTime DataBase;
  int Dias = 30;
  bool Previsao = false;  // the installments become forecasts ("P")
  Variant EmpresaLocal;   // for forecasts
  Variant Emissao;        // for forecasts
};
struct ResultadoParcelas {
  std::vector<double> Chaves;
  Recusa Motivo;  // a refusal: nothing was created
};
// Creates the installments and their cost shares in one transaction: a refusal or a failure
// leaves nothing. The cost shares of each installment are the title's, scaled to its value.
ResultadoParcelas GeraParcelas(db::Connection& conn, const PedidoParcelas& pedido);

// Copies the cost shares of title `origem` to `destino`, scaled so that they add up to
// `valor` (the last share takes the cents left by rounding); nothing when `destino` already
// has shares.
void CopiaCustoTituloPagar(db::Connection& conn, double valor, double destino, double origem);

// The stored distribution adds up to the value for species that require it: the refusal.
Recusa VerificaRateio(db::Connection& conn, double chave, const std::string& especie, double valor);

// The user's right to change the title's distribution (`operacao` 0 add, 1 change, 2 delete):
// the employee's PERMITE_EXCLUIR_DISTRIB_FIN, and under payment approval ALTERAR_DISTRIBUICAO
// for an approved or seen title that is not a forecast.
Recusa PermissaoDistribuicao(db::Connection& conn, const data::DataSet& titulo, int operacao);

// The accounting account an expense item stands for with the unified chart of accounts, for a
// company (or a company it is a branch of): its key, whether it takes cost centres, how many
// cost objects are linked to it, and that cost object with its description when it is the only
// one. An item without account gives an empty key and zeros.
struct ContaEmpenho {
  Variant Codigo, ObjetoUnico, DescricaoObjeto;
  int64_t CentroCusto = 0, Objetos = 0;
};
ContaEmpenho ContaContabilEmpenho(db::Connection& conn, const Variant& empenho,
                                  const Variant& empresa);
// The cost object is active and linked to the accounting account `conta` (its key).
bool ObjetoDaConta(db::Connection& conn, const Variant& conta, const Variant& objeto);
// The item is an active financial expense item of an expense group whose account, of the
// company or of a company it is a branch of, has no child accounts; `doGrupo`: an account
// that also belongs to the item's group.
bool ContaVisivelFinanceiro(db::Connection& conn, const Variant& empenho, const Variant& empresa,
                            bool doGrupo = false);
// That condition on an expense item E joined with its group G, for the company `empresa` (an
// SQL expression: a parameter or a number).
std::string CondicaoContaVisivelFinanceiro(const std::string& empresa, bool doGrupo = false);

// The checks before a share of the title's distribution is stored, in their order: the expense
// item and cost object assigned to the user and configured together (without the unified chart
// of accounts for the company, KAPRO_GER.EMPENHO_CONTA; with it, the cost objects linked to the
// item's account, where the account has several); an expense item of an expense
// or non-operating group; the due-date window of the title for the item (the database may
// release the title); with the unified chart, the cost object the item's account allows (an
// account without cost centres clears it) and an account visible to the financial module; and
// a title of an inbound invoice entered from DATA_SISTEMA_CUSTO_NE on keeping the invoice's
// items and cost objects.
Recusa VerificaCusto(db::Connection& conn, const data::DataSet& titulo, data::DataSet& custo);
// A share of such an invoice's title is not deleted here either.
Recusa VerificaExclusaoCusto(db::Connection& conn, const data::DataSet& titulo);

// The due-date window of a title being closed: the smallest number of whole days from its
// issue to its due date set for its local company (an expense item of its distribution may
// set another for its company while the title has unsaved changes, `alterado`); that
// minimum when the title falls short of it, else 0.
int PrazoVencimentoCurto(db::Connection& conn, const data::DataSet& titulo, bool alterado);

// Unlinks the inbound invoices from a title whose origin left them: its invoice and its
// invoice maturities, at once and together.
void DesvinculaNotas(db::Connection& conn, double chave);

// The amounts a new title shows once its value is typed: in its index and in the national
// currency at the index value of today (the national currency itself quoted 1), and the
// exchange rate of its issue date (a contract title's own rate).
void ConverteValorNovoTitulo(db::Connection& conn, data::DataSet& q);

// The complement field of an occurrence type.
struct Complemento {
  bool Habilitado = true;
  std::string Mascara;
  Variant Valor;  // pre-filled value; Null: leave it empty
};
Complemento ConfiguraComplemento(const Variant& complemento, const std::string& tipo,
                                 const std::string& campo, const Variant& numeroTitulo,
                                 const Variant& numeroBanco);

// The occurrence type may be used by the session user (PERMISSAO_USUARIO).
bool PermissaoOcorrencia(db::Connection& conn, const Variant& id);
std::string MensagemSemPermissaoOcorrencia(const std::string& usuario,
                                           const std::string& descricao);
// The rules before an occurrence row is stored and deleted.
Recusa VerificaOcorrencia(db::Connection& conn, const data::DataSet& ocorrencia);
Recusa VerificaExclusaoOcorrencia(db::Connection& conn, const data::DataSet& ocorrencia);

// The rebate of a title: the numeric complements of its title-changing rebate occurrences.
double AbatimentoOcorrencias(db::Connection& conn, const Variant& chave);

}  // namespace kapro::pagar
