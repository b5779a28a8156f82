// The standalone item's value and tax engine and the invoice totals, over the worked values of
// the item form's rules.
#include <gtest/gtest.h>

#include <cmath>

#include "standalone/calculo_nota_avulsa.h"

namespace kapro::avulsa {
namespace {

// The database's ROUND: half away from zero.
double Round2(double v) {
  // std::round sends ties away from zero: 0.125 gives 0.13 and -0.125 gives -0.13. The product is
  // a binary double, so a decimal tie can land just under the half: 1.005 * 100 is
  // 100.49999999999999 and comes back as 1.0.
  return std::round(v * 100) / 100;
}

// Starting context of the tests below: only the currency rounding is supplied, and each test sets
// just the flags and invoice totals its rule depends on. The rounding is a callable, so a test can
// swap it for a currency without cents.
ContextoItemAvulsa Contexto() {
  ContextoItemAvulsa ctx;
  ctx.ArredondaMoeda = Round2;
  return ctx;
}

// The two roundings are not interchangeable. On 10.5549999 Truncar already gives 10.56 while
// RedondaValores gives 10.55, and on the tie 0.125 they part again, 0.13 against 0.12. They also
// differ below zero: -1.238 becomes -1.23 in one and -1.24 in the other.
TEST(Arredondamentos, TruncarRoundsHalfUpOnTheThirdDecimalAndRedondaValoresHalfToEven) {
  struct Caso {
    double valor, truncar, redonda;
  };
  const Caso casos[] = {
      {0.125, 0.13, 0.12},    {10.555, 10.56, 10.56}, {10.5549999, 10.56, 10.55},
      {1.005, 1.01, 1.0},     {2.344, 2.34, 2.34},    {33.333333, 33.33, 33.33},
      {-1.238, -1.23, -1.24}, {7.0, 7.0, 7.0},
  };
  for (const Caso& c : casos) {
    EXPECT_NEAR(Truncar(c.valor), c.truncar, 1e-9) << c.valor;
    EXPECT_NEAR(RedondaValores(c.valor, 2), c.redonda, 1e-9) << c.valor;
  }
}

// In the KG rows outside agriculture the quantity is 0, so a total of 10.56 can only come from the
// weight, and the lower-case "kg" row shows that the unit's case does not matter. The UN row
// carries a weight of 99 that must be ignored: 3 x 2.5 = 7.5. The agri row keeps its third
// decimal, 10.555, where the same figures would otherwise be rounded to 10.56.
TEST(ValorTotal, GrossValueByUnitAndLineOfBusiness) {
  struct Caso {
    const char* nome;
    const char* unidade;
    bool agri;
    double quantidade, peso, unitario, total;
  };
  const Caso casos[] = {
      {"kg half up", "KG", false, 0, 10.555, 1, 10.56},
      {"kg below the half", "kg", false, 0, 10.5549999, 1, 10.56},
      {"agri not rounded", "KG", true, 10.555, 10.555, 1, 10.555},
      {"unit by quantity", "UN", false, 3, 99, 2.5, 7.5},
  };
  for (const Caso& c : casos) {
    ItemNotaAvulsa item;
    item.CODIGO_UNIDADE_MEDIDA = c.unidade;
    item.QUANTIDADE = c.quantidade;
    item.PESO = c.peso;
    item.VALOR_UNITARIO = c.unitario;
    ContextoItemAvulsa ctx = Contexto();
    ctx.EmpresaAgri = c.agri;
    EstadoItemAvulsa estado;
    Valor_Total(item, ctx, estado);
    EXPECT_NEAR(item.VALOR_TOTAL, c.total, 1e-9) << c.nome;
  }
}

// Builds an item sold by the unit, with no weight. Tests that need weight pricing must set both
// the KG unit and PESO afterwards, and those that need other tax treatment replace the "000"
// situation.
ItemNotaAvulsa Item(double quantidade, double unitario) {
  ItemNotaAvulsa item;
  item.CODIGO_UNIDADE_MEDIDA = "UN";
  item.QUANTIDADE = quantidade;
  item.VALOR_UNITARIO = unitario;
  item.CODIGO_SITUACAO_TRIBUTARIA = "000";
  return item;
}

// The discount is 10% of 250, that is 25. The invoice kind decides only whether VALOR_TOTAL shows
// it, 225 for "0" and 250 for "1"; the PIS and COFINS bases are 225 in both cases.
TEST(ValorTotal, DiscountOfACheckoutInvoiceKeepsTheGrossTotalButNetBases) {
  for (const char* pdv : {"0", "1"}) {
    ItemNotaAvulsa item = Item(1, 250);
    item.DESCONTO_PERCENTUAL = 10;
    item.ALIQUOTA_PERCENTUAL_PIS = 1.65;
    item.ALIQUOTA_PERCENTUAL_COFINS = 7.6;
    ContextoItemAvulsa ctx = Contexto();
    // Names the discount field that drives the calculation: with "PERC" the percentage is the
    // source and DESCONTO_VALOR is derived from it.
    ctx.CampoDesconto = "PERC";
    ctx.NotaPdv = pdv;
    ctx.TotalProdutosNota = 250;
    EstadoItemAvulsa estado;
    Valor_Total(item, ctx, estado);
    EXPECT_DOUBLE_EQ(item.DESCONTO_VALOR, 25);
    EXPECT_DOUBLE_EQ(item.VALOR_TOTAL, std::string(pdv) == "0" ? 225 : 250) << pdv;
    EXPECT_DOUBLE_EQ(item.BASE_CALCULO_PIS, 225);
    EXPECT_DOUBLE_EQ(item.BASE_CALCULO_COFINS, 225);
    // 225 x 1.65% = 3.7125: the PIS value keeps its four decimals and is not rounded to cents.
    EXPECT_NEAR(item.VALOR_PIS_NFE, 3.7125, 1e-9);
  }
  // Until a discount edit has been left, both discount fields become 0.
  ItemNotaAvulsa item = Item(1, 250);
  // The fresh context names no discount field, so the typed 40 is dropped rather than subtracted,
  // and the total stays at the gross 250.
  item.DESCONTO_VALOR = 40;
  EstadoItemAvulsa estado;
  Valor_Total(item, Contexto(), estado);
  EXPECT_EQ(item.DESCONTO_VALOR, 0);
  EXPECT_EQ(item.VALOR_TOTAL, 250);
}

// The amounts build on one another: the expense share comes first, then the IPI over value plus
// share, then the ICMS base, then the ICMS value. In the "ipi rate" row the share is 10, the IPI
// is 10% of 110 = 11, and the ICMS base stays at 110 because the IPI is not told to enter it.
TEST(ValorTotal, ExpenseShareIpiAndIcmsBase) {
  struct Caso {
    const char* nome;
    double totalNota, despesasNota, ipi, ipiValor, reducao, icms, diferido;
    bool somaIpi;
    double unitario;
    // expected
    double despesas, ipiValorFinal, baseIcms, valorIcms;
  };
  // With a calculated base the ICMS value ends in whole cents: in the reduction row 66.68 x 12% =
  // 8.0016 is expected as 8.00. The deferral row halves the finished value, 12 to 6, and leaves
  // the base at 100.
  const Caso casos[] = {
      // An invoice whose products total 0: the whole expense goes to the item.
      {"whole expense", 0, 30, 0, 0, 0, 12, 0, false, 100, 30, 0, 130, 15.6},
      // Half of the invoice's products: half the expense.
      {"half the expense", 200, 30, 0, 0, 0, 12, 0, false, 100, 15, 0, 115, 13.8},
      // A typed IPI without rate is kept and, when it enters the ICMS base, raises it.
      {"typed ipi into base", 100, 0, 0, 12.5, 0, 12, 0, true, 100, 0, 12.5, 112.5, 13.5},
      {"typed ipi kept", 100, 0, 0, 12.5, 0, 12, 0, false, 100, 0, 12.5, 100, 12},
      // IPI by rate over the value with the expense share.
      {"ipi rate", 100, 10, 10, 0, 0, 0, 0, false, 100, 10, 11, 110, 0},
      // Reduction 33.33% of 100.01: 33.33 off, base 66.68.
      {"reduction", 100.01, 0, 0, 0, 33.33, 12, 0, false, 100.01, 0, 0, 66.68, 8.0},
      // Half the ICMS deferred.
      {"deferral", 100, 0, 0, 0, 0, 12, 50, false, 100, 0, 0, 100, 6},
  };
  for (const Caso& c : casos) {
    ItemNotaAvulsa item = Item(1, c.unitario);
    item.IPI = c.ipi;
    item.IPI_VALOR = c.ipiValor;
    item.REDUCAO_BASE_ICMS = c.reducao;
    item.ICMS = c.icms;
    item.ICMS_DIFERIDO = c.diferido;
    ContextoItemAvulsa ctx = Contexto();
    // Denominator of the expense share: item value / products total x expenses, so 100 / 200 x 30
    // = 15. A total of 0 has to be handled apart, since there is nothing to divide by.
    ctx.TotalProdutosNota = c.totalNota;
    ctx.DespesasAcessoriasNota = c.despesasNota;
    ctx.SomaIpiBaseCalculoIcms = c.somaIpi;
    EstadoItemAvulsa estado;
    Valor_Total(item, ctx, estado);
    EXPECT_NEAR(item.DESPESAS_ACESSORIAS, c.despesas, 1e-9) << c.nome;
    EXPECT_NEAR(item.IPI_VALOR, c.ipiValorFinal, 1e-9) << c.nome;
    EXPECT_NEAR(item.BASE_CALCULO_ICMS, c.baseIcms, 1e-9) << c.nome;
    EXPECT_NEAR(item.VALOR_ICMS_NFE, c.valorIcms, 1e-9) << c.nome;
  }
}

TEST(ValorTotal, CurrencyRoundingManualBaseAndDeductionsFromPisCofins) {
  // A company of country 5860 in its national currency rounds base and value to units.
  ItemNotaAvulsa item = Item(1, 1000.6);
  item.ICMS = 10;
  ContextoItemAvulsa ctx = Contexto();
  // Replaces the cents rounding by whole units: the base 1000.6 becomes 1001, and 10% of it,
  // 100.1, becomes 100.
  ctx.ArredondaMoeda = [](double v) { return std::round(v); };
  EstadoItemAvulsa estado;
  Valor_Total(item, ctx, estado);
  EXPECT_EQ(item.BASE_CALCULO_ICMS, 1001);
  EXPECT_EQ(item.VALOR_ICMS_NFE, 100);

  // A typed base stays; the value is rounded before the division; the ICMS leaves the PIS and
  // COFINS bases when the company deducts it, a typed PIS base excepted.
  item = Item(1, 200);
  item.ICMS = 18;
  // The manual flags are what protect the typed bases. 150.25 and 50 differ from what the item's
  // value of 200 would give, so a recalculation would show at once.
  item.BASE_ICMS_MANUAL = 1;
  item.BASE_CALCULO_ICMS = 150.25;
  item.ALIQUOTA_PERCENTUAL_PIS = 1;
  item.ALIQUOTA_PERCENTUAL_COFINS = 2;
  item.BASE_PIS_MANUAL = 1;
  item.BASE_CALCULO_PIS = 50;
  // Starts again from the cents rounding; the context of the first case would go on rounding to
  // whole units.
  ctx = Contexto();
  ctx.DeduzIcmsPis = true;
  ctx.DeduzIcmsCofins = true;
  Valor_Total(item, ctx, estado);
  EXPECT_EQ(item.BASE_CALCULO_ICMS, 150.25);
  // ROUND(150.25 x 18, 2) / 100: the division after the rounding keeps four decimals.
  EXPECT_NEAR(item.VALOR_ICMS_NFE, 27.045, 1e-9);
  EXPECT_EQ(item.BASE_CALCULO_PIS, 50);
  EXPECT_NEAR(item.VALOR_PIS_NFE, 0.5, 1e-9);
  // The COFINS base has no manual flag, so the ICMS is taken out of it: 200 - 27.045 = 172.955,
  // and 2% of that is 3.4591. The typed PIS base of 50 gives 0.5 although the PIS deduction is
  // switched on as well.
  EXPECT_NEAR(item.BASE_CALCULO_COFINS, 200 - 27.045, 1e-9);
  EXPECT_NEAR(item.VALOR_COFINS_NFE, (200 - 27.045) * 2 / 100, 1e-9);

  // A single-phase CST skips the rounded ICMS: the unrounded value stands.
  item = Item(1, 100.05);
  item.ICMS = 12;
  // 100.05 x 12% = 12.006. Rounding to cents would give 12.01, so the third decimal proves which
  // path was taken.
  item.CODIGO_SITUACAO_TRIBUTARIA = "015";
  Valor_Total(item, Contexto(), estado);
  EXPECT_NEAR(item.VALOR_ICMS_NFE, 12.006, 1e-9);
}

TEST(ValorTotal, DestinationBaseOfAFinalConsumerIsGrossedUp) {
  ItemNotaAvulsa item = Item(1, 100);
  item.ICMS = 12;
  item.ALIQ_ICMS_INTERNA_UF_DESTINO = 18;
  item.PERCENTUAL_COMBATE_POBREZA = 2;
  ContextoItemAvulsa ctx = Contexto();
  ctx.QuantidadeAlterada = true;
  ctx.ConsumidorFinalContribuinte = true;
  EstadoItemAvulsa estado;
  Valor_Total(item, ctx, estado);
  // The item's own ICMS of 12 is removed, and the rest is divided by 1 minus the destination rates
  // taken together, 18% + 2%: 88 / 0.8 = 110.
  EXPECT_NEAR(item.BASE_CALCULO_ICMS_UF_DESTINO, (100 - 12) / 0.8, 1e-9);
  EXPECT_EQ(estado.BaseCheia, 100);
  // Without a change of quantity, weight or unit value the base is left alone.
  item.BASE_CALCULO_ICMS_UF_DESTINO = 77;
  ctx.QuantidadeAlterada = false;
  Valor_Total(item, ctx, estado);
  EXPECT_EQ(item.BASE_CALCULO_ICMS_UF_DESTINO, 77);
}

// The reverse of Valor_Total: the total is the input and the unit value the result. The divisor is
// the quantity, or the weight for KG items.
TEST(ValorUnitario, UnitValueFromTheTypedTotal) {
  ItemNotaAvulsa item = Item(4, 0);
  item.VALOR_TOTAL = 100;
  item.IPI = 10;
  item.DESCONTO_PERCENTUAL = 10;
  ContextoItemAvulsa ctx = Contexto();
  ctx.CampoDesconto = "PERC";
  ctx.DespesasAcessoriasNota = 20;
  EstadoItemAvulsa estado;
  // Here the products total behind the expense share is read from the state, not from the context
  // as in the Valor_Total cases: 100 / 200 x 20 = 10.
  estado.ValorTotalProdutosNota = 200;
  Valor_Unitario(item, ctx, estado);
  // D 10, E 10, G = 100 + 10 - 10 = 100.
  EXPECT_EQ(item.DESCONTO_VALOR, 10);
  EXPECT_EQ(item.DESPESAS_ACESSORIAS, 10);
  EXPECT_EQ(item.VALOR_UNITARIO, 25);
  EXPECT_EQ(item.IPI_VALOR, 10);
  // Weight in KG: Truncar of the quotient; a zero divisor leaves the unit value.
  item = Item(0, 7);
  item.CODIGO_UNIDADE_MEDIDA = "KG";
  item.PESO = 3;
  item.VALOR_TOTAL = 10;
  // The state is reused from the first case, so its products total of 200 is cleared before the
  // next item.
  estado.ValorTotalProdutosNota = 0;
  Valor_Unitario(item, Contexto(), estado);
  EXPECT_NEAR(item.VALOR_UNITARIO, 3.33, 1e-9);
  item.PESO = 0;
  // The previous call left 3.33 here. Setting 7 again makes it plain that the value was kept and
  // not calculated.
  item.VALOR_UNITARIO = 7;
  Valor_Unitario(item, Contexto(), estado);
  EXPECT_EQ(item.VALOR_UNITARIO, 7);
  // An ICMS transfer invoice changes nothing; a service e-invoice gets its ISS.
  ctx = Contexto();
  ctx.TransferenciaIcms = true;
  item = Item(2, 5);
  item.VALOR_TOTAL = 30;
  Valor_Unitario(item, ctx, estado);
  // Dividing would have given 30 / 2 = 15, so the 5 shows that the call left the item alone.
  EXPECT_EQ(item.VALOR_UNITARIO, 5);
  // A new context drops the transfer flag. The item is the same one, and this time its unit value
  // does move from 5 to 15, with 5% of the total 30 as ISS.
  ctx = Contexto();
  ctx.NotaServicoEletronica = true;
  item.ISS = 5;
  Valor_Unitario(item, ctx, estado);
  EXPECT_EQ(item.VALOR_UNITARIO, 15);
  EXPECT_EQ(item.BASE_CALCULO_ISS, 30);
  EXPECT_NEAR(item.VALOR_ISS, 1.5, 1e-9);
}

TEST(CalculaValores, InvoiceTotals) {
  auto itemTotal = [](double total, double irrf) {
    ItemNotaAvulsa i = Item(1, total);
    i.VALOR_TOTAL = total;
    i.IRRF = irrf;
    return i;
  };
  struct Caso {
    const char* nome;
    // Held by value: the table copies the inputs, so they must be complete before it is built. A
    // change made later would not reach the loop.
    EntradaTotaisAvulsa entrada;
    double produtos, total;
  };
  EntradaTotaisAvulsa irrf10;
  irrf10.Itens = {itemTotal(1000, 1)};
  EntradaTotaisAvulsa irrf1001;
  // The 10.00 limit applies to the invoice's sum. Neither item exceeds it alone, with 10.00 and
  // 0.01, but together they make 10.01 and the whole amount is deducted, leaving 990.99.
  irrf1001.Itens = {itemTotal(1000, 1), itemTotal(1, 1)};
  EntradaTotaisAvulsa meio;
  // The same 0.125 is rounded in two ways: to 0.12 by the unit, and to 0.13 in the next input,
  // where the item is priced by weight.
  meio.Itens = {Item(1, 0.125)};
  EntradaTotaisAvulsa meioKg;
  meioKg.Itens = {Item(0, 0.125)};
  meioKg.Itens[0].CODIGO_UNIDADE_MEDIDA = "KG";
  meioKg.Itens[0].PESO = 1;
  // 3 boxes weighing 12.25 kg at 20.00 the kilo, the unit in lower case; for an "AGRI"
  // company 10 boxes at 10.00 each, whatever they weigh.
  EntradaTotaisAvulsa caixasKg;
  caixasKg.Itens = {Item(3, 20)};
  caixasKg.Itens[0].CODIGO_UNIDADE_MEDIDA = "kg";
  // By weight 12.25 x 20 = 245, where the quantity would give 60. The quantity still counts for
  // the volumes, which are checked as 3 further down.
  caixasKg.Itens[0].PESO = 12.25;
  EntradaTotaisAvulsa agri;
  agri.Itens = {Item(10, 10)};
  agri.Itens[0].CODIGO_UNIDADE_MEDIDA = "KG";
  // The weight is a decoy: 45 x 10 would give 450, while the expected 100 comes from the quantity.
  agri.Itens[0].PESO = 45;
  agri.EmpresaAgri = true;
  EntradaTotaisAvulsa digitado;
  digitado.Itens = {Item(0, 0)};
  // The only item adds up to 0, so there is no sum to replace the typed 80.
  digitado.TotalProdutos = 80;
  EntradaTotaisAvulsa complementar;
  complementar.Itens = {Item(3, 1)};
  // Quantity times unit value would be 3. With both flags set, the item's own total of 41.17 is
  // taken instead.
  complementar.Itens[0].VALOR_TOTAL = 41.17;
  complementar.LancarItemValorTotal = complementar.NotaComplementar = true;
  EntradaTotaisAvulsa negativo;
  negativo.Itens = {Item(1, 50)};
  negativo.Itens[0].DESCONTO_VALOR = 40;
  // The item's 40 and the invoice's 30 make 70 against products of 50. The invoice total stops at
  // 0 instead of falling to -20, but DESCONTO_VALOR still reports the full 70.
  negativo.DescontosNota = 30;
  EntradaTotaisAvulsa completo;
  completo.Itens = {Item(2, 50), Item(1, 100)};
  // This item has an IPI rate and the other a typed IPI value, and both must reach the sum: 10% of
  // 100 plus 4 is 14. The expenses of 20 do not enter the IPI here.
  completo.Itens[0].IPI = 10;
  completo.Itens[1].IPI_VALOR = 4;
  completo.Itens[1].VALOR_ICMS_ST = 6;
  completo.Itens[1].VICMSMONORETEN = 1.5;
  completo.Itens[1].VALOR_TOTAL = 100;
  completo.Itens[1].ISS = 2;
  completo.IncideIss = true;
  completo.DespesasAcessorias = 20;
  EntradaTotaisAvulsa comFrete;
  comFrete.Itens = {Item(1, 1600)};
  comFrete.Itens[0].IPI_VALOR = 30;
  comFrete.DespesasAcessorias = 20;
  comFrete.Frete = 40;
  const Caso casos[] = {
      // IRRF of exactly 10.00 is not deducted; 10.01 is.
      {"irrf 10.00", irrf10, 1000, 1000},
      {"irrf 10.01", irrf1001, 1001, 1001 - 10.01},
      {"half to even", meio, 0.12, 0.12},
      {"kg half up", meioKg, 0.13, 0.13},
      {"kg in lower case by its weight", caixasKg, 245, 245},
      {"agri by its quantity", agri, 100, 100},
      {"typed products kept", digitado, 80, 80},
      {"complementary by total", complementar, 41.17, 41.17},
      {"never negative", negativo, 50, 0},
      // 200 + IPI 14 - ISS 2 + ST 6 + expenses 20 + single phase 1.5.
      {"full", completo, 200, 239.5},
      // The freight the items declare as vFrete is in the total: 1600 + 30 + 20 + 40.
      {"freight", comFrete, 1600, 1690},
  };
  for (const Caso& c : casos) {
    const TotaisAvulsa t = Calcula_Valores(c.entrada);
    EXPECT_NEAR(t.TOTAL_PRODUTOS, c.produtos, 1e-9) << c.nome;
    EXPECT_NEAR(t.VALOR_TOTAL, c.total, 1e-9) << c.nome;
  }
  const TotaisAvulsa t = Calcula_Valores(negativo);
  EXPECT_EQ(t.DESCONTO_VALOR, 70);
  EXPECT_EQ(Calcula_Valores(caixasKg).QUANTIDADE_VOLUMES, 3);
  const TotaisAvulsa f = Calcula_Valores(completo);
  EXPECT_NEAR(f.VALOR_IPI, 14, 1e-9);
  EXPECT_EQ(f.QUANTIDADE_VOLUMES, 3);
  EXPECT_EQ(f.VALOR_ICMS_ST, 6);
  EXPECT_EQ(f.VICMSMONORETEN, 1.5);
}

// Two results are checked: the amounts cleared on the item and the flags saying which rates may be
// edited. They are not tied together: with metodoA false the amounts stay untouched, yet types 4
// and 4 still lock both rates.
TEST(Situacoes, IpiPisAndCofinsClearedByTheirKinds) {
  struct Caso {
    const char* nome;
    TiposSituacao tipos;
    bool metodoA;
    double ipi, pis, basePis, cofins, baseCofins;
    bool aliquotaPis, aliquotaCofins;
  };
  // COFINS does not depend on its own type alone. With PIS of type 4 its rate, value and base go
  // to 0 although its type is 1, while a PIS at a zero rate loses its own base and leaves COFINS
  // as it was.
  const Caso casos[] = {
      {"all taxed", {1, 1, 1, false, false, false}, true, 5, 1.65, 1000, 7.6, 1000, true, true},
      {"IPI not taxed", {2, 1, 1, false, false, false}, true, 0, 1.65, 1000, 7.6, 1000, true, true},
      {"IPI at a zero rate",
       {1, 1, 1, true, false, false},
       true,
       0,
       1.65,
       1000,
       7.6,
       1000,
       true,
       true},
      {"PIS exempt keeps its base",
       {1, 2, 1, false, false, false},
       true,
       5,
       0,
       1000,
       7.6,
       1000,
       false,
       true},
      {"PIS of type 4: base too, COFINS follows",
       {1, 4, 1, false, false, false},
       true,
       5,
       0,
       0,
       0,
       0,
       false,
       false},
      {"PIS at a zero rate: COFINS follows the taxed type",
       {1, 1, 1, false, true, false},
       true,
       5,
       0,
       0,
       7.6,
       1000,
       false,
       true},
      {"COFINS of type 3 keeps its base",
       {1, 1, 3, false, false, false},
       true,
       5,
       1.65,
       1000,
       0,
       1000,
       true,
       false},
      {"another method clears nothing",
       {1, 4, 4, false, false, false},
       false,
       5,
       1.65,
       1000,
       7.6,
       1000,
       false,
       false},
  };
  for (const Caso& c : casos) {
    ItemNotaAvulsa item;
    // Amounts start above zero so that a clearing can be seen, and they agree with one another:
    // 5%, 1.65% and 7.6% of 1000.
    item.IPI = 5;
    item.IPI_VALOR = 50;
    item.ALIQUOTA_PERCENTUAL_PIS = 1.65;
    item.VALOR_PIS_NFE = 16.5;
    item.BASE_CALCULO_PIS = 1000;
    item.ALIQUOTA_PERCENTUAL_COFINS = 7.6;
    item.VALOR_COFINS_NFE = 76;
    item.BASE_CALCULO_COFINS = 1000;
    const EdicaoSituacao e = AplicaSituacoes(item, c.tipos, c.metodoA);
    EXPECT_EQ(item.IPI, c.ipi) << c.nome;
    EXPECT_EQ(item.IPI_VALOR, c.ipi == 0 ? 0 : 50) << c.nome;
    // The IPI flag can be derived from the surviving rate. PIS and COFINS need columns of their
    // own, because the last row keeps their rates while the flags are false.
    EXPECT_EQ(e.AliquotaIpi, c.ipi != 0) << c.nome;
    EXPECT_EQ(item.ALIQUOTA_PERCENTUAL_PIS, c.pis) << c.nome;
    EXPECT_EQ(item.VALOR_PIS_NFE, c.pis == 0 ? 0 : 16.5) << c.nome;
    EXPECT_EQ(item.BASE_CALCULO_PIS, c.basePis) << c.nome;
    EXPECT_EQ(item.ALIQUOTA_PERCENTUAL_COFINS, c.cofins) << c.nome;
    EXPECT_EQ(item.VALOR_COFINS_NFE, c.cofins == 0 ? 0 : 76) << c.nome;
    EXPECT_EQ(item.BASE_CALCULO_COFINS, c.baseCofins) << c.nome;
    EXPECT_EQ(e.AliquotaPis, c.aliquotaPis) << c.nome;
    EXPECT_EQ(e.AliquotaCofins, c.aliquotaCofins) << c.nome;
  }
}

// The withheld value, VALOR_ICMS_ST_RETIDO, follows its own rule: it survives even when there is
// no substitution at all and is cleared only in the row with substitution but no rate. The base
// behaves the other way round, lost without substitution and kept in the other rows.
TEST(Situacoes, SubstitutionClearedByTheSituation) {
  struct Caso {
    const char* nome;
    bool st, tributado, comReducao;
    double aliquota;
    double base, aliquotaFinal, reducao, valor, retido;
  };
  const Caso casos[] = {
      {"no substitution: all of it", false, true, true, 18, 0, 0, 0, 0, 40},
      {"substitution, taxed: kept", true, true, true, 18, 500, 18, 10, 90, 40},
      {"substitution, taxed, no reduction type: the reduction", true, true, false, 18, 500, 18, 0,
       90, 40},
      {"substitution without a rate: the rest but the base", true, true, true, 0, 500, 0, 0, 0, 0},
      {"substitution, not taxed: rate and value", true, false, true, 18, 500, 0, 0, 0, 40},
  };
  for (const Caso& c : casos) {
    ItemNotaAvulsa item;
    item.BASE_CALCULO_ICMS_ST = 500;
    item.ALIQUOTA_ICMS_ST = c.aliquota;
    item.REDUCAO_BASE_ICMS_ST = 10;
    item.VALOR_ICMS_ST = 90;
    item.VALOR_ICMS_ST_RETIDO = 40;
    // Changes the item in place. Dropping only the reduction does not recalculate anything: the
    // value stays at 90, which is 18% of 500.
    AplicaSubstituicao(item, c.st, c.tributado, c.comReducao);
    EXPECT_EQ(item.BASE_CALCULO_ICMS_ST, c.base) << c.nome;
    EXPECT_EQ(item.ALIQUOTA_ICMS_ST, c.aliquotaFinal) << c.nome;
    EXPECT_EQ(item.REDUCAO_BASE_ICMS_ST, c.reducao) << c.nome;
    EXPECT_EQ(item.VALOR_ICMS_ST, c.valor) << c.nome;
    EXPECT_EQ(item.VALOR_ICMS_ST_RETIDO, c.retido) << c.nome;
  }
}

}  // namespace
}  // namespace kapro::avulsa
