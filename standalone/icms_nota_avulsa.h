#pragma once
// The standalone item's ICMS family without widgets or database: the resolution-33 relief,
// the monophasic fuel ICMS with its ad rem rates, the DIFAL of a final consumer, and the PIS,
// COFINS values typed on a complement invoice. The form reads the rules from the database and
// hands them in; every rounding named is RedondaValores (cents, halves to even) unless said.
#include <optional>
#include <string>

#include "core/difal.h"
#include "standalone/calculo_nota_avulsa.h"

namespace kapro::avulsa {

// Half to even at four places (the ad rem rates).
double Arredonda4(double Valor);

// What ValorBaseDesoneracao reads of the invoice and its category.
struct NotaDesoneracao {
  bool Encontrada = false;       // the invoice's row was found
  bool NotaComplemento = false;  // its category's NOTA_COMPLEMENTO = 1
  bool PontoVenda = false;       // NVL(SEQUENCIAL_PDV, SEQUENCIAL_PONTO_VENDA) filled
  bool Cupom = false;            // ID_CUPOM filled
  bool EmpresaAgri = false;      // its company reckons every item on its quantity
};
// The value the relief is computed on: the item total for a complement invoice and for a
// point-of-sale invoice without coupon nor discount value, the gross value otherwise; 0 when
// the invoice is not found.
double ValorBaseDesoneracao(const ItemNotaAvulsa& item, const NotaDesoneracao& nota);

// The item's ICMS situation and the company's benefit as CalculaDesoneracaoResolucao reads them.
struct RegraDesoneracao {
  int TipoTributacao = 0;               // V_CodigoTipoTributacao: 1 taxed, 2 not taxed
  int Diferimento = 0;                  // V_Diferimento
  int TipoReducao = 0;                  // V_CodigoTipoReducao
  bool ExigeBeneficio = false;          // V_exige_beneficio_fiscal_icms = 1
  bool EmpresaPossuiBeneficio = false;  // EmpresaPossuiBeneficioICMS of the CST
  bool Resolucao33 = false;             // V_PossuiResolucaoSefaz_33 = 1
  std::string CodigoAjuste;             // V_CodigoAjusteIcmsDesonerado
};
// The relief of the resolution-33 benefit from the relief rate and the base reduction over
// `base` (ValorBaseDesoneracao); nothing for an item total of 0 or less. Not rounded.
void CalculaDesoneracaoResolucao(ItemNotaAvulsa& item, double base, const RegraDesoneracao& regra);

// The last two characters of a CST ("015" -> "15").
std::string SufixoCST(const std::string& cst);

// The ICMS group's monophasic rates of the product (CarregaParametrosMonofasico).
struct ParametrosMonofasico {
  double AliquotaAdRem = 0;             // the group's ALIQUOTA
  double ReducaoAdRem = 0;              // REDUCAO
  double IcmsDiferido = 0;              // ICMS_DIFERIDO
  double AliquotaDestino = 0;           // ALIQUOTA_DESTINO
  double AdRemRetidoAnteriormente = 0;  // ADREMICMSRET
  double IndiceMistura = 0;             // the product's INDICE_MISTURA
  int MotivoReducaoAdRem = 9;           // MOTREDADREM
  std::string CodigoProdutoAnp;
};
// The item's monophasic columns set by the CST's suffix (02, 15, 53, 61), the others zero; a
// CST that is not monophasic (`monofasico` false) zeroes them all.
void AplicaParametrosMonofasico(ItemNotaAvulsa& item, const ParametrosMonofasico& p,
                                bool monofasico);

// The quantity in the product's taxable unit: KG to TON / 1000, KG to G x 1000; a pair not
// converted keeps the quantity (a non-positive one is 0 for the converted pairs).
double QuantidadeBaseMonofasica(const std::string& unidade, const std::string& tributavel,
                                double quantidade);

// The monophasic base and values of the item by the CST's suffix over the quantity base `q`;
// a released base (BASE_ICMS_MANUAL) is kept, except that suffix 61 always zeroes it.
void CalculaTributacaoMonofasica(ItemNotaAvulsa& item, double q);

// The DIFAL of the item (CalculaDifal over its columns): the recipient's NaoContribuinte is its
// indicator 9, ConsumidorFinalContribuinte its indicator 1 and CONSUMIDOR_FINAL 1.
using kapro::ContextoDifal;
bool CalculaDifalConsumidorFinal(ItemNotaAvulsa& item, const ContextoDifal& ctx);
extern const char* const kDifalNaoConfigurado;

// What an ICMS group treatment says for the recipient, as read (an empty CST and an absent
// number stand for Null): the plain rule, the Simples Nacional one (taken only when the
// treatment makes the exception) and the final consumer's.
struct TratamentoGrupoIcms {
  bool SimplesNacional = false, ConsumidorFinal = false, ExcecaoSimplesNacional = false;
  std::string Cst, CstSimplesNacional, CstConsumidorFinal;
  std::optional<double> Aliquota, AliquotaSimplesNacional, AliquotaConsumidorFinal;
  std::optional<double> Reducao, ReducaoSimplesNacional, ReducaoConsumidorFinal;
  std::optional<double> Diferido, DiferidoSimplesNacional, DiferidoConsumidorFinal;
  double AdRemIcmsReten = 0;
  double AliquotaBeneficioFiscal = 0;  // of the relief benefit
};

// The ICMS columns a new item takes from its product's group treatment.
struct IcmsGrupoItem {
  std::string CODIGO_SITUACAO_TRIBUTARIA;
  double ICMS = 0, REDUCAO_BASE_ICMS = 0, ICMS_DIFERIDO = 0, ADREMICMSRETEN = 0;
  // The deferral and rate the form keeps (vicmsDiferidoGrupoICMS, V_aliquota_ICMS).
  double DiferidoGrupo = 0, AliquotaGrupo = 0;
};
// The Simples Nacional rule when the recipient is in it and the treatment excepts it, else the
// final consumer's (the plain one where it has none) for a final consumer, else the plain one;
// the monophasic situations 002, 015, 053 and 061 take the plain rate, the plain deferral and
// the relief benefit's rate as reduction, 015 less its ad rem retention and 061 no ICMS.
IcmsGrupoItem IcmsDoGrupo(const TratamentoGrupoIcms& t);

// The accounting a crédito-presumido benefit of an ICMS group treatment must carry.
struct CreditoPresumido {
  std::string Uf, CodigoAjuste, CodigoAjusteApuracao, HistoricoIcms, Observacao;
};
// The warning naming the first of the document adjustment, the assessment adjustment, the
// history and the remark that is blank; empty when all are filled.
std::string FaltaCreditoPresumido(const CreditoPresumido& c);

// A complement invoice's typed PIS or COFINS: rate x base / 100, not rounded.
double ImpostoComplemento(double aliquota, double base);

}  // namespace kapro::avulsa
