#pragma once
// Turning one received NF-e or CT-e into an inbound invoice: the import's state (what the
// import form holds: header, mapped items, titles, costs, purchase orders), the loading of the
// emitter and the document's titles, the mapping of the items by the entry category's DE-PARA
// tables or by the automatic entry-tax rules, the completion of each item's material, and the
// save that writes the invoice with its items, learned mappings, costs, orders, titles and
// referenced documents in one transaction.
#include <string>
#include <utility>
#include <vector>

#include "core/datetime.h"
#include "core/exceptions.h"
#include "inbound/componente_fiscal.h"
#include "inbound/importacao/documento_xml.h"
#include "platform/db/connection.h"

namespace kapro::entrada::importacao {

// One line of the mapping grid: the document's side ("De") and the company's ("Para").
struct TItemImportacao {
  int id_item = 0;
  std::string ProdutoDe, ProdutoDescricao, UnidadeMedida;
  double ProdutoQtde = 0, ProdutoUnitario = 0, ProdutoValor = 0, ProdutoValorLiquido = 0;
  double ProdutoPara = 0;  // material, 0 while not mapped
  std::string DescricaoProdutoPara, UnidadeMaterial, UnidadeEstoque;
  double FatorConversao = 1, QuantidadeConvertida = 0, QuantidadeCompra = 0;
  double CodigoAlmoxarifado = 0;
  double QtdeCxPc = 0;  // "Qtde Cx/Pç": boxes or pieces, asked when the category uses them
  int AplicacaoDireta = 0;
  bool AgruparMaterial = false;  // "Agrupar Qtde": its quantity replaces the item's
  std::string CfopDe, CfopPara, IcmsDe, IcmsPara, IpiDe, IpiPara, CofinsDe, CofinsPara;
  double AliquotaIPI = 0, AliquotaIcms = 0, ReducaoIcms = 0, AliquotaPis = 0, AliquotaCofins = 0;
  double BaseCalculoIcms = 0, ValorIcms = 0, BaseCalculoIcmsST = 0, AliquotaIcmsST = 0,
         ValorIcmsST = 0, BaseCalculoIPI = 0, ValorIPI = 0, BaseCalculoPIS = 0,
         BaseCalculoCofins = 0, ValorPIS = 0, ValorCofins = 0;
  double DescontoItem = 0, ValorFrete = 0, DespesasAcessorias = 0;
  double FormatoIcmsStRetido = 0, AliquotaIcmsStRetido = 0, BaseCalculoIcmsStRetido = 0,
         AliquotaRedIcmsStRetido = 0, ValorIcmsStRetido = 0;
  double IdRegraIcms = 0, IdRegraIpi = 0, IdRegraPisCofins = 0;
  // "Nota Remessa": the company's storage-remittance invoice the item returns, by its number
  // and its SEQUENCIAL_NOTA_SAIDA (0 while none is given).
  std::string NotaRemessa;
  double SequencialNotaSaida = 0;
};

struct TTituloImportacao {
  double Fornecedor = 0;
  std::string RazaoSocial;  // the supplier's name as the grid shows it
  std::string NumeroDuplicata;
  double Valor = 0;
  TDateTime DataVencimento;
  int Aprovado = 0;
  // An open advance of the supplier that the invoice settles instead of a new title.
  int Adiantamento = 0;
  double SequencialTitulo = 0;
};

// One open advance (or contract title) of the sender, as kSqlAdiantamentos lists it.
struct TAdiantamentoAberto {
  double SequencialTitulo = 0, Fornecedor = 0, ValorAberto = 0;
  std::string NumeroTitulo, RazaoSocial, OC;
  TDateTime DataVencimento;
  bool Liquidado = false;
  int Aprovado = 0;
};

// One row of the cost distribution ("Distribuição Financeira") of a direct-application
// material; the rows of a material are shared by every item of that material.
struct TCustoImportacao {
  double ProdutoPara = 0, CodigoAlmoxarifado = 0, CodigoContaContabil = 0;
  double CodigoObjetoCusto = 0;  // 0: none
  double Valor = 0;
  int id_item = 0;
  std::string ContaContabil, ObjetoCusto;  // descriptions
};

// A document a CT-e refers to, as found among the company's inbound invoices (tipo_doc
// "Entrada") or outgoing ones ("Saida"); one not found has NotaNaoEncontrada 1, tipo_doc
// "Não Encon." and its series, number and model read from its key.
struct TDocumentoReferenciado {
  std::string chaveacesso, DataEmissao, serie, Nota, Mod, especie, tipo_doc, situacao;
  double Valor = 0, sequencial_nota = 0;
  int NotaNaoEncontrada = 0;
};

// How the related-documents grid marks a document: red for one not found or an inbound invoice
// that is not closed (with the text of its warning panel), blue for an outgoing invoice whose
// e-document is not authorised; none otherwise.
enum class AvisoDocumento { Nenhum, NaoEncontrado, SaidaNaoAutorizada };
AvisoDocumento AvisoDoDocumento(const TDocumentoReferenciado& d, std::string& texto);

struct TImportacao {
  // Set by the caller.
  double CodigoEmpresa = 0;
  std::string nChaveAcesso, nEspecie;  // "NFE" or "CTE"
  std::string Xml;
  TDateTime DataEntrada, DataEmissao;
  double Categoria = 0;
  // Filled by Carrega.
  TDocumentoXml Documento;
  double codFornec = 0, IdEntidade = 0;
  std::string UF, NomeEmitente, UfDestinatario;
  // The sender's establishment nature (0 none, 1 distributor, 2 manufacturer, 3 logistics
  // operator, 4 importer) and its enquadramento as a customer (2 simplified regime, 1 final
  // consumer, 0 none) and as a supplier (2 simplified regime, 0 none).
  int NaturezaEstabelecimento = 0, EnquadramentoCliente = 0, EnquadramentoFornecedor = 0;
  // Filled by MapeiaItens, changed by the user.
  bool ImpostoEntradaAutomatico = false;
  std::vector<TItemImportacao> Itens;
  std::vector<TTituloImportacao> Titulos;
  // A CT-e's titles come from the carrier's parcel plan: they are not added, typed or deleted.
  bool TitulosPeloPlano = false;
  std::vector<TAdiantamentoAberto> Adiantamentos;  // the sender's open advances, for the picker
  std::vector<TDocumentoReferenciado> DocumentosReferenciados;  // a CT-e's
  std::vector<TCustoImportacao> Custos;
  std::vector<std::string> OrdensCompra;  // "year/number"
  // The previous generation's RxMemoryOrdemCompra: the order each NF-e item names (xPed), once
  // per item.
  std::vector<std::string> OrdensDoDocumento;
  // calcula_qtd: the category's INFORMAR_QTDE_AUX_MOV_ESTOQUE, read for an NF-e (0 for a CT-e).
  double calcula_qtd = 0;
  // The category's credit switches (creditosCategoria), written into the items' CREDITA_ICMS
  // and CREDITA_IPI; the previous generation credits by the items' situations instead.
  int V_Categoria_CreditaICMS = 0, V_Categoria_CreditaIPI = 0;
  // The category's sections (set with the items): what the invoice needs besides the orders,
  // 1 when required, and the boxes shown.
  int solicita_boletim_ocorrencia = 0, contrato_despesa = 0, ordem_compra_animais = 0;
  // Every item names the storage-remittance invoice it returns ("Nota Remessa" shown).
  int vRealizaApontamentoRetornoNotaRemessa = 0;
  // The category permits interstate transport and excepts the recipient's state: a CT-e's
  // entry CFOP is not tied to the carrier's state.
  int vPermiteTrasporteInterestadual = 0;
  bool ExcecaoUfCfop = false;
  // The mapping applied the default PIS/COFINS rates of a situation: their columns stay open.
  bool permiteAlterarAliqPISCOFINS = false;
  bool gbOrdemCompra = false, gbBoletimOcorrencia = false, GRB_RegraFinanceira = false,
       gbContratoDespesas = false, gbOrdemCompraAnimais = false;
  // What those sections hold: the expense contract and its instalment's due date, the animal
  // purchase orders and the occurrence reports.
  std::string Contrato;
  TDateTime DataVencimentoContrato;
  std::vector<std::string> OrdensCompraAnimais, BoletinsOcorrencia;
  // The previous generation of the import form (CT-e other than 3.00 from the Multi CTe
  // import): its failures read "Importação não realizada!", two line breaks and the reason.
  bool GeracaoAnterior = false;
  // Driven without a user (the Multi CTe import), with the account and cost object its
  // parameters give the freight.
  bool ImportacaoAutomatica = false;
  double MultiCte_CONTA = 0, MultiCte_OBJETO_CUSTO = 0;
  std::string MultiCte_DESCR_CONTA_CONTABIL_MC, MultiCte_DESCR_OBJETO_CUSTO_MC;
};

// Reads the XML, finds the emitter's entity and supplier ("Entidade não cadastrada"), the
// company's state, the titles of the NF-e duplicates or of the CT-e bills, and a CT-e's
// referenced documents.
void Carrega(db::Connection& conn, TImportacao& imp);

// The open advances of the sender (by its CNPJ) in the company's group, not yet taken by the
// import's titles.
std::vector<TAdiantamentoAberto> AdiantamentosAbertos(db::Connection& conn, const TImportacao& imp);

// The document's total as the XML writes it (two decimals).
double ValorTotalDocumento(const TImportacao& imp);

// somaAdiantamentos: what the import's advance rows settle.
double SomaAdiantamentos(const TImportacao& imp);

// Adds the chosen advances (the picker's "Adiciona no Vencimento"), each at its open value or
// the document's total when less, then makes the document's titles again over what is left.
// Several advances above the total are refused, as is an advance not settled yet (those added
// before it stay).
void AdicionaAdiantamentos(db::Connection& conn, TImportacao& imp,
                           const std::vector<TAdiantamentoAberto>& escolhidos);

// A CT-e's titles (geraTitulosAutomaticos): the carrier's parcel plan over the document's total
// when the category and the carrier make them, else the document's bills. `carregando` is the
// loading step's variant: a bill without value takes the first component's, and the plan's
// approval criterion decides the last parcel's rest and the first one's approval.
void TitulosCTe(db::Connection& conn, TImportacao& imp, bool carregando);

// A title the user adds to a CT-e by hand (nothing for an NF-e): value 0, number "0", due at
// the emission, of the sender.
void InsereTituloManual(TImportacao& imp);

// The name of a supplier typed on a title; "Fornecedor não existe!" without one.
std::string RazaoSocialFornecedor(db::Connection& conn, double fornecedor);

// The titles' supplier search: every supplier, "Código" and "Razão Social", by code.
std::string SqlPesquisaFornecedor();

// A failure shown after a message box of its own (`Aviso`, empty for none).
class ErroComAviso : public Exception {
 public:
  ErroComAviso(const std::string& texto, std::string aviso)
      : Exception(texto), Aviso(std::move(aviso)) {}
  const std::string Aviso;
};

// A failed entry-tax rule step of the mapping: the text names the tax; `Aviso` is the missing
// rule's own text when the previous generation warned with it first (empty otherwise).
class FalhaRegraImposto : public ErroComAviso {
  using ErroComAviso::ErroComAviso;
};

// A failed save of the previous generation whose refusal was a box ("Nota Entrada") before the
// save's own failure: the unknown unit.
class FalhaGravacao : public ErroComAviso {
  using ErroComAviso::ErroComAviso;
};

// An entry CFOP the mapping proposed that is not among those the item may take
// ("CFOP Inválido, ou não cadastrado!").
class CfopRecusado : public Exception {
 public:
  CfopRecusado() : Exception("CFOP Inválido, ou não cadastrado!") {}
};

// A proposed ICMS, IPI or PIS/COFINS situation that is not registered: the check's message
// ("ICMS inválido.") and the box's title ("ICMS", "IPI", "PIS/Cofins").
class SituacaoRecusada : public Exception {
 public:
  SituacaoRecusada(const std::string& texto, std::string titulo)
      : Exception(texto), Titulo(std::move(titulo)) {}
  const std::string Titulo;
};

// The enquadramento's name in the messages: "Nulo", "Consumidor" or "Simples Nacional".
std::string DescricaoEnquadramento(int enquadramento);

// The items of the document for the import's category, mapped by the category's DE-PARA tables
// or, when automatic entry taxes are on for the entry date, by the entry-tax rules; each
// mapped material completed (CompletaMaterial). Each proposed entry CFOP must pass the CFOP
// check (CfopPermitido: its direction's refusal, else CfopRecusado) and each proposed situation
// its own (SituacaoRecusada), and a failed rule step raises FalhaRegraImposto; each stops the
// mapping with the earlier items kept.
void MapeiaItens(db::Connection& conn, TImportacao& imp);

// The entry-tax mode of the import's entry date: automatic from the configured start day on.
// Decided again whenever the date changes; the items already mapped stay as they are.
void DecideImpostoEntradaAutomatico(db::Connection& conn, TImportacao& imp);

// creditosCategoria: the credit switches of the import's category, 0 without one.
void CreditosCategoria(db::Connection& conn, TImportacao& imp);

// limpaSecoesCategoria and mostraSecoesCategoria: the sections' contents emptied, then the
// switches and boxes of the category (an occurrence report, else an expense contract, else
// purchase orders; animal orders override the report and the orders; the financial rule of a
// return only from the configured INICIO_NOVA_DEV_FINANCEIRA on).
void SecoesCategoria(db::Connection& conn, TImportacao& imp);

// A category confirmed again once the items are loaded: its credits and sections; another
// category also closes the PIS/COFINS rate columns the mapping opened. The items stay.
void TrocaCategoria(db::Connection& conn, TImportacao& imp, double categoria);

// The sender's storage-remittance invoices (issued, of an order category that sends to
// storage, to the customer of the supplier's entity) with an item of `material`: "Nota
// Saída", "Data Saída", by exit date.
std::string SqlPesquisaNotaRemessa(const TImportacao& imp, double material);

// The item's typed "Nota Remessa" among those invoices for its material: its identifier in
// SequencialNotaSaida, or 0 and false when it is not one of them (an empty number clears it
// and passes).
bool ValidaNotaRemessa(db::Connection& conn, const TImportacao& imp, TItemImportacao& item);

// ValidaCFOPOperacao: the item's entry CFOP against the operation's direction: an NF-e's
// document CFOP 5, 6 or 7 asks for an entry CFOP 1 ("Dentro do Estado"), 2 ("Fora do Estado")
// or 3 ("em Exportação"); a CT-e's carrier in the company's state asks for 1, else 2, unless
// the category excepts the recipient's state (ExcecaoUfCfop). The previous generation reads
// both kinds by the document CFOP and says "O CFOP informado ..." without the leading " - ".
void ValidaCfopOperacao(const TImportacao& imp, const TItemImportacao& item);

// The entry CFOPs an item may take (the CFOP search, and the list a typed CFOP must be in): an
// NF-e's document CFOP 5, 6 or 7 gives those beginning with 1, 2 or 3; a CT-e's carrier in
// another state those beginning with 2 (3 from abroad), in the recipient's state those
// beginning with 1 or, when the category excepts that state, every one; otherwise those for use
// within the state or from outside it as the emitter's supplier is in the company's state, or
// every one when the category excepts the state. The previous generation restricts a CT-e by
// its document CFOP as an NF-e, and has no exception.
std::string SqlPesquisaCfop(db::Connection& conn, const TImportacao& imp,
                            const TItemImportacao& item);

// A typed entry CFOP (CfopPara) among those of SqlPesquisaCfop; one that is not fails first on
// the operation's direction (ValidaCfopOperacao raises), then returns false. Empty passes.
bool CfopPermitido(db::Connection& conn, const TImportacao& imp, const TItemImportacao& item);

// A typed entry PIS/COFINS situation (CofinsPara): the PIS and COFINS rates it proposes, each
// its non-cumulative rate, else its cumulative one, else 0, and none (the item's kept) for a
// taxed situation (type 1); a rate taken above 0 fills an empty base with the net value. False
// when the code is not an entry situation; an empty code passes.
bool AplicaSituacaoPisCofins(db::Connection& conn, TItemImportacao& item);

// Whether a rate column may be typed once its situation changed (`campo`: IcmsPara, IpiPara or
// CofinsPara): never on an NF-e; on a CT-e when the situation is taxed (type 1), else the
// item's rate (PIS and COFINS both) becomes 0. The PIS and COFINS rates stay open while the
// mapping's default rates apply (permiteAlterarAliqPISCOFINS).
bool AliquotaEditavel(db::Connection& conn, const TImportacao& imp, const std::string& campo,
                      TItemImportacao& item);

// The material's name, purchase and stock units, factor, converted quantity, warehouse and
// direct application (by the import's listed orders when one buys the material);
// "Material não existe ou está bloqueado!" for a code without an unblocked material.
void CompletaMaterial(db::Connection& conn, const TImportacao& imp, TItemImportacao& item);

// retornaQtd (the previous generation's unit quantity of an item): without calcula_qtd the
// purchase conversion factor of the material's unit times the item's quantity, else the
// converted quantity.
double RetornaQtd(db::Connection& conn, const TImportacao& imp, const std::string& unidade,
                  double convertida, double quantidade, double material);

// Saves the import; returns the new invoice's SEQUENCIAL_NOTA_ENTRADA. The checks before the
// transaction raise Exceptions with their own text; anything failing inside it rolls everything
// back and raises "Erro ao importar nota " + number + " - " + reason (or the previous
// generation's text).
double Grava(db::Connection& conn, TImportacao& imp, TDateTime hoje);

// After the save's commit: the inbound invoice form's closing check of the new invoice, as an
// XML import's; false when it refuses (the invoice stays, imported with inconsistencies).
bool ConfereNotaImportada(db::Connection& conn, double nota, const FabricaComponente& componentes);

}  // namespace kapro::entrada::importacao
