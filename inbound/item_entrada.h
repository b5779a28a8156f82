#pragma once
// The inbound item form's routines over the item row and the invoice header, without widgets:
// the entry-tax rules applied to the item, the value recalculation, the tax recomputation of
// the item's three situations (verifica_situacao), the monophasic fuel ICMS and the DIFAL
// shares. They write the item row, which must be in edit or insert.
#include <optional>
#include <string>
#include <vector>

#include "platform/data/dataset.h"
#include "platform/data/update_sql.h"
#include "platform/db/connection.h"

namespace kapro::entrada {

// Insert, change and delete of a cached detail table keyed by `chave`.
void ComandosTabela(data::UpdateSQL& upd, const std::string& tabela, const std::string& chave,
                    const std::vector<const char*>& colunas);

// The taxation kind of an IPI situation (:C), its code matched whether the catalogue keeps it
// with two digits or three.
extern const char* const kSqlTipoSituacaoIpi;

// The item columns the item form edits besides those of the item grid.
extern const std::vector<const char*> kColunasItemEntrada;

struct FaltaRegras {
  bool Icms = false, Ipi = false, PisCofins = false;
  // A failure while a tax's rule was looked up or applied: its message with the error's text;
  // the taxes after it were not looked up.
  std::string Erro;
  bool Alguma() const { return Icms || Ipi || PisCofins; }
};

// custoItem of an item row, with its invoice's product total and discount.
double CustoDoItem(db::Connection& conn, const data::DataSet& item, double totalProdutos,
                   double descontos);

// verificaImpostoEntradaAutomatico: rules apply to the header's invoice (not a return, automatic
// entry taxes on and the entry day not before their start day).
bool ImpostoEntradaAutomatico(db::Connection& conn, const data::DataSet& nota);

// The three lookups with the header and the item's fiscal class; each found rule's values go
// into the item with its id. A failure is named by its tax in Erro.
FaltaRegras AplicaRegrasImpostoEntrada(db::Connection& conn, data::DataSet& item,
                                       const data::DataSet& nota);
// limpaImpostosRegra: every rule-driven field cleared.
void LimpaImpostosRegra(data::DataSet& item);

// The CFOP exit: a CFOP that is not registered, or (outside the IVA layout and for invoices
// that are not freight bills) one whose kind does not fit the states (within the state, another
// state, abroad) is refused with its message; otherwise its name goes into the item's
// DESCRICAO_NATUREZA_OPERACAO. Empty: accepted.
std::string ValidaCfopItem(db::Connection& conn, data::DataSet& item, const data::DataSet& nota);
// ConfiguraAbaDifal: interstate and foreign entries (CFOP beginning with 2 or 3).
bool CfopComDifal(const data::DataSet& item);

// The warehouse of a new item's material: its own when it belongs to the company (-1 leaves the
// item's as it is: Empty), else the lowest of the company's warehouses (or one without company)
// that stocks it actively, else its own; Null when there is none ("Este material não possui
// almoxarifado !").
Variant AlmoxarifadoPadrao(db::Connection& conn, const Variant& material, const Variant& empresa);

// The material search of the item (result column 2, the material code): every material with
// its product and situation; with the supplier's codes (those of the header's supplier, or of
// none) unless the configuration lists all materials or the header has no supplier; only
// materials whose product an occurrence report returns when the category asks for reports.
std::string SqlPesquisaMaterial(db::Connection& conn, const data::DataSet& nota);

// The material the header's supplier sells under its own code `codigo` (Edit1Exit), with its
// name, unit and own warehouse; nothing when the supplier has no such code.
struct MaterialFornecedor {
  Variant Codigo, Nome, Unidade, Almoxarifado;
};
std::optional<MaterialFornecedor> MaterialPorCodigoFornecedor(db::Connection& conn,
                                                              const data::DataSet& nota,
                                                              const std::string& codigo);

// The purchase quantity's exit: the stock quantity is the purchase quantity times the
// database's conversion factor of the material's purchase unit (not rounded).
void QuantidadeEstoque(db::Connection& conn, data::DataSet& item);

// verificaBoletimNotaEntrada: an invoice whose category asks for occurrence reports and that
// has one keeps its items' purchase quantity, unit price and merchandise value; the warning, or
// empty when they may change.
std::string BoletimPrendeValores(db::Connection& conn, const data::DataSet& nota);

// validaAlteracaoMonofasica: an item stored with a monophasic situation keeps one, and one stored
// without never takes one (an item being inserted takes either); the refusal, or empty.
std::string RecusaAlteracaoMonofasica(const std::string& situacaoGravada,
                                      const std::string& situacaoNova, bool inserindo);

// A nature of operation's kind (TIPO_NATUREZA) against the parties' states: 'D' when the states
// are equal and it is not "DE", 'E' when the supplier is abroad ("EX") and it is not "EI", 'F'
// when the states differ and it is not "FE"; 0 when it fits.
char NaturezaForaDosEstados(const std::string& tipo, const std::string& ufEmpresa,
                            const std::string& ufFornecedor);

// A changed ICMS situation: the highlighted ICMS cleared; a monophasic one clears the four
// monophasic releases, any other every monophasic field (the reason back to 9).
void TrocaSituacaoIcms(data::DataSet& item);

// A "090" item of a transfer or special-regime category: its ICMS rate and base are typed.
bool TransferenciaIcms(db::Connection& conn, const data::DataSet& nota, const std::string& cst);

// What a changed ICMS situation does to "Imprime na OBS. dos Livros": without a previous one the
// box's click runs; for a situation that is not monophasic, entering a taxed one (type 1) ticks
// it (unticks it when the item's rate is typed, `taxaDigitada`) and leaving one runs the click.
enum class ObsLivrosNaTroca { Nada, Marca, Desmarca, Clique };
ObsLivrosNaTroca ObsLivrosNaTrocaDeSituacao(db::Connection& conn, const std::string& antiga,
                                            const std::string& nova, bool taxaDigitada);

// A changed value clears the manual releases of the taxes it drives (the relief's too for the
// unit price; the IPI value only the ICMS base, ICMS and IPI releases; the boxes nothing).
void LimpaLiberacoes(data::DataSet& item, const std::string& campoAlterado);

// Valor_Total and Valor_Unitario: the item's total and its average cost, the cost of the
// material's items along the chain of complementary invoices of the header (the item row for
// the header's invoice, the stored items for the others) over the stock quantity of the first
// invoice's item (of the last one costed when that has none), 0 counting as 1.
void RecalculaCusto(db::Connection& conn, data::DataSet& item, const data::DataSet& nota);
// Valor_Total_Item (the merchandise value of the quantity, unit price and discount), then
// RecalculaCusto. A discount above the gross is reset to 0 and its message returned; empty
// otherwise.
std::string RecalculaValores(db::Connection& conn, data::DataSet& item, const data::DataSet& nota);
// Valor_Unitario_Item, for a category that moves stock: a typed merchandise value gives the unit
// price it stands for when the item has none.
void UnitarioDaMercadoria(db::Connection& conn, data::DataSet& item, const data::DataSet& nota);

// Which bases and values verifica_situacao rewrites.
struct FlagsSituacao {
  bool Base = false, ValorIcms = false, BaseIpi = false, ValorIpi = false, BasePisCofins = false,
       BaseIss = false, ValorPis = false, ValorCofins = false, ValorIss = false,
       ValorDesoneracao = false;
  // Every flag a value change sets, each value flag only while its release is not checked.
  static FlagsSituacao TodosImpostos(const data::DataSet& item);
};
// The exit of an IPI, PIS/COFINS or ISS rate or base: when the value changed, the releases of
// the taxes it drives are cleared; the flags recompute those taxes' values (each only while not
// released), never a base. Empty for any other field.
std::optional<FlagsSituacao> FlagsCampoTributo(data::DataSet& item, const std::string& campo,
                                               bool mudou);
// The exit of the ICMS rate, reduction, base or deferral: when the value changed, the ICMS value
// release is cleared (the base's change also clears PIS and COFINS); the flags recompute the ICMS
// value while not released, for the reduction also the base while not released, for a changed
// base also the PIS/COFINS bases and values. Empty for any other field.
std::optional<FlagsSituacao> FlagsCampoIcms(data::DataSet& item, const std::string& campo,
                                            bool mudou);

// The fields of FlagsCampoTributo whose exit then recomputes the item's cost.
bool CampoTributoRecalculaCusto(const std::string& campo);

// verifica_situacao over the item's ICMS, IPI and PIS/COFINS situations. Nothing for a closed
// invoice ("F").
void VerificaSituacao(db::Connection& conn, data::DataSet& item, const data::DataSet& nota,
                      const FlagsSituacao& f);

// The remittance-note search over the supplier's storage remittances in situation 'I' that
// carry a product of the material, and the note a typed number names among them (0 when none
// or the number is empty).
std::string SqlPesquisaNotaRemessa(double fornecedor, double material);
double NotaRemessa(db::Connection& conn, double fornecedor, double material,
                   const std::string& numero);

// The warehouse search: the company's warehouses that stock the material actively, "Nome" and
// "Código".
std::string SqlPesquisaAlmoxarifado(double empresa, double material);

// verificaAplicacaoDireta: a product is refused "Aplicação Direta" (the box unticked, the
// message returned); a service is always one, with the box locked; a material outside the
// approved items of the orders the invoice delivers takes its own default, the box locked
// when that is 1. Habilitada is what the box becomes, nothing when it stays as it is.
struct AplicacaoDireta {
  std::string Recusa;
  std::optional<bool> Habilitada;
};
AplicacaoDireta VerificaAplicacaoDireta(db::Connection& conn, data::DataSet& item,
                                        const data::DataSet& nota);

// atualizaComposicaoCusto, after a situation changed, unless automatic entry taxes apply: the
// cost boxes by the item's situations: "ICMS (-)" for a taxed ICMS of a category that credits
// ICMS, "ICMS ST (+)" for ST with credit, "IPI (-)" for a taxed IPI of a category that credits
// IPI, "PIS (-)" and "COFINS (-)" for a taxed PIS/COFINS on the average cost.
void AtualizaComposicaoCusto(db::Connection& conn, data::DataSet& item, const data::DataSet& nota);

// The PIS/COFINS situation's exit on an invoice that is not closed: the situation (its code as a
// number) with the company's regime gives the cost credits CREDITA_PIS and CREDITA_COFINS (a
// taxed situation on the average cost), its court-order deductions, and, when the code changed,
// the regime's default rates. False when the situation is not registered (nothing written).
bool AplicaSituacaoPisCofins(db::Connection& conn, data::DataSet& item, const data::DataSet& nota,
                             bool mudou);

// atualizaICMSDestacado: a taxed item that is not monophasic highlights the ICMS it books
// (VALOR_ICMS_DESTACADO_NFE := VALOR_ICMS_NFE), while the item is edited; then the PIS/COFINS
// values are computed again (each while not released), with their bases when the header's
// supplier has the court order that takes the highlighted ICMS out of them.
void AtualizaIcmsDestacado(db::Connection& conn, data::DataSet& item, const data::DataSet& nota);

// CalculaValorDesoneracao: the relief amount by the billing method, the header's client
// (SUFRAMA, public body), the company's ICMS benefit for the item's situation and the
// situation's taxation; a positive relief takes its reason and, from the type step, the
// adjustment code (the item's own, else the category's for the company's state). The ICMS
// value is not touched.
void CalculaValorDesoneracao(db::Connection& conn, data::DataSet& item, const data::DataSet& nota);

// After the DIFAL split ("Calcular"): under the supplier's court order an item that highlights
// ICMS has its PIS/COFINS bases and values (each while not released) computed again, the FCP
// leaving the bases the rule names.
void PisCofinsAposDifal(db::Connection& conn, data::DataSet& item, const data::DataSet& nota);

// The exit of either ST value: a retained ST of format 1 or 2 is the item's ST.
void CopiaIcmsStRetido(data::DataSet& item);

// habilitaICMSDestacado: whether the highlighted ICMS may be typed: never on a locked invoice
// (situation beginning with C, F, O or R) or for an item without ICMS situation, else for an
// ICMS that is not taxed (a taxed one highlights the ICMS it books). Nothing for a monophasic
// item, whose edit keeps its state.
std::optional<bool> IcmsDestacadoDigitavel(const data::DataSet& item,
                                           const std::string& situacaoNota);

// habilitaCamposDesoneracao: whether the relief rate may be typed (nothing for a monophasic
// item): a customer return with a relief reason or a company that requires its ICMS benefit, or
// a special-regime category. An item that may bear no relief (no return, no reason, no special
// regime) being edited has its relief rate, value and release set to 0.
std::optional<bool> HabilitaDesoneracao(db::Connection& conn, data::DataSet& item,
                                        const data::DataSet& nota);

// carregaTributacaoMonofasica: the ad rem rates of a monophasic item, from its product's ICMS
// group for the header's client region when the category asks for occurrence reports, else
// from the fuel table at the entry date with the item's own reduction, deferral and retention;
// while the item is edited, its situation's fields set and those it does not use cleared.
void CarregaTributacaoMonofasica(db::Connection& conn, data::DataSet& item,
                                 const data::DataSet& nota);

// The header's category asks for occurrence reports (a customer return).
bool CategoriaSolicitaBoletim(db::Connection& conn, const data::DataSet& nota);

// calculaICMSMonofasico on the item row (nothing for a situation that is not monophasic).
void CalculaMonofasico(db::Connection& conn, data::DataSet& item);

// The withholding tax type's exit: a social-security withholding type of entries the invoice's
// category may use gives the item its rates (the gross-revenue rate for a supplier contributing
// on its gross revenue), empty bases count as 0 and the retentions are computed again.
struct TipoImpostoPrevidencia {
  std::string Recusa;              // the type does not qualify: its warning
  bool AliquotasDiversas = false;  // the item may type other rates
};
TipoImpostoPrevidencia AplicaTipoImpostoPrevidencia(db::Connection& conn, data::DataSet& item,
                                                    const data::DataSet& nota);

// CalculaRetencaoPrevidencia: the database's principal and additional retentions into the
// item (each only while its release is not checked), then the totals less the subcontracted
// retention and the amounts of suspension processes (not rounded).
void CalculaRetencaoPrevidencia(db::Connection& conn, data::DataSet& item);

// A withheld contribution with no base yet takes the merchandise plus the expenses less the
// invoice's discount share (the discount not when the item leaves it out of its taxes).
void BaseRetencaoPrevidencia(data::DataSet& item);

// The item's CIAP instalments: the asset control of the category (operation 'A' or 'T').
struct ControlePatrimonial {
  bool Ativo = false;
  char Operacao = ' ';
  bool Ciap() const { return Ativo && (Operacao == 'A' || Operacao == 'T'); }
};
ControlePatrimonial LeControlePatrimonial(db::Connection& conn, const data::DataSet& nota);
// "Gerar Parcelas": refuses an empty count or a credit not above 0 (the message returned);
// otherwise the database generates the instalments, each `valorParcela` (0: the credit over
// the count). The item must be saved first.
std::string GeraParcelasCiap(db::Connection& conn, const data::DataSet& item, double valorParcela);
// validaSomaParcelaCIAPBem: the instalments exist, are as many as the item says and add up to
// its credit (both rounded to 4 places by the database); empty, or the refusal's message.
std::string ValidaSomaParcelaCiap(db::Connection& conn, const data::DataSet& item,
                                  const ControlePatrimonial& c);
// excluirCiapItem: the item's instalments deleted at once.
void ExcluiCiapItem(db::Connection& conn, double sequencialItemEntrada);

// calculaPartilhaDifal; true when the destination rate is missing (the warning's case).
bool CalculaPartilhaDifalItem(db::Connection& conn, data::DataSet& item);

}  // namespace kapro::entrada
