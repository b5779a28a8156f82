#pragma once
// The standalone invoice's arithmetic without widgets or database: the item's value and tax
// engine (Valor_Total, Valor_Unitario and their roundings) and the header totals
// (Calcula_Valores). It keeps the item form's own rules: Truncar rounds half up on the third
// decimal, RedondaValores halves to even on the double product, and the currency rounding is
// the database's ROUND, handed in by the caller.
#include <functional>
#include <string>
#include <vector>

namespace kapro::avulsa {

// Half up judged by the third decimal digit, the digits after it ignored (1.005 -> 1.01,
// 0.125 -> 0.13); a negative value is cut toward zero at two decimals.
double Truncar(double Valor);
// Vr x 10^Casas rounded to an integer, halves to even, divided by 100 (0.125 -> 0.12).
double RedondaValores(double Vr, int Casas);

// One item row of KAPRO_MAT.ITEM_NOTA_SERVICO as the engine reads and writes it; empty numbers
// are 0, flags 1 or 0.
struct ItemNotaAvulsa {
  double QUANTIDADE = 0, PESO = 0, VALOR_UNITARIO = 0, VALOR_TOTAL = 0;
  std::string CODIGO_UNIDADE_MEDIDA, CODIGO_SITUACAO_TRIBUTARIA;
  double DESCONTO_PERCENTUAL = 0, DESCONTO_VALOR = 0, DESPESAS_ACESSORIAS = 0;
  double IPI = 0, IPI_VALOR = 0, BASE_CALCULO_IPI = 0;
  double ICMS = 0, REDUCAO_BASE_ICMS = 0, BASE_CALCULO_ICMS = 0, VALOR_ICMS_NFE = 0,
         ICMS_DIFERIDO = 0;
  int BASE_ICMS_MANUAL = 0;
  double ALIQUOTA_PERCENTUAL_PIS = 0, ALIQUOTA_PERCENTUAL_COFINS = 0, BASE_CALCULO_PIS = 0,
         BASE_CALCULO_COFINS = 0, VALOR_PIS_NFE = 0, VALOR_COFINS_NFE = 0;
  int BASE_PIS_MANUAL = 0, BASE_COFINS_MANUAL = 0;
  double BASE_CALCULO_ICMS_UF_DESTINO = 0, ALIQ_ICMS_INTERNA_UF_DESTINO = 0,
         PERCENTUAL_COMBATE_POBREZA = 0, VALOR_COMBATE_POBREZA = 0;
  double ISS = 0, BASE_CALCULO_ISS = 0, VALOR_ISS = 0, INSS = 0, IRRF = 0;
  double VALOR_ICMS_ST = 0, VICMSMONORETEN = 0;
  // ICMS substitution with credit (base, rate, reduction; the value above) and retained
  // without credit.
  double BASE_CALCULO_ICMS_ST = 0, ALIQUOTA_ICMS_ST = 0, REDUCAO_BASE_ICMS_ST = 0,
         BASE_CALCULO_ICMS_ST_RETIDO = 0, ALIQUOTA_RED_ICMS_ST_RETIDO = 0,
         ALIQUOTA_ICMS_ST_RETIDO = 0, VALOR_ICMS_ST_RETIDO = 0;
  // The ICMS relief and its motive (0 for none) and adjustment code.
  double ALIQUOTA_DESONERACAO = 0, VALOR_DESONERACAO = 0;
  int MOTIVO_DESONERACAO_ICMS = 0;
  std::string COD_AJUSTE_ICMS_DESONERADO;
  // Monophasic fuel ICMS: subject to retention, retained earlier, own operation and deferred
  // part; MOTREDADREM 9 is no ad rem reduction.
  double QBCMONORETEN = 0, ADREMICMSRETEN = 0, QBCMONORET = 0, ADREMICMSRET = 0, VICMSMONORET = 0,
         VICMSMONOOP = 0, VICMSMONODIF = 0, PERCENTUAL_INDICE_MISTURA = 0, PERCENTUAL_DESTINO = 0;
  int MOTREDADREM = 9;
  std::string CODIGO_PRODUTO_ANP;
  // DIFAL: reduction of the destination base, interstate rate, the destination's share, the
  // two states' parts and the form ("U" single base, "D" double base, "N" none).
  double ALIQ_INT_REDUCAO_DEST_DIFAL = 0, ALIQUOTA_ICMS_INTER = 0, PERCENTUAL_ICMS_INTER_PART = 0,
         VALOR_ICMS_INTER_UF_DESTINO = 0, VALOR_ICMS_INTER_UF_REM = 0;
  std::string FORMA_CALCULO_DIFAL;
};

// Whether an item of the unit `unidade` (in any case) is reckoned by the kilo: its value is its
// weight times its price and its weight is its quantity (its QUANTIDADE then counts boxes). A
// company whose line of business is "AGRI" reckons every item on its QUANTIDADE.
bool VendidoAoQuilo(const std::string& unidade, bool empresaAgri);
// The quantity the item's value is reckoned on, the one its NF-e declares.
double QuantidadeItem(const ItemNotaAvulsa& item, bool empresaAgri);

// What the engine reads of the invoice and of the item form's working fields.
struct ContextoItemAvulsa {
  bool EmpresaAgri = false;           // RamoAtividadeEmpresa "AGRI": quantity x unit value
  double TotalProdutosNota = 0;       // the invoice's TOTAL_PRODUTOS (txtValorProdutos)
  double DespesasAcessoriasNota = 0;  // the invoice's DESPESAS_ACESSORIAS, shared among items
  std::string NotaPdv = "0";          // NOTA_PDV: "0" for an invoice that is no checkout's
  bool NotaComplementar = false;      // v_nota_complementar
  bool TransferenciaIcms = false;     // NFE_transferencia_icms
  bool NotaServicoEletronica = false;
  bool SomaIpiBaseCalculoIcms = false;       // V_SomaIpiBaseCalculoIcms
  bool IvaVisivel = false;                   // the IVA tab is shown (company of country 5860)
  std::string CampoDesconto;                 // "VALOR", "PERC" or empty
  bool QuantidadeAlterada = false;           // quantity, weight or unit value changed in the edits
  bool ConsumidorFinalContribuinte = false;  // recipient's INDICADOR 1 and CONSUMIDOR_FINAL 1
  // The ICMS and FECP deductions from the PIS and COFINS bases, resolved between the ICMS
  // group's exception flags and the company's.
  bool DeduzIcmsPis = false, DeduzFecpPis = false, DeduzIcmsCofins = false, DeduzFecpCofins = false;
  // ArredondaMoeda: the database's ROUND to 2 decimals (0 for a company of country 5860
  // invoicing in its national currency).
  std::function<double(double)> ArredondaMoeda;
};

// The form's working fields a run leaves behind.
struct EstadoItemAvulsa {
  double ValorTotalProdutosNota = 0;  // valorTotalProdutosNota
  double BaseCheia = 0;               // v_base_cheia
};

// An ICMS CST "002", "015", "053" or "061".
bool CSTTributacaoMonofasica(const std::string& cst);

// The item's total from quantity (or weight) and unit value, then discounts, expense share,
// IPI, ICMS, PIS and COFINS, destination-state base and deferral. `estado` carries
// valorTotalProdutosNota and v_base_cheia in and out.
void Valor_Total(ItemNotaAvulsa& item, const ContextoItemAvulsa& ctx, EstadoItemAvulsa& estado);
// The unit value from a typed total, with the discount pair, the expense share, the IPI and
// the ISS; bases and taxes of ICMS, PIS and COFINS stay as they are.
void Valor_Unitario(ItemNotaAvulsa& item, const ContextoItemAvulsa& ctx, EstadoItemAvulsa& estado);
// Service e-invoices only: the ISS base is the item total, the ISS its rate of it.
void CalculaISS(ItemNotaAvulsa& item, const ContextoItemAvulsa& ctx);

// The kinds of the item's IPI, PIS and COFINS situations (type 0 for a code not found).
struct TiposSituacao {
  int Ipi = 0, Pis = 0, Cofins = 0;
  bool IpiAliquotaZero = false, PisAliquotaZero = false, CofinsAliquotaZero = false;
};
// Which of the rate edits a situation leaves open.
struct EdicaoSituacao {
  bool AliquotaIpi = false, AliquotaPis = false, AliquotaCofins = false;
  bool BasePis = false, BaseCofins = false;  // the base-release boxes
};
// The IPI, PIS and COFINS part of verifica_situacao: an IPI situation not taxed or taxed at a
// zero rate clears rate and value; under METODO_A a PIS or COFINS situation of type 2 or 3
// clears rate and value, any other but a taxed one also the base (and the COFINS then follows
// the PIS type). Another method fills them from its rules and only the base boxes stay open.
EdicaoSituacao AplicaSituacoes(ItemNotaAvulsa& item, const TiposSituacao& t, bool metodoA);

// The ICMS substitution part of verifica_situacao: a situation without substitution clears
// the ST base, rate, reduction and value; with substitution a rate not positive clears the rest
// of the ST (the base stays), a situation not taxed clears rate, reduction and value, and a
// taxed one without a reduction type (`comReducao` false) the reduction.
void AplicaSubstituicao(ItemNotaAvulsa& item, bool substituicao, bool tributado, bool comReducao);

// The header totals from the items (Calcula_Valores).
struct EntradaTotaisAvulsa {
  std::vector<ItemNotaAvulsa> Itens;
  double DescontosNota = 0;  // sum of VALOR of KAPRO_MAT.NOTA_SAIDA_DESCONTO
  double TotalProdutos = 0, ValorIpi = 0, DespesasAcessorias = 0, DescontoValor = 0;
  double Frete = 0;        // the header's FRETE, spread over the items as their VALOR_FRETE
  bool IncideIss = false;  // the list's Incide_ISS
  bool LancarItemValorTotal = false, NotaComplementar = false;
  bool EmpresaAgri = false;  // RamoAtividadeEmpresa "AGRI": every item on its quantity
};
struct TotaisAvulsa {
  double TOTAL_PRODUTOS = 0, VALOR_IPI = 0, VALOR_TOTAL = 0, DESCONTO_VALOR = 0, PESO_BRUTO = 0,
         PESO_LIQUIDO = 0, QUANTIDADE_VOLUMES = 0, VALOR_ICMS_ST = 0, VICMSMONORETEN = 0;
};
TotaisAvulsa Calcula_Valores(const EntradaTotaisAvulsa& e);

}  // namespace kapro::avulsa
