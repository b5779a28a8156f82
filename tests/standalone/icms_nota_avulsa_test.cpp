// The standalone item's ICMS family over worked values: relief of the resolution-33 benefit,
// monophasic fuel ICMS and the DIFAL of a final consumer.
#include <gtest/gtest.h>

#include "standalone/icms_nota_avulsa.h"

namespace kapro::avulsa {
namespace {

// Starts from a rule under which relief is due, with the benefit required, held by the company and
// under the resolution. A test then switches off a single flag, so a changed outcome can be traced
// to that flag.
RegraDesoneracao Beneficio(int tipoTributacao, int diferimento, int tipoReducao) {
  RegraDesoneracao r;
  r.TipoTributacao = tipoTributacao;
  r.Diferimento = diferimento;
  r.TipoReducao = tipoReducao;
  r.ExigeBeneficio = true;
  r.EmpresaPossuiBeneficio = true;
  r.Resolucao33 = true;
  r.CodigoAjuste = "SP10090721";
  return r;
}

TEST(Desoneracao, ResolutionReliefByTaxationType) {
  struct Caso {
    const char* nome;
    RegraDesoneracao regra;
    double aliquota, reducao, valor;
  };
  const Caso casos[] = {
      {"taxed with reduction type", Beneficio(1, 0, 1), 12, 20,
       1000 * (1 - 0.12 * 0.8) / 0.88 - 1000},
      {"not taxed", Beneficio(2, 0, 0), 17, 0, 1000 / 0.83 * 0.17},
      {"another taxation type as not taxed", Beneficio(3, 0, 0), 17, 0, 1000 / 0.83 * 0.17},
      {"taxed with deferral", Beneficio(1, 1, 0), 12, 0, 1000 / 0.88 * 0.12},
  };
  for (const Caso& c : casos) {
    ItemNotaAvulsa item;
    item.VALOR_TOTAL = 1000;
    item.ALIQUOTA_DESONERACAO = c.aliquota;
    item.REDUCAO_BASE_ICMS = c.reducao;
    CalculaDesoneracaoResolucao(item, 1000, c.regra);
    EXPECT_NEAR(item.VALOR_DESONERACAO, c.valor, 1e-9) << c.nome;
    EXPECT_EQ(item.MOTIVO_DESONERACAO_ICMS, 9) << c.nome;
    EXPECT_EQ(item.COD_AJUSTE_ICMS_DESONERADO, "SP10090721") << c.nome;
  }
  // The worked figures.
  ItemNotaAvulsa item;
  // Rounded amounts written as literals check the formulas of the table independently, to the
  // cent.
  item.VALOR_TOTAL = 1000;
  item.ALIQUOTA_DESONERACAO = 12;
  item.REDUCAO_BASE_ICMS = 20;
  CalculaDesoneracaoResolucao(item, 1000, Beneficio(1, 0, 1));
  EXPECT_NEAR(item.VALOR_DESONERACAO, 27.27, 0.005);
  // The reduction of 20 is still set on the item, yet the result is the plain 204.82: the
  // not-taxed formula leaves the reduction out.
  item.ALIQUOTA_DESONERACAO = 17;
  CalculaDesoneracaoResolucao(item, 1000, Beneficio(2, 0, 0));
  EXPECT_NEAR(item.VALOR_DESONERACAO, 204.82, 0.005);
}

// Three outcomes are told apart by the relief already on the item: a rule that does not apply the
// resolution, or an item without total, leaves it alone; a rule under which no relief is due wipes
// value, reason and adjustment code together.
TEST(Desoneracao, ClearedKeptOrUntouched) {
  // The seeded 50 and "X" differ from what a calculation would write (27.27 and the rule's code),
  // so a recalculated relief cannot pass for a kept one.
  auto comRelief = [] {
    ItemNotaAvulsa item;
    item.VALOR_TOTAL = 1000;
    item.ALIQUOTA_DESONERACAO = 12;
    item.VALOR_DESONERACAO = 50;
    item.MOTIVO_DESONERACAO_ICMS = 9;
    item.COD_AJUSTE_ICMS_DESONERADO = "X";
    return item;
  };
  struct Caso {
    const char* nome;
    RegraDesoneracao regra;
    double total, reducao;
    bool limpa;
  };
  RegraDesoneracao semResolucao = Beneficio(1, 0, 1);
  semResolucao.Resolucao33 = false;
  RegraDesoneracao semBeneficio = Beneficio(2, 0, 0);
  semBeneficio.EmpresaPossuiBeneficio = false;
  RegraDesoneracao naoExige = Beneficio(1, 0, 1);
  naoExige.ExigeBeneficio = false;
  const Caso casos[] = {
      {"benefit without the resolution keeps it", semResolucao, 1000, 20, false},
      {"no total leaves it", Beneficio(1, 0, 1), 0, 20, false},
      {"no benefit row clears it", semBeneficio, 1000, 0, true},
      {"company not requiring the benefit clears it", naoExige, 1000, 20, true},
      {"taxed, reduction type but no reduction clears it", Beneficio(1, 0, 1), 1000, 0, true},
      {"taxed, no deferral and no reduction type clears it", Beneficio(1, 0, 0), 1000, 20, true},
  };
  for (const Caso& c : casos) {
    ItemNotaAvulsa item = comRelief();
    item.VALOR_TOTAL = c.total;
    item.REDUCAO_BASE_ICMS = c.reducao;
    // The base stays 1000 even in the case without total, which shows that the item's own
    // VALOR_TOTAL decides whether anything is done, not the base passed in.
    CalculaDesoneracaoResolucao(item, 1000, c.regra);
    EXPECT_EQ(item.VALOR_DESONERACAO, c.limpa ? 0 : 50) << c.nome;
    EXPECT_EQ(item.MOTIVO_DESONERACAO_ICMS, c.limpa ? 0 : 9) << c.nome;
    EXPECT_EQ(item.COD_AJUSTE_ICMS_DESONERADO, c.limpa ? "" : "X") << c.nome;
  }
}

// The figures keep the candidate bases apart: 10 of weight at 2 gives 20, 3 of quantity at 2 gives
// 6, and the total is 18. A result therefore shows which source was used.
TEST(Desoneracao, BaseValueByInvoiceKind) {
  ItemNotaAvulsa item;
  item.CODIGO_UNIDADE_MEDIDA = "kg";
  item.QUANTIDADE = 3;
  item.PESO = 10;
  item.VALOR_UNITARIO = 2;
  item.VALOR_TOTAL = 18;
  // The flags of the invoice stand for found, complement, point of sale, with coupon and, in the
  // last case, agri company. The discount belongs to the item and matters for a point of sale,
  // where it switches the base from the total 18 to the gross 20.
  struct Caso {
    const char* nome;
    NotaDesoneracao nota;
    double desconto, base;
  };
  const Caso casos[] = {
      {"invoice not found", {false, false, false, false}, 0, 0},
      {"complement invoice: the total", {true, true, false, false}, 2, 18},
      {"point of sale without coupon nor discount: the total", {true, false, true, false}, 0, 18},
      {"point of sale with a discount: the gross value", {true, false, true, false}, 2, 20},
      {"point of sale with a coupon: the gross value", {true, false, true, true}, 0, 20},
      {"plain invoice by weight", {true, false, false, false}, 0, 20},
      {"agri company: by its quantity", {true, false, false, false, true}, 0, 6},
  };
  for (const Caso& c : casos) {
    item.DESCONTO_VALOR = c.desconto;
    EXPECT_DOUBLE_EQ(ValorBaseDesoneracao(item, c.nota), c.base) << c.nome;
  }
  // Outside the kilo the weight of 10 is ignored and the quantity is priced: 3 * 2 = 6. The
  // lower-case "kg" above was still taken as a kilo.
  item.CODIGO_UNIDADE_MEDIDA = "UN";
  EXPECT_DOUBLE_EQ(ValorBaseDesoneracao(item, {true, false, false, false}), 6);
}

// Each CST keeps the quantity and value columns that belong to it and zeroes those of the other
// situations, so an item whose CST changes carries no leftovers. The CST is stored with three
// digits and its last two select the treatment.
TEST(Monofasico, ParametersByCstSuffix) {
  ParametrosMonofasico p;
  p.AliquotaAdRem = 1.4139;
  p.ReducaoAdRem = 10;
  p.IcmsDiferido = 40;
  p.AliquotaDestino = 50;
  p.AdRemRetidoAnteriormente = 1.2;
  p.IndiceMistura = 27;
  p.MotivoReducaoAdRem = 1;
  p.CodigoProdutoAnp = "420102004";
  // Fills the monophasic columns with positive values beforehand. A column that should be cleared
  // but is not then shows up, also where several are checked as one sum.
  auto item = [](const char* cst) {
    ItemNotaAvulsa i;
    i.CODIGO_SITUACAO_TRIBUTARIA = cst;
    i.ICMS = 18;
    i.QBCMONORETEN = 5;
    i.VICMSMONORETEN = 6;
    i.QBCMONORET = 7;
    i.VICMSMONORET = 8;
    i.VICMSMONOOP = 9;
    i.MOTREDADREM = 3;
    return i;
  };

  // For 15 the own rate is the ad rem rate less its reduction, to four decimals: 1.4139 * 0.9 =
  // 1.27251, stored as 1.2725. The retention rate stays at the full 1.4139.
  ItemNotaAvulsa i15 = item("015");
  AplicaParametrosMonofasico(i15, p, true);
  EXPECT_DOUBLE_EQ(i15.ICMS, 1.2725);
  EXPECT_DOUBLE_EQ(i15.ADREMICMSRETEN, 1.4139);
  EXPECT_DOUBLE_EQ(i15.REDUCAO_BASE_ICMS, 10);
  EXPECT_EQ(i15.MOTREDADREM, 1);
  EXPECT_DOUBLE_EQ(i15.PERCENTUAL_INDICE_MISTURA, 27);
  EXPECT_DOUBLE_EQ(i15.PERCENTUAL_DESTINO, 50);
  EXPECT_EQ(i15.CODIGO_PRODUTO_ANP, "420102004");
  EXPECT_EQ(i15.QBCMONORETEN, 5);  // kept
  EXPECT_EQ(i15.VICMSMONORETEN, 6);
  EXPECT_EQ(i15.QBCMONORET + i15.VICMSMONORET + i15.VICMSMONOOP, 0);

  // For 61 the tax was retained earlier, so the own rate drops to 0 and the earlier rate of 1.2 is
  // taken instead. The reduction reason becomes 9 although the parameters carry 1.
  ItemNotaAvulsa i61 = item("061");
  AplicaParametrosMonofasico(i61, p, true);
  EXPECT_EQ(i61.ICMS, 0);
  EXPECT_DOUBLE_EQ(i61.ADREMICMSRET, 1.2);
  EXPECT_EQ(i61.QBCMONORET, 7);  // kept
  EXPECT_EQ(i61.VICMSMONORET, 8);
  EXPECT_EQ(i61.QBCMONORETEN + i61.VICMSMONORETEN + i61.VICMSMONOOP, 0);
  EXPECT_EQ(i61.MOTREDADREM, 9);

  // For 53 the reduction of 10 is stored but not taken off the rate, which stays 1.4139, unlike
  // 15. The operation value is cleared here because CalculaTributacaoMonofasica works it out.
  ItemNotaAvulsa i53 = item("053");
  AplicaParametrosMonofasico(i53, p, true);
  EXPECT_DOUBLE_EQ(i53.ICMS, 1.4139);
  EXPECT_DOUBLE_EQ(i53.REDUCAO_BASE_ICMS, 10);
  EXPECT_DOUBLE_EQ(i53.ICMS_DIFERIDO, 40);
  EXPECT_EQ(i53.QBCMONORETEN + i53.QBCMONORET + i53.VICMSMONOOP, 0);

  ItemNotaAvulsa i02 = item("002");
  AplicaParametrosMonofasico(i02, p, true);
  EXPECT_DOUBLE_EQ(i02.ICMS, 1.4139);
  EXPECT_EQ(i02.QBCMONORETEN + i02.QBCMONORET + i02.VICMSMONOOP, 0);

  // Not monophasic: every monophasic column zero, the rate untouched.
  ItemNotaAvulsa outro = item("015");
  // The flag outweighs the CST: with false, even 015 is treated as an ordinary situation.
  AplicaParametrosMonofasico(outro, p, false);
  EXPECT_EQ(outro.ICMS, 18);
  EXPECT_EQ(outro.QBCMONORETEN + outro.VICMSMONORETEN + outro.QBCMONORET + outro.VICMSMONORET, 0);
  EXPECT_EQ(outro.MOTREDADREM, 9);
}

// Only the kilo is converted among these pairs: 2500 KG are 2.5 TON and 2.5 kg are 2500 G,
// whatever the letter case. Other units pass through unchanged, LT to M3 included, and a negative
// quantity gives a base of 0.
TEST(Monofasico, QuantityInTheTaxableUnit) {
  struct Caso {
    const char *unidade, *tributavel;
    double quantidade, base;
  };
  const Caso casos[] = {
      {"KG", "TON", 2500, 2.5}, {"kg", "G", 2.5, 2500}, {"KG", "TON", -3, 0},
      {"MC", "KG", 40, 40},     {"MC", "KG", -1, 0},    {"LT", "LT", 300, 300},
      {"LT", "M3", 300, 300},
  };
  for (const Caso& c : casos)
    EXPECT_DOUBLE_EQ(QuantidadeBaseMonofasica(c.unidade, c.tributavel, c.quantidade), c.base)
        << c.unidade << "->" << c.tributavel << " " << c.quantidade;
}

TEST(Monofasico, ValuesBySuffix) {
  // 02: the quantity is the base, the ad rem rate per unit.
  ItemNotaAvulsa i02;
  i02.CODIGO_SITUACAO_TRIBUTARIA = "002";
  i02.ICMS = 1.4139;
  CalculaTributacaoMonofasica(i02, 1000);
  EXPECT_DOUBLE_EQ(i02.BASE_CALCULO_ICMS, 1000);
  EXPECT_DOUBLE_EQ(i02.VALOR_ICMS_NFE, 1413.9);
  // A released base is kept.
  i02.BASE_ICMS_MANUAL = 1;
  // With the base released, the tax follows the typed 500 instead of the quantity 1000: 500 *
  // 1.4139 = 706.95.
  i02.BASE_CALCULO_ICMS = 500;
  CalculaTributacaoMonofasica(i02, 1000);
  EXPECT_DOUBLE_EQ(i02.BASE_CALCULO_ICMS, 500);
  EXPECT_DOUBLE_EQ(i02.VALOR_ICMS_NFE, 706.95);

  // 53: own operation, deferred part and what is left.
  ItemNotaAvulsa i53;
  // The operation's 100 * 1.2 = 120 is split by the 25% deferral: 30 is deferred and 90 remains as
  // the item's ICMS.
  i53.CODIGO_SITUACAO_TRIBUTARIA = "053";
  i53.ICMS = 1.2;
  i53.ICMS_DIFERIDO = 25;
  CalculaTributacaoMonofasica(i53, 100);
  EXPECT_DOUBLE_EQ(i53.VICMSMONOOP, 120);
  EXPECT_DOUBLE_EQ(i53.VICMSMONODIF, 30);
  EXPECT_DOUBLE_EQ(i53.VALOR_ICMS_NFE, 90);

  // 61: retained earlier, no base even when released.
  ItemNotaAvulsa i61;
  // The seeded base of 80 and value of 10 must disappear despite the release flag. The quantity
  // goes to the retained columns instead, 200 * 1.1 = 220.
  i61.CODIGO_SITUACAO_TRIBUTARIA = "061";
  i61.BASE_ICMS_MANUAL = 1;
  i61.BASE_CALCULO_ICMS = 80;
  i61.VALOR_ICMS_NFE = 10;
  i61.ADREMICMSRET = 1.1;
  CalculaTributacaoMonofasica(i61, 200);
  EXPECT_EQ(i61.BASE_CALCULO_ICMS, 0);
  EXPECT_EQ(i61.VALOR_ICMS_NFE, 0);
  EXPECT_DOUBLE_EQ(i61.QBCMONORET, 200);
  EXPECT_DOUBLE_EQ(i61.VICMSMONORET, 220);
}

// The blend is taken out of the own base and taxed at the retention rate. The destination share
// changes the retention alone, and only for certain ANP codes: 50 and 0.5 both halve 350 in the
// cases shown, 2 doubles it, 0 leaves it whole, and 210203001 ignores its 50. The own value stays
// 750 * 1.26 = 945 throughout.
TEST(Monofasico, GasolineBlendAndDestinationShare) {
  struct Caso {
    const char* anp;
    double destino, retencao;
  };
  // 1000 l with 25% blend: own base 750, blend quantity 250 at 1.4 ad rem = 350.
  const Caso casos[] = {
      {"420102004", 0, 350}, {"420102004", 50, 175}, {"420105001", 0.5, 175},
      {"420102005", 2, 700}, {"210203001", 50, 350},
  };
  for (const Caso& c : casos) {
    ItemNotaAvulsa item;
    item.CODIGO_SITUACAO_TRIBUTARIA = "015";
    item.ICMS = 1.26;
    item.ADREMICMSRETEN = 1.4;
    item.PERCENTUAL_INDICE_MISTURA = 25;
    item.PERCENTUAL_DESTINO = c.destino;
    item.CODIGO_PRODUTO_ANP = c.anp;
    CalculaTributacaoMonofasica(item, 1000);
    EXPECT_DOUBLE_EQ(item.BASE_CALCULO_ICMS, 750) << c.anp;
    EXPECT_DOUBLE_EQ(item.VALOR_ICMS_NFE, 945) << c.anp;
    EXPECT_DOUBLE_EQ(item.QBCMONORETEN, 250) << c.anp;
    EXPECT_DOUBLE_EQ(item.VICMSMONORETEN, c.retencao) << c.anp << " " << c.destino;
  }
}

// Builds an item whose ICMS base equals its total. The own ICMS value is passed in rather than
// derived from the rate, so a case can give a reduced one, such as 108 at 12%.
ItemNotaAvulsa ItemDifal(double total, double icms, double valorIcms, double interna,
                         double pobreza) {
  ItemNotaAvulsa item;
  item.VALOR_TOTAL = total;
  item.BASE_CALCULO_ICMS = total;
  item.ICMS = icms;
  item.VALOR_ICMS_NFE = valorIcms;
  item.ALIQ_ICMS_INTERNA_UF_DESTINO = interna;
  item.PERCENTUAL_COMBATE_POBREZA = pobreza;
  return item;
}

// Single base: 1000 * (18% - 12%) = 60, with FECP apart, 2% of 1000 = 20. A share of 80% splits
// the 60 into 48 and 12. Double base: the own 70 comes out and both rates gross up, 930 / (1 -
// 0.20) = 1162.5; the 142.5 equals 20% of that less the 70 and the FECP of 20, which is still
// taken on 1000.
TEST(Difal, SingleAndDoubleBase) {
  struct Caso {
    const char* nome;
    // The context gives the group's DIFAL form, then whether the customer is a non-taxpayer, then
    // whether a final consumer. A non-taxpayer gets the single base "U" even where the group says
    // "N"; for a taxpayer the group's form decides.
    ContextoDifal ctx;
    double pobreza, partilha, reducao, icms, valorIcms;
    double base, destino, origem, fecp;
    const char* forma;
  };
  const Caso casos[] = {
      {"single base, non-taxpayer", {"N", true, false}, 0, 100, 0, 12, 120, 1000, 60, 0, 0, "U"},
      {"single base with FECP", {"N", true, false}, 2, 100, 0, 12, 120, 1000, 60, 0, 20, "U"},
      {"single base, taxpayer final consumer by its group",
       {"U", false, true},
       0,
       100,
       0,
       12,
       120,
       1000,
       60,
       0,
       0,
       "U"},
      {"single base shared 80%", {"N", true, false}, 0, 80, 0, 12, 120, 1000, 48, 12, 0, "U"},
      {"single base reduced 10%", {"N", true, false}, 0, 100, 10, 12, 108, 900, 54, 0, 0, "U"},
      {"share 0 reads as 100%", {"N", true, false}, 0, 0, 0, 12, 120, 1000, 60, 0, 0, "U"},
      {"double base", {"D", false, true}, 2, 100, 0, 7, 70, 1162.5, 142.5, 0, 20, "D"},
  };
  for (const Caso& c : casos) {
    ItemNotaAvulsa item = ItemDifal(1000, c.icms, c.valorIcms, 18, c.pobreza);
    item.PERCENTUAL_ICMS_INTER_PART = c.partilha;
    item.ALIQ_INT_REDUCAO_DEST_DIFAL = c.reducao;
    // False means there is nothing to tell the user. The item's columns carry the result.
    EXPECT_FALSE(CalculaDifalConsumidorFinal(item, c.ctx)) << c.nome;
    EXPECT_NEAR(item.BASE_CALCULO_ICMS_UF_DESTINO, c.base, 1e-9) << c.nome;
    EXPECT_NEAR(item.VALOR_ICMS_INTER_UF_DESTINO, c.destino, 1e-9) << c.nome;
    EXPECT_NEAR(item.VALOR_ICMS_INTER_UF_REM, c.origem, 1e-9) << c.nome;
    EXPECT_NEAR(item.VALOR_COMBATE_POBREZA, c.fecp, 1e-9) << c.nome;
    EXPECT_EQ(item.FORMA_CALCULO_DIFAL, c.forma) << c.nome;
    EXPECT_EQ(item.ALIQUOTA_ICMS_INTER, c.icms) << c.nome;
  }
}

// Without DIFAL the amounts of an earlier calculation are zeroed and the form becomes "N". The
// return value is true only where a taxpayer final consumer meets a group with no form or with
// "N"; a missing rate or a taxpayer who is not a final consumer clears silently.
TEST(Difal, NoneForAGroupThatForbidsItOrWithoutRates) {
  struct Caso {
    const char* nome;
    ContextoDifal ctx;
    double icms, interna;
    bool mensagem;
  };
  const Caso casos[] = {
      {"taxpayer final consumer, group N", {"N", false, true}, 12, 18, true},
      {"taxpayer final consumer, group empty", {"", false, true}, 12, 18, true},
      {"taxpayer not a final consumer, group D", {"D", false, false}, 12, 18, false},
      {"no internal rate", {"N", true, false}, 12, 0, false},
      {"no ICMS rate", {"N", true, false}, 0, 18, false},
  };
  for (const Caso& c : casos) {
    ItemNotaAvulsa item = ItemDifal(1000, c.icms, c.icms * 10, c.interna, 2);
    // Seeds amounts from a supposed earlier run, so that zero afterwards proves clearing and not
    // just an untouched default.
    item.VALOR_ICMS_INTER_UF_DESTINO = 55;
    item.VALOR_ICMS_INTER_UF_REM = 5;
    item.VALOR_COMBATE_POBREZA = 20;
    EXPECT_EQ(CalculaDifalConsumidorFinal(item, c.ctx), c.mensagem) << c.nome;
    EXPECT_EQ(item.VALOR_ICMS_INTER_UF_DESTINO, 0) << c.nome;
    EXPECT_EQ(item.VALOR_ICMS_INTER_UF_REM, 0) << c.nome;
    EXPECT_EQ(item.VALOR_COMBATE_POBREZA, 0) << c.nome;
    EXPECT_EQ(item.FORMA_CALCULO_DIFAL, "N") << c.nome;
  }
}

// Both cases would divide by zero: 1 - (60% + 40%) in the first and 1 - 100% in the second. The
// base before grossing up is 1000 - 70 = 930 in each.
TEST(Difal, DoubleBaseWithACombinedRateOfAHundredKeepsTheBase) {
  // FECP and internal rate together 100%: the internal rate alone grosses up.
  ItemNotaAvulsa item = ItemDifal(1000, 7, 70, 60, 40);
  CalculaDifalConsumidorFinal(item, {"D", false, true});
  EXPECT_NEAR(item.BASE_CALCULO_ICMS_UF_DESTINO, 2325, 1e-9);  // 930 / 0.4
  // An internal rate of 100% cannot be grossed up: the base stays net of the own ICMS.
  ItemNotaAvulsa cheio = ItemDifal(1000, 7, 70, 100, 0);
  CalculaDifalConsumidorFinal(cheio, {"D", false, true});
  EXPECT_NEAR(cheio.BASE_CALCULO_ICMS_UF_DESTINO, 930, 1e-9);
}

// The profiles are tried in order: Simples Nacional, which needs its exception flag, then final
// consumer, then the plain rule. The order shows when both flags are set: with the exception the
// Simples values win, without it the consumer's 18%.
TEST(IcmsDoGrupo, RuleByRecipientProfileAndMonophasicSituations) {
  // Each profile has its own CST, rate, reduction and deferral, so a result that mixes two
  // profiles fails.
  TratamentoGrupoIcms base;
  base.Cst = "000";
  base.CstSimplesNacional = "020";
  base.CstConsumidorFinal = "040";
  base.Aliquota = 12;
  base.AliquotaSimplesNacional = 7;
  base.AliquotaConsumidorFinal = 18;
  base.Reducao = 10;
  base.ReducaoSimplesNacional = 20;
  base.ReducaoConsumidorFinal = 30;
  base.Diferido = 33.33;
  base.DiferidoSimplesNacional = 50;
  base.DiferidoConsumidorFinal = 66.67;
  struct Caso {
    const char* nome;
    bool sn, cf, excecao;
    const char* cst;
    double icms, reducao, diferido;
  };
  const Caso casos[] = {
      {"plain", false, false, false, "000", 12, 10, 33.33},
      {"simples with the exception", true, false, true, "020", 7, 20, 50},
      {"simples final consumer with the exception", true, true, true, "020", 7, 20, 50},
      {"simples without the exception", true, false, false, "000", 12, 10, 33.33},
      {"simples final consumer without the exception", true, true, false, "040", 18, 30, 66.67},
      {"final consumer", false, true, false, "040", 18, 30, 66.67},
      {"an exception alone does nothing", false, false, true, "000", 12, 10, 33.33},
  };
  for (const Caso& c : casos) {
    TratamentoGrupoIcms t = base;
    t.SimplesNacional = c.sn;
    t.ConsumidorFinal = c.cf;
    t.ExcecaoSimplesNacional = c.excecao;
    const IcmsGrupoItem r = IcmsDoGrupo(t);
    EXPECT_EQ(r.CODIGO_SITUACAO_TRIBUTARIA, c.cst) << c.nome;
    EXPECT_DOUBLE_EQ(r.ICMS, c.icms) << c.nome;
    EXPECT_DOUBLE_EQ(r.AliquotaGrupo, c.icms) << c.nome;
    EXPECT_DOUBLE_EQ(r.REDUCAO_BASE_ICMS, c.reducao) << c.nome;
    EXPECT_DOUBLE_EQ(r.ICMS_DIFERIDO, c.diferido) << c.nome;
    EXPECT_DOUBLE_EQ(r.DiferidoGrupo, c.diferido) << c.nome;
  }
  // A final consumer without rules of its own takes the plain ones; a missing Simples
  // Nacional rate or deferral reads as 0.
  TratamentoGrupoIcms semConsumidor = base;
  // The two profiles differ when their values are missing: a final consumer falls back to the
  // plain 12 and 33.33, whereas Simples Nacional does not fall back and gets 0.
  semConsumidor.ConsumidorFinal = true;
  semConsumidor.CstConsumidorFinal.clear();
  semConsumidor.AliquotaConsumidorFinal.reset();
  semConsumidor.DiferidoConsumidorFinal.reset();
  const IcmsGrupoItem plano = IcmsDoGrupo(semConsumidor);
  EXPECT_EQ(plano.CODIGO_SITUACAO_TRIBUTARIA, "000");
  EXPECT_DOUBLE_EQ(plano.ICMS, 12);
  EXPECT_DOUBLE_EQ(plano.ICMS_DIFERIDO, 33.33);
  TratamentoGrupoIcms semSimples = base;
  semSimples.SimplesNacional = semSimples.ExcecaoSimplesNacional = true;
  semSimples.AliquotaSimplesNacional.reset();
  semSimples.DiferidoSimplesNacional.reset();
  EXPECT_DOUBLE_EQ(IcmsDoGrupo(semSimples).ICMS, 0);
  EXPECT_DOUBLE_EQ(IcmsDoGrupo(semSimples).ICMS_DIFERIDO, 0);

  // Monophasic situations: the plain rate and deferral, the relief rate as reduction.
  struct Mono {
    const char* cst;
    double icms, adrem;
  };
  for (const Mono& m :
       {Mono{"015", 6, 10}, Mono{"061", 0, 40}, Mono{"002", 10, 40}, Mono{"053", 10, 40}}) {
    // The consumer's 18% is set to show that it is not used: the rate comes from the plain 10. For
    // 015 that rate is lowered by the 40, 10 * 0.6 = 6, and the 10 itself becomes the retention
    // rate; 061 has no own rate. The deferral applied is the plain 25, while DiferidoGrupo still
    // reports 80.
    TratamentoGrupoIcms t;
    t.ConsumidorFinal = true;
    t.Cst = m.cst;
    t.Aliquota = 10;
    t.AliquotaConsumidorFinal = 18;
    t.Diferido = 25;
    t.DiferidoConsumidorFinal = 80;
    t.AdRemIcmsReten = 40;
    t.AliquotaBeneficioFiscal = 5;
    const IcmsGrupoItem r = IcmsDoGrupo(t);
    EXPECT_DOUBLE_EQ(r.ICMS, m.icms) << m.cst;
    EXPECT_DOUBLE_EQ(r.ADREMICMSRETEN, m.adrem) << m.cst;
    EXPECT_DOUBLE_EQ(r.REDUCAO_BASE_ICMS, 5) << m.cst;
    EXPECT_DOUBLE_EQ(r.ICMS_DIFERIDO, 25) << m.cst;
    EXPECT_DOUBLE_EQ(r.DiferidoGrupo, 80) << m.cst << ": the form keeps the consumer's";
  }
}

// The fields are checked in a fixed order: adjustment code, assessment adjustment code, history,
// remark. An empty text means complete, so a caller has to treat any other result as a refusal.
// The message includes the state of the credit, here MT.
TEST(CreditoPresumido, FirstBlankAccountingFieldNamedInOrder) {
  const CreditoPresumido completo{"MT", "MT020001", "MT120001", "17", "Crédito presumido"};
  EXPECT_EQ(FaltaCreditoPresumido(completo), "");
  const std::string inicio =
      "ATENÇÃO: Grupo de ICMS possui alíquota de Crédito Presumido informada para o estado de MT";
  const std::string fim = "Por favor, corrija a parametrização ou contacte o Suporte!";
  struct Caso {
    // A pointer to member lets a single loop blank one field at a time on a fresh copy of the
    // complete credit.
    std::string CreditoPresumido::*campo;
    const char* falta;
  };
  for (const Caso& c :
       {Caso{&CreditoPresumido::CodigoAjuste,
             ", porém não foi informado o Código Ajuste Doc. Fiscal da Apuração e EFD"},
        Caso{&CreditoPresumido::CodigoAjusteApuracao,
             ", porém não foi informado o Código Ajuste Apuração ICMS da Apuração e EFD "},
        Caso{&CreditoPresumido::HistoricoIcms,
             ", porém não foi informado o Histórico da Apuração e EFD"},
        Caso{&CreditoPresumido::Observacao,
             ", porém não foi informado a Observação da Apuração e EFD"}}) {
    SCOPED_TRACE(c.falta);
    CreditoPresumido b = completo;
    b.*c.campo = "   ";  // blanks count as missing
    EXPECT_EQ(FaltaCreditoPresumido(b), inicio + c.falta + fim);
  }
  // With several missing the first in order is named.
  CreditoPresumido varios = completo;
  // The history is cleared first but the assessment code is named, so the order of the checks
  // decides and not the order of the changes.
  varios.HistoricoIcms.clear();
  varios.CodigoAjusteApuracao.clear();
  EXPECT_EQ(
      FaltaCreditoPresumido(varios),
      inicio + ", porém não foi informado o Código Ajuste Apuração ICMS da Apuração e EFD " + fim);
}

}  // namespace
}  // namespace kapro::avulsa
