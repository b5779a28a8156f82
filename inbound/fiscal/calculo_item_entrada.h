#pragma once
// The arithmetic of one inbound invoice item, without widgets or database: merchandise value,
// item total and average cost, the IPI, PIS/COFINS and ISS bases and values, the ICMS relief
// formulas, the monophasic fuel ICMS, the DIFAL shares and the withholding totals. Two
// roundings meet here: `Redonda` is the database's ROUND (half away from zero on the decimal
// the number stands for) and `ArredondaFiscal` the client's (half to even); each routine says
// which one it uses.
#include <optional>
#include <string>

namespace kapro::fiscal {

// ROUND(valor, casas) as the database computes it: 10.125 -> 10.13.
double Redonda(double Valor, int Casas);

// ---------------------------------------------------------------- values of the item

struct MercadoriaItem {
  double Bruto = 0;  // quantity x unit price, Redonda to cents
  // The new VALOR_MERCADORIA; empty when the gross is 0 (the stored value stays).
  std::optional<double> ValorMercadoria;
  // The discount value was above the gross: VALOR_DESCONTO_ITEM goes back to 0.
  bool DescontoRecusado = false;
};
// Valor_Total_Item: gross less the item discount, the percentage winning over the value
// whenever it is not 0; the net value is not rounded (2 x 5.0625 less 10 % -> 9.117).
MercadoriaItem ValorTotalItem(double QuantidadeConversao, double ValorUnitarioItem,
                              double PercentualDesconto, double ValorDesconto);

// Valor_Unitario_Item: the unit price a merchandise value stands for, only when the value is
// above 0 and no unit price is set; empty otherwise.
std::optional<double> ValorUnitarioItem(double ValorMercadoria, double ValorUnitarioAtual,
                                        double PercentualDesconto, double ValorDesconto,
                                        double QuantidadeConversao);

// The item's stock cost (custoItem) from its values and credits; each term Redonda to cents.
// Each discount and expense counts once: the invoice discount's share only when no line of the
// invoice carries a discount of its own (the merchandise value is already net of it), the
// item's own freight and other expenses, and the ICMS, IPI, PIS and COFINS credits as booked
// (the IPI's only under a rate: an untaxed situation books none).
struct CustoItemEntrada {
  double ValorMercadoria = 0, TotalProdutosNota = 0, DescontosNota = 0;
  double ValorFrete = 0, DespesasItem = 0, ValorIpi = 0, Ipi = 0, ValorIpiNfe = 0, ValorIcmsNfe = 0;
  double ValorPis = 0, ValorCofins = 0, ValorIcmsSt = 0, ValorIcmsStRetido = 0;
  double ValorDiferencialAliquota = 0;
  bool ItensComDesconto = false;
  bool CreditaIcms = false, CreditaIpi = false, CreditaPis = false, CreditaCofins = false,
       CreditaIcmsSt = false;
};
double CustoItem(const CustoItemEntrada& c);

// VALOR_UNITARIO: the chain's total cost over the stock quantity, a quantity of 0 counting as 1.
double CustoMedioUnitario(double CustoTotal, double QuantidadeEstoque);

// ---------------------------------------------------------------- IPI, PIS/COFINS, ISS

// The item fields the IPI, PIS/COFINS and ISS steps read and write.
struct TributosItem {
  double ValorMercadoria = 0, ValorFrete = 0, ValorIpi = 0;
  double Despesas = 0, DescontoNota = 0;  // the item's shares (E and D)
  double Ipi = 0, BaseIpi = 0, ValorIpiNfe = 0;
  double AliquotaPis = 0, AliquotaCofins = 0, BasePis = 0, BaseCofins = 0, ValorPis = 0,
         ValorCofins = 0;
  double BaseIss = 0, AliquotaIss = 0, ValorIss = 0;
  double IcmsDestacado = 0, ValorCombatePobreza = 0;
};
struct RecalculoTributos {
  bool BaseIpi = false, ValorIpi = false, BasePisCofins = false, ValorPis = false,
       ValorCofins = false, BaseIss = false, ValorIss = false;
};
// The company's (or the item's) rule for taking the highlighted ICMS and the poverty fund out
// of the PIS/COFINS bases, applied only for a supplier with the court order.
struct DeducaoBasePisCofins {
  bool IcmsPis = false, IcmsCofins = false, FcpPis = false, FcpCofins = false;
};
struct ContextoTributos {
  int TipoIpi = 0;        // taxation type of the IPI situation (1 taxed)
  int TipoPisCofins = 0;  // 1 and 3 bear PIS/COFINS
  bool NaoConsideraDesconto = false;
  bool NotaComplemento = false;                 // the PIS/COFINS bases are not rebuilt
  std::optional<DeducaoBasePisCofins> Liminar;  // the supplier's court order, when it holds
};
// Steps of verifica_situacao after the ICMS: IPI, PIS/COFINS bases, the court-order exclusion,
// PIS/COFINS values and ISS, each written only when its flag is set; products not rounded.
void CalculaIpiPisCofinsIss(TributosItem& t, const RecalculoTributos& r, const ContextoTributos& c);

// excluiICMSBasePisCofins: the bases with the highlighted ICMS and the poverty fund taken out
// as the rule says, never below 0.
void ExcluiIcmsBasePisCofins(TributosItem& t, const DeducaoBasePisCofins& d);

// ---------------------------------------------------------------- ICMS relief

// The three relief formulas (a relief rate, VM merchandise, B base, r reduction); not rounded.
double DesoneracaoF1(double Aliquota, double Base);
double DesoneracaoF2(double Aliquota, double ValorMercadoria);
double DesoneracaoF3(double Aliquota, double Reducao, double ValorMercadoria);

// CalculaValorDesoneracao's inputs: the billing method (calculo_faturamento), the item's
// resolution flag (POSSUI_RESOLUCAO_ICMS_SEFAZ), the header's client (a SUFRAMA registration
// still valid on the entry day, a public body), whether the company's ICMS benefit holds for
// the situation (required by the company, a relief rate above 0, a row for the situation),
// the situation's taxation type, deferral and reduction type, and the item's values.
struct EntradaDesoneracao {
  std::string Metodo;
  bool Resolucao = false;
  bool TemSuframa = false, SuframaNulo = true, SuframaValido = false, OrgaoPublico = false;
  bool Beneficio = false;
  int TipoTributacao = 0, Diferimento = 0, TipoReducao = 0;
  double Aliquota = 0, Reducao = 0, ValorMercadoria = 0, Base = 0;
};
// What it does to the item: nothing, set VALOR_DESONERACAO to Valor (with the reason, and the
// adjustment code when ComAjuste, once the value is above 0), or clear the relief.
struct ResultadoDesoneracao {
  enum class Efeito { Nenhuma, Define, Limpa };
  Efeito Acao = Efeito::Nenhuma;
  double Valor = 0;
  int Motivo = 0;
  bool ComAjuste = false;
};
ResultadoDesoneracao CalculaDesoneracao(const EntradaDesoneracao& e);

// ---------------------------------------------------------------- monophasic fuel ICMS

// The purchase quantity in the product's taxable unit: KG -> TON / 1000, KG -> G x 1000,
// MC -> KG as it is (0 for a quantity not above 0); any other pair unchanged.
double QuantidadeUnidadeTributavel(double Quantidade, const std::string& UnidadeCompra,
                                   const std::string& UnidadeTributavel);

struct Monofasico {
  double Icms = 0, Base = 0, ValorIcms = 0, IcmsDiferido = 0;
  double QBCMonoReten = 0, AdRemReten = 0, VIcmsMonoReten = 0;
  double QBCMonoRet = 0, AdRemRet = 0, VIcmsMonoRet = 0;
  double VIcmsMonoOp = 0, VIcmsMonoDif = 0;
  double IndiceMistura = 0, PercentualDestino = 0;
  double IcmsDestacado = 0, BaseDiferencial = 0;
};
struct LiberacaoMonofasico {
  bool Base = false, Valor = false, QBCMonoReten = false, VIcmsMonoReten = false,
       QBCMonoRet = false, VIcmsMonoRet = false;
};
// calculaICMSMonofasico for the situation's last two digits (02, 15, 53, 61) over the taxable
// quantity q; released values are left alone. Rounds with Redonda (4 places for bases).
void CalculaIcmsMonofasico(Monofasico& m, const std::string& Situacao, double q,
                           const LiberacaoMonofasico& l, const std::string& CodigoProdutoAnp);
// "002", "015", "053", "061": the whole code, origin digit included.
bool SituacaoMonofasica(const std::string& Situacao);

// ---------------------------------------------------------------- DIFAL

struct PartilhaDifal {
  // Inputs
  std::string Forma;  // "U" single base; any other: double base
  double Base = 0;    // BASE_CALCULO_ICMS
  double ValorMercadoria = 0;
  double AliquotaDestino = 0, AliquotaInterestadual = 0, ReducaoDestino = 0;
  std::optional<double> PercentualPartilha, PercentualPobreza;
  // What the database's DIFAL functions give for this base (CalculaBaseDifal/ValorDifal).
  double BaseBanco = 0, ValorBanco = 0;
  // Results
  double BaseDestino = 0, ValorDestino = 0, ValorInicio = 0, ValorPobreza = 0;
  bool FaltaAliquotaDestino = false;  // "A Alíquota UF Término não foi informada."
  bool Calculado = false;             // false: nothing was written (merchandise not above 0)
};
// calculaPartilhaDifal; the share defaults to 100 and the poverty rate to 0.
void CalculaPartilhaDifal(PartilhaDifal& p);

// ---------------------------------------------------------------- withholding

struct TotaisPrevidencia {
  double Principal = 0, Adicional = 0, Geral = 0;
};
// AtualizaTotaisPrevidencia; not rounded, a negative principal kept.
TotaisPrevidencia CalculaTotaisPrevidencia(double RetencaoPrincipal, double Subcontratado,
                                           double ProcessoPrincipal, double RetencaoAdicional,
                                           double ProcessoAdicional);

}  // namespace kapro::fiscal
