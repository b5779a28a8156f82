/*
 * Computes the amounts of a standalone invoice: each item's total, discount, expense share and
 * taxes, then the invoice totals. Valor_Total works from quantity or weight and unit price towards
 * the total, while Valor_Unitario goes back from a typed total to the unit price. The two share
 * EstadoItemAvulsa: Valor_Total leaves there the products total and the full ICMS base that
 * Valor_Unitario later reads. AplicaSituacoes and AplicaSubstituicao clear the tax fields that an
 * item's tax situation rules out. Calcula_Valores reads the finished items without changing them,
 * so it belongs after the per-item steps.
 */
#include "standalone/calculo_nota_avulsa.h"

#include <cmath>
#include <cstdint>

#include "core/Rotinas.h"
#include "core/kapro_util.h"

namespace kapro::avulsa {

// Rounds to cents by looking at the third decimal: 10.128 gives c = 12.8001, so 12 cents and digit
// 8, hence 10.13, while 10.124 stays 10.12. A negative value has a negative digit, never reaches
// the 5, and is cut towards zero: -1.239 gives -1.23.
double Truncar(double Valor) {
  const double inteiro = std::trunc(Valor);
  const double fracao = Valor - inteiro;
  // The 0.0001 makes up for binary fractions: 0.29 * 100 comes out just under 29 and would
  // otherwise lose a cent.
  const double c = fracao * 100 + 0.0001;
  const auto centavos = static_cast<int16_t>(std::trunc(c));
  const double digito = std::trunc((c - std::trunc(c)) * 10);
  double r = centavos / 100.0 + inteiro;
  if (digito >= 5) r += 0.01;
  return r;
}

double RedondaValores(double Vr, int Casas) {
  // Under the default rounding mode nearbyint sends ties to the even neighbour, so 0.125 with two
  // places gives 0.12, unlike Truncar, which gives 0.13.
  return std::nearbyint(Vr * std::pow(10.0, Casas)) / 100;
}

// The match is exact on three characters, so "02" does not count. A match makes Valor_Total skip
// its second ICMS pass.
bool CSTTributacaoMonofasica(const std::string& cst) {
  return cst == "002" || cst == "015" || cst == "053" || cst == "061";
}

bool VendidoAoQuilo(const std::string& unidade, bool empresaAgri) {
  return !empresaAgri && MaiusculasAscii(unidade) == "KG";
}

double QuantidadeItem(const ItemNotaAvulsa& item, bool empresaAgri) {
  return VendidoAoQuilo(item.CODIGO_UNIDADE_MEDIDA, empresaAgri) ? item.PESO : item.QUANTIDADE;
}

namespace {

// The discount pair over the gross value `bruto`: one typed, the other derived.
void ParDesconto(ItemNotaAvulsa& item, const ContextoItemAvulsa& ctx, double bruto) {
  // When CampoDesconto is neither "VALOR" nor "PERC", both fields end up zero, even if the item
  // already held a discount.
  double d = 0, p = 0;
  if (ctx.CampoDesconto == "VALOR") {
    d = item.DESCONTO_VALOR;
    p = d > 0 ? d * 100 / bruto : 0;
  } else if (ctx.CampoDesconto == "PERC") {
    p = item.DESCONTO_PERCENTUAL;
    d = p > 0 ? p * bruto / 100 : 0;
  }
  item.DESCONTO_PERCENTUAL = p;
  item.DESCONTO_VALOR = d;
}

// The rounding callback is optional; when it is unset the value passes through unrounded.
double Moeda(const ContextoItemAvulsa& ctx, double valor) {
  return ctx.ArredondaMoeda ? ctx.ArredondaMoeda(valor) : valor;
}

// Takes the deferred percentage off the ICMS in place: 100 with 30% deferred becomes 70. Each call
// must follow a fresh assignment of VALOR_ICMS_NFE, or the cut is applied twice.
void Diferimento(ItemNotaAvulsa& item) {
  if (item.ICMS_DIFERIDO > 0) item.VALOR_ICMS_NFE *= 1 - item.ICMS_DIFERIDO / 100;
}

}  // namespace

void Valor_Total(ItemNotaAvulsa& item, const ContextoItemAvulsa& ctx, EstadoItemAvulsa& estado) {
  estado.ValorTotalProdutosNota = ctx.TotalProdutosNota;
  if (VendidoAoQuilo(item.CODIGO_UNIDADE_MEDIDA, ctx.EmpresaAgri))
    item.VALOR_TOTAL = Truncar(item.PESO * item.VALOR_UNITARIO);
  else
    item.VALOR_TOTAL = item.QUANTIDADE * item.VALOR_UNITARIO;
  const double b = item.VALOR_TOTAL;
  const bool monofasico = CSTTributacaoMonofasica(item.CODIGO_SITUACAO_TRIBUTARIA);
  ParDesconto(item, ctx, b);
  const double d = item.DESCONTO_VALOR;
  const double n = b - d;
  // Takes this item's discount out of the products total before working out its share. With a
  // total of 1020, b = 200 and d = 20, the total becomes 1000 and n = 180, a share of 18%;
  // expenses of 50 then give e = 9.
  estado.ValorTotalProdutosNota = estado.ValorTotalProdutosNota + n - b;
  if (estado.ValorTotalProdutosNota == 0) estado.ValorTotalProdutosNota = b;
  const double participacao = n != 0 ? n * 100 / estado.ValorTotalProdutosNota : 0;
  const double e = ctx.DespesasAcessoriasNota * participacao / 100;
  const double ipi = item.IPI != 0 ? item.IPI / 100 * (b + e - d) : item.IPI_VALOR;
  item.VALOR_TOTAL = ctx.NotaPdv != "0" ? b : n;
  const double s = b - d + e + (ctx.SomaIpiBaseCalculoIcms ? ipi : 0);
  const double r = RedondaValores(item.REDUCAO_BASE_ICMS * s / 100, 2);

  // A complementary invoice keeps the bases and values already on the item; only the later steps
  // may still alter them.
  if (!ctx.NotaComplementar) {
    item.BASE_CALCULO_IPI = b + e - d;
    item.IPI_VALOR = ipi;
    estado.BaseCheia = s;
    if (item.BASE_ICMS_MANUAL == 0) item.BASE_CALCULO_ICMS = s - r;
    item.VALOR_ICMS_NFE = item.ICMS * item.BASE_CALCULO_ICMS / 100;
    if (item.BASE_PIS_MANUAL == 0) item.BASE_CALCULO_PIS = n;
    item.VALOR_PIS_NFE = item.ALIQUOTA_PERCENTUAL_PIS * item.BASE_CALCULO_PIS / 100;
    if (item.BASE_COFINS_MANUAL == 0) item.BASE_CALCULO_COFINS = n;
    item.VALOR_COFINS_NFE = item.ALIQUOTA_PERCENTUAL_COFINS * item.BASE_CALCULO_COFINS / 100;
    if ((item.BASE_CALCULO_ICMS_UF_DESTINO > 0 || item.ALIQ_ICMS_INTERNA_UF_DESTINO > 0) &&
        ctx.QuantidadeAlterada) {
      // Restarts from the full base on each call, so the division below never compounds. With base
      // 1000, ICMS 120 and rates 18 + 2, the result is (1000 - 120) / 0.8 = 1100.
      item.BASE_CALCULO_ICMS_UF_DESTINO = estado.BaseCheia;
      if (ctx.ConsumidorFinalContribuinte) {
        // A combined rate of 100% or more would divide by zero: the full base stays.
        const double divisor =
            1 - (item.ALIQ_ICMS_INTERNA_UF_DESTINO + item.PERCENTUAL_COMBATE_POBREZA) / 100;
        if (divisor > 0)
          item.BASE_CALCULO_ICMS_UF_DESTINO =
              (item.BASE_CALCULO_ICMS_UF_DESTINO - item.VALOR_ICMS_NFE) / divisor;
      }
    }
    // Must come after the destination base, which subtracts the ICMS before deferral.
    Diferimento(item);
  }

  // Second ICMS pass, overriding the first. VALOR_ICMS_NFE is assigned anew before Diferimento, so
  // the deferral above is not counted twice.
  if (!monofasico) {
    if (item.ICMS == 0) {
      item.VALOR_ICMS_NFE = 0;
      if (item.BASE_ICMS_MANUAL == 0) item.BASE_CALCULO_ICMS = Moeda(ctx, s - r);
      estado.BaseCheia = s;
    } else if (!(ctx.NotaComplementar && b <= 0)) {
      double x = 0;
      // x lowers only the stored base; the ICMS value below is still taken on s - r.
      if (ctx.IvaVisivel) {
        const double si = b - d + e + ipi;
        const double ri = RedondaValores(item.REDUCAO_BASE_ICMS * si / 100, 2);
        x = Moeda(ctx, item.ICMS * (si - ri) / 100);
      }
      if (item.BASE_ICMS_MANUAL == 0) {
        item.BASE_CALCULO_ICMS = Moeda(ctx, s - r - x);
        item.VALOR_ICMS_NFE = Moeda(ctx, item.ICMS * (s - r) / 100);
      } else {
        item.VALOR_ICMS_NFE = Moeda(ctx, item.BASE_CALCULO_ICMS * item.ICMS) / 100;
      }
      Diferimento(item);
      estado.BaseCheia = s;
    }
  }

  // Runs last because it deducts the final ICMS, after deferral. A manual base is left as typed,
  // so the deduction does not reach it.
  double dp = 0, dc = 0;
  if (ctx.DeduzIcmsPis) dp = item.VALOR_ICMS_NFE;
  if (ctx.DeduzFecpPis) dp += item.VALOR_COMBATE_POBREZA;
  if (ctx.DeduzIcmsCofins) dc = item.VALOR_ICMS_NFE;
  if (ctx.DeduzFecpCofins) dc += item.VALOR_COMBATE_POBREZA;
  if (dp > 0) {
    if (item.BASE_PIS_MANUAL == 0) item.BASE_CALCULO_PIS -= dp;
    item.VALOR_PIS_NFE = item.ALIQUOTA_PERCENTUAL_PIS * item.BASE_CALCULO_PIS / 100;
  }
  if (dc > 0) {
    if (item.BASE_COFINS_MANUAL == 0) item.BASE_CALCULO_COFINS -= dc;
    item.VALOR_COFINS_NFE = item.ALIQUOTA_PERCENTUAL_COFINS * item.BASE_CALCULO_COFINS / 100;
  }
  item.DESPESAS_ACESSORIAS = e;
}

void CalculaISS(ItemNotaAvulsa& item, const ContextoItemAvulsa& ctx) {
  if (!ctx.NotaServicoEletronica) return;
  // Reads VALOR_TOTAL, so the item's total must be settled before this call.
  item.BASE_CALCULO_ISS = item.VALOR_TOTAL;
  item.VALOR_ISS = item.ISS <= 0 ? 0 : item.ISS / 100 * item.VALOR_TOTAL;
}

// With t = 180, a typed discount of 20, no expenses and quantity 4, the unit price is (180 + 20) /
// 4 = 50. A zero weight or quantity keeps the old price.
void Valor_Unitario(ItemNotaAvulsa& item, const ContextoItemAvulsa& ctx, EstadoItemAvulsa& estado) {
  if (ctx.TransferenciaIcms) return;
  const double t = item.VALOR_TOTAL;
  ParDesconto(item, ctx, t);
  const double d = item.DESCONTO_VALOR;
  // Uses the products total left by Valor_Total; at zero the item counts as the whole invoice, a
  // 100% share.
  if (estado.ValorTotalProdutosNota == 0) estado.ValorTotalProdutosNota = t;
  const double participacao = t != 0 ? t * 100 / estado.ValorTotalProdutosNota : 0;
  const double e = ctx.DespesasAcessoriasNota * participacao / 100;
  const double g = t + d - e;
  if (VendidoAoQuilo(item.CODIGO_UNIDADE_MEDIDA, ctx.EmpresaAgri)) {
    if (item.PESO != 0) item.VALOR_UNITARIO = Truncar(g / item.PESO);
  } else if (item.QUANTIDADE != 0) {
    item.VALOR_UNITARIO = g / item.QUANTIDADE;
  }
  if (item.IPI != 0) item.IPI_VALOR = g * item.IPI / 100;
  item.DESPESAS_ACESSORIAS = e;
  CalculaISS(item, ctx);
  if (item.BASE_CALCULO_ICMS_UF_DESTINO > 0 && ctx.QuantidadeAlterada)
    item.BASE_CALCULO_ICMS_UF_DESTINO = estado.BaseCheia;
}

EdicaoSituacao AplicaSituacoes(ItemNotaAvulsa& item, const TiposSituacao& t, bool metodoA) {
  EdicaoSituacao e;
  e.AliquotaIpi = t.Ipi == 1 && !t.IpiAliquotaZero;
  if (!e.AliquotaIpi) item.IPI = item.IPI_VALOR = 0;
  const bool pisTributado = t.Pis == 1 && !t.PisAliquotaZero;
  // Without metodoA only the base flags are set, and the PIS and COFINS amounts stay untouched.
  if (!metodoA) {
    e.BasePis = e.BaseCofins = pisTributado;
    return e;
  }
  e.AliquotaPis = e.BasePis = pisTributado;
  int tipoCofins = t.Cofins;
  if (!pisTributado) {
    item.ALIQUOTA_PERCENTUAL_PIS = item.VALOR_PIS_NFE = 0;
    // Types 2 and 3 keep their base although rate and value are zeroed. Otherwise COFINS takes
    // over the PIS type: PIS 4 with COFINS 1 is handled as COFINS 4, which clears its base too.
    if (t.Pis != 2 && t.Pis != 3) {
      item.BASE_CALCULO_PIS = 0;
      tipoCofins = t.Pis;
    }
  }
  e.AliquotaCofins = e.BaseCofins = tipoCofins == 1 && !t.CofinsAliquotaZero;
  if (!e.AliquotaCofins) {
    item.ALIQUOTA_PERCENTUAL_COFINS = item.VALOR_COFINS_NFE = 0;
    if (tipoCofins != 2 && tipoCofins != 3) item.BASE_CALCULO_COFINS = 0;
  }
  return e;
}

void AplicaSubstituicao(ItemNotaAvulsa& item, bool substituicao, bool tributado, bool comReducao) {
  if (!substituicao) {
    item.BASE_CALCULO_ICMS_ST = item.ALIQUOTA_ICMS_ST = item.REDUCAO_BASE_ICMS_ST =
        item.VALOR_ICMS_ST = 0;
    return;
  }
  // Substitution without a positive rate also clears the retained fields, which the branch above
  // leaves alone.
  if (item.ALIQUOTA_ICMS_ST <= 0)
    item.ALIQUOTA_ICMS_ST = item.REDUCAO_BASE_ICMS_ST = item.VALOR_ICMS_ST =
        item.BASE_CALCULO_ICMS_ST_RETIDO = item.ALIQUOTA_RED_ICMS_ST_RETIDO =
            item.ALIQUOTA_ICMS_ST_RETIDO = item.VALOR_ICMS_ST_RETIDO = 0;
  if (!tributado)
    item.ALIQUOTA_ICMS_ST = item.REDUCAO_BASE_ICMS_ST = item.VALOR_ICMS_ST = 0;
  else if (!comReducao)
    item.REDUCAO_BASE_ICMS_ST = 0;
}

TotaisAvulsa Calcula_Valores(const EntradaTotaisAvulsa& e) {
  double p = 0, d = e.DescontosNota, w = 0, v = 0, inss = 0, irrf = 0, iss = 0, ipi = 0, st = 0,
         mono = 0;
  for (const ItemNotaAvulsa& it : e.Itens) {
    const bool kg = VendidoAoQuilo(it.CODIGO_UNIDADE_MEDIDA, e.EmpresaAgri);
    if (e.LancarItemValorTotal && e.NotaComplementar)
      p += it.VALOR_TOTAL;
    else if (!kg)
      p += Arredonda(2, it.QUANTIDADE * it.VALOR_UNITARIO);
    else
      p += Truncar(it.PESO * it.VALOR_UNITARIO);
    // The value wins over the percentage, since an item normally holds both forms of the same
    // discount and adding both would count it twice.
    if (it.DESCONTO_VALOR > 0)
      d += it.DESCONTO_VALOR;
    else if (it.DESCONTO_PERCENTUAL > 0)
      d += it.DESCONTO_PERCENTUAL * Truncar(it.PESO * it.VALOR_UNITARIO) / 100;
    w += it.PESO;
    v += it.QUANTIDADE;
    if (it.INSS > 0) inss += it.VALOR_TOTAL * it.INSS / 100;
    if (it.IRRF > 0) irrf += it.VALOR_TOTAL * it.IRRF / 100;
    if (it.ISS > 0) iss += it.VALOR_TOTAL * it.ISS / 100;
    if (it.IPI > 0)
      ipi += it.IPI / 100 * (QuantidadeItem(it, e.EmpresaAgri) * it.VALOR_UNITARIO);
    else
      ipi += it.IPI_VALOR;
    st += it.VALOR_ICMS_ST;
    mono += it.VICMSMONORETEN;
  }
  TotaisAvulsa t;
  t.TOTAL_PRODUTOS = e.TotalProdutos;
  // When the items add up to nothing, the products total given by the caller stands in, both in
  // the result and in the sum below.
  if (p > 0)
    t.TOTAL_PRODUTOS = p;
  else
    p = e.TotalProdutos;
  t.VALOR_IPI = ipi >= 0 ? ipi : e.ValorIpi;
  const double deducaoIss = e.IncideIss ? iss : 0;
  // Withheld IRRF is deducted only above 10: a sum of exactly 10 leaves the total as it is.
  double total =
      irrf > 10 ? p + ipi - irrf - inss - d - deducaoIss : t.VALOR_IPI + p - inss - d - deducaoIss;
  if (st > 0) total += st;
  t.VALOR_TOTAL = e.DespesasAcessorias > 0 ? total + e.DespesasAcessorias : total;
  // The items declare the freight (vFrete), so the invoice's total holds it as its NF-e does.
  if (e.Frete > 0) t.VALOR_TOTAL += e.Frete;
  t.VICMSMONORETEN = mono;
  if (mono > 0) t.VALOR_TOTAL += mono;
  // Deductions larger than the products cannot make the invoice negative; the clamp comes after
  // every addition.
  if (t.VALOR_TOTAL < 0) t.VALOR_TOTAL = 0;
  t.DESCONTO_VALOR = d > 0 ? d : e.DescontoValor;
  t.PESO_BRUTO = w;
  t.PESO_LIQUIDO = w;
  t.QUANTIDADE_VOLUMES = v;
  t.VALOR_ICMS_ST = st;
  return t;
}

}  // namespace kapro::avulsa
