// One inbound item's arithmetic against worked values: the merchandise value rounded by the
// database, the stock cost with its credits, the IPI, PIS/COFINS and ISS steps, the relief
// formulas, the monophasic fuel ICMS, the DIFAL shares and the withholding totals.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include <optional>
#include <string>

#include "inbound/fiscal/calculo_item_entrada.h"

namespace kapro::fiscal {
namespace {

TEST(CalculoItemEntrada, ValorMercadoriaArredondadoPeloBanco) {
  struct Caso {
    double qtd, unitario, percentual, desconto;
    double bruto;
    std::optional<double> mercadoria;
    bool recusado;
  };
  const Caso casos[] = {
      // 10.125 rounds away from zero (10.13), never to the even 10.12.
      {2, 5.0625, 0, 0, 10.13, 10.13, false},
      // The net value is not rounded.
      {2, 5.0625, 10, 0, 10.13, 9.117, false},
      // The percentage wins over the value whenever it is not 0.
      {2, 5.0625, 10, 5, 10.13, 9.117, false},
      {4, 2.5, 0, 1.5, 10.0, 8.5, false},
      // A discount above the gross goes back to 0.
      {1, 10, 0, 10.01, 10.0, 10.0, true},
      // A gross of 0 leaves the stored value alone.
      {0, 7, 0, 0, 0, std::nullopt, false},
  };
  for (const Caso& c : casos) {
    const MercadoriaItem m = ValorTotalItem(c.qtd, c.unitario, c.percentual, c.desconto);
    EXPECT_DOUBLE_EQ(m.Bruto, c.bruto) << c.qtd << " x " << c.unitario;
    EXPECT_EQ(m.ValorMercadoria.has_value(), c.mercadoria.has_value());
    if (c.mercadoria) {
      EXPECT_NEAR(*m.ValorMercadoria, *c.mercadoria, 1e-9);
    }
    EXPECT_EQ(m.DescontoRecusado, c.recusado);
  }
  EXPECT_DOUBLE_EQ(Redonda(-10.125, 2), -10.13);
  EXPECT_DOUBLE_EQ(Redonda(1.005, 2), 1.01);
}

TEST(CalculoItemEntrada, PrecoUnitarioAPartirDaMercadoria) {
  EXPECT_DOUBLE_EQ(*ValorUnitarioItem(90, 0, 10, 0, 4), 25.0);
  EXPECT_DOUBLE_EQ(*ValorUnitarioItem(95, 0, 0, 5, 4), 25.0);
  EXPECT_FALSE(ValorUnitarioItem(90, 3, 0, 0, 4));  // a unit price is kept
  EXPECT_FALSE(ValorUnitarioItem(0, 0, 0, 0, 4));
}

TEST(CalculoItemEntrada, CustoDoItemComCreditos) {
  CustoItemEntrada c;
  c.ValorMercadoria = 1000;
  c.TotalProdutosNota = 2000;  // half of the invoice
  c.DescontosNota = 100;       // share 50.00
  c.DespesasItem = 20;         // the item's own expenses
  c.ValorFrete = 10;
  c.ValorIpi = c.ValorIpiNfe = 50;
  c.Ipi = 5;
  c.ValorIcmsNfe = 114;
  c.ValorPis = 16.5;
  c.ValorCofins = 76;
  // Nothing credited: 1000 + 50 - 50 + 20 + 10.
  EXPECT_DOUBLE_EQ(CustoItem(c), 1030.00);
  // The credits as booked: IPI 50.00, ICMS 114.00, PIS 16.50, COFINS 76.00.
  c.CreditaIpi = c.CreditaIcms = c.CreditaPis = c.CreditaCofins = true;
  EXPECT_DOUBLE_EQ(CustoItem(c), 773.50);
  // No IPI rate (an untaxed situation): no IPI credit.
  c.Ipi = 0;
  EXPECT_DOUBLE_EQ(CustoItem(c), 823.50);
  c.Ipi = 5;
  // Lines with discounts of their own: the merchandise is already net, no invoice share.
  c.ItensComDesconto = true;
  EXPECT_DOUBLE_EQ(CustoItem(c), 823.50);
  // ST credited adds the retained ST only when no ST is on the item.
  c.CreditaIcmsSt = true;
  c.ValorIcmsStRetido = 25;
  EXPECT_DOUBLE_EQ(CustoItem(c), 848.50);
  c.ValorIcmsSt = 30;
  EXPECT_DOUBLE_EQ(CustoItem(c), 853.50);
  c.ValorDiferencialAliquota = 12.345;  // rounded away from zero
  EXPECT_DOUBLE_EQ(CustoItem(c), 865.85);
  // An invoice total of 0 shares out no discount.
  c.ItensComDesconto = false;
  c.TotalProdutosNota = 0;
  EXPECT_DOUBLE_EQ(CustoItem(c), 865.85);

  EXPECT_DOUBLE_EQ(CustoMedioUnitario(865.85, 0), 865.85);
  EXPECT_DOUBLE_EQ(CustoMedioUnitario(100, 8), 12.5);
}

TEST(CalculoItemEntrada, IpiPisCofinsIss) {
  TributosItem base;
  base.ValorMercadoria = 1000;
  base.ValorFrete = 50;
  base.Despesas = 10;
  base.DescontoNota = 20;
  base.ValorIpi = 40;
  base.Ipi = 4;
  base.AliquotaPis = 1.65;
  base.AliquotaCofins = 7.6;
  base.AliquotaIss = 5;
  const RecalculoTributos tudo{true, true, true, true, true, true, true};

  TributosItem t = base;
  ContextoTributos c;
  c.TipoIpi = 1;
  c.TipoPisCofins = 1;
  CalculaIpiPisCofinsIss(t, tudo, c);
  EXPECT_DOUBLE_EQ(t.BaseIpi, 1040);
  EXPECT_DOUBLE_EQ(t.ValorIpiNfe, 41.6);
  EXPECT_DOUBLE_EQ(t.BasePis, 1040);
  EXPECT_DOUBLE_EQ(t.BaseCofins, 1040);
  EXPECT_NEAR(t.ValorPis, 17.16, 1e-9);
  EXPECT_NEAR(t.ValorCofins, 79.04, 1e-9);
  EXPECT_DOUBLE_EQ(t.BaseIss, 990);
  EXPECT_DOUBLE_EQ(t.ValorIss, 49.5);

  // Leaving the discount out: IPI and ISS bases keep it, the PIS/COFINS bases still subtract it.
  t = base;
  c.NaoConsideraDesconto = true;
  CalculaIpiPisCofinsIss(t, tudo, c);
  EXPECT_DOUBLE_EQ(t.BaseIpi, 1060);
  EXPECT_DOUBLE_EQ(t.BaseIss, 1010);
  EXPECT_DOUBLE_EQ(t.BasePis, 1040);

  // An untaxed IPI situation: rate and value 0, the base carries the IPI amount.
  t = base;
  c = {};
  c.TipoIpi = 2;
  c.TipoPisCofins = 7;
  CalculaIpiPisCofinsIss(t, tudo, c);
  EXPECT_DOUBLE_EQ(t.Ipi, 0);
  EXPECT_DOUBLE_EQ(t.ValorIpiNfe, 0);
  EXPECT_DOUBLE_EQ(t.BaseIpi, 1080);
  EXPECT_DOUBLE_EQ(t.AliquotaPis, 0);
  EXPECT_DOUBLE_EQ(t.ValorCofins, 0);

  // A released value is not rewritten; a complement invoice keeps its PIS/COFINS bases.
  t = base;
  t.ValorIpiNfe = 99;
  t.BasePis = 500;
  c = {};
  c.TipoIpi = 1;
  c.TipoPisCofins = 3;
  c.NotaComplemento = true;
  RecalculoTributos r = tudo;
  r.ValorIpi = false;
  CalculaIpiPisCofinsIss(t, r, c);
  EXPECT_DOUBLE_EQ(t.ValorIpiNfe, 99);
  EXPECT_DOUBLE_EQ(t.BasePis, 500);
  EXPECT_NEAR(t.ValorPis, 8.25, 1e-9);
}

TEST(CalculoItemEntrada, LiminarTiraIcmsDestacadoDaBasePis) {
  TributosItem t;
  t.ValorMercadoria = 1000;
  t.IcmsDestacado = 30;
  t.AliquotaPis = 1.65;
  t.AliquotaCofins = 7.6;
  ContextoTributos c;
  c.TipoPisCofins = 1;
  c.Liminar = DeducaoBasePisCofins{true, false, false, false};
  CalculaIpiPisCofinsIss(t, {false, false, true, true, true, false, false}, c);
  EXPECT_DOUBLE_EQ(t.BasePis, 970);
  EXPECT_DOUBLE_EQ(t.BaseCofins, 1000);
  EXPECT_NEAR(t.ValorCofins, 76, 1e-9);
  // Without the court order the bases stay whole and COFINS follows PIS.
  c.Liminar.reset();
  CalculaIpiPisCofinsIss(t, {false, false, true, true, true, false, false}, c);
  EXPECT_DOUBLE_EQ(t.BasePis, 1000);
  // The poverty fund is also taken out where the rule says; never below 0.
  TributosItem p;
  p.ValorMercadoria = 10;
  p.IcmsDestacado = 8;
  p.ValorCombatePobreza = 5;
  ExcluiIcmsBasePisCofins(p, {true, true, true, false});
  EXPECT_DOUBLE_EQ(p.BasePis, 0);
  EXPECT_DOUBLE_EQ(p.BaseCofins, 2);
}

TEST(CalculoItemEntrada, FormulasDeDesoneracao) {
  EXPECT_NEAR(DesoneracaoF2(12, 1000), 136.363636, 1e-6);
  EXPECT_DOUBLE_EQ(DesoneracaoF1(12, 800), 96);
  // (1 - 0.12 x 0.9) x 1000 / 0.88 - 1000
  EXPECT_NEAR(DesoneracaoF3(12, 10, 1000), 13.636364, 1e-6);
  EXPECT_DOUBLE_EQ(DesoneracaoF2(100, 1000), 0);  // no division by zero
}

// The relief's SUFRAMA and public-body step and the type step's branches: merchandise 1,000.00,
// base 800.00, relief rate 12 %, reduction 10 %.
TEST(CalculoItemEntrada, DesoneracaoPorMetodo) {
  using Acao = ResultadoDesoneracao::Efeito;
  auto caso = [](const char* metodo) {
    EntradaDesoneracao e;
    e.Metodo = metodo;
    e.Aliquota = 12;
    e.Reducao = 10;
    e.ValorMercadoria = 1000;
    e.Base = 800;
    return e;
  };
  struct Esperado {
    Acao acao;
    double valor;
    int motivo;
    bool ajuste;
  };
  std::vector<std::pair<EntradaDesoneracao, Esperado>> casos;
  // A valid SUFRAMA registration: 12 % of the base, reason 7, even without the benefit.
  EntradaDesoneracao e = caso("METODO_H");
  e.TemSuframa = e.SuframaValido = true;
  e.SuframaNulo = false;
  casos.push_back({e, {Acao::Define, 96, 7, false}});
  // A public body without SUFRAMA: reason 8.
  e = caso("METODO_M");
  e.OrgaoPublico = true;
  casos.push_back({e, {Acao::Define, 96, 8, false}});
  // An expired registration falls through to the benefit, which does not hold: cleared.
  e = caso("METODO_M");
  e.TemSuframa = true;
  e.SuframaNulo = false;
  casos.push_back({e, {Acao::Limpa, 0, 0, false}});
  // METODO_O never touches the relief of an invoice with a SUFRAMA registration.
  e.Metodo = "METODO_O";
  e.Beneficio = e.Resolucao = true;
  casos.push_back({e, {Acao::Nenhuma, 0, 0, false}});
  // METODO_E skips the SUFRAMA step: with the benefit and the resolution, the type step.
  e = caso("METODO_E");
  e.TemSuframa = e.SuframaValido = true;
  e.Beneficio = e.Resolucao = true;
  e.TipoTributacao = 2;
  casos.push_back({e, {Acao::Define, 1000 / 0.88 * 0.12, 9, true}});
  // Taxed with a reduction type and no deferral: F3.
  e.TipoTributacao = 1;
  e.TipoReducao = 1;
  casos.push_back({e, {Acao::Define, (1 - 0.12 * 0.9) * 1000 / 0.88 - 1000, 9, true}});
  // Taxed and deferred: F2.
  e.Diferimento = 1;
  casos.push_back({e, {Acao::Define, 1000 / 0.88 * 0.12, 9, true}});
  // Another type without a rate: cleared.
  e.TipoTributacao = 3;
  e.Aliquota = 0;
  casos.push_back({e, {Acao::Limpa, 0, 0, false}});
  // A method outside the five changes nothing.
  casos.push_back({caso("METODO_A"), {Acao::Nenhuma, 0, 0, false}});
  // With the benefit and without the resolution, METODO_M takes 12 % of the base, reason 9,
  // without the adjustment code, whatever the type; METODO_H and METODO_P leave it alone.
  e = caso("METODO_M");
  e.Beneficio = true;
  e.TipoTributacao = 2;
  casos.push_back({e, {Acao::Define, 96, 9, false}});
  e.Metodo = "METODO_H";
  casos.push_back({e, {Acao::Nenhuma, 0, 0, false}});
  e.Metodo = "METODO_P";
  casos.push_back({e, {Acao::Nenhuma, 0, 0, false}});
  // With the resolution, METODO_M goes to the type step: 1,000.00 / 0.88 x 0.12, with the code.
  e.Metodo = "METODO_M";
  e.Resolucao = true;
  casos.push_back({e, {Acao::Define, 1000 / 0.88 * 0.12, 9, true}});
  // Without the benefit METODO_P clears the relief.
  e.Metodo = "METODO_P";
  e.Beneficio = false;
  casos.push_back({e, {Acao::Limpa, 0, 0, false}});
  for (size_t i = 0; i < casos.size(); ++i) {
    SCOPED_TRACE(i);
    const ResultadoDesoneracao r = CalculaDesoneracao(casos[i].first);
    const Esperado& x = casos[i].second;
    EXPECT_EQ(r.Acao, x.acao);
    EXPECT_NEAR(r.Valor, x.valor, 1e-9);
    EXPECT_EQ(r.Motivo, x.motivo);
    EXPECT_EQ(r.ComAjuste, x.ajuste);
  }
}

TEST(CalculoItemEntrada, IcmsMonofasico) {
  EXPECT_DOUBLE_EQ(QuantidadeUnidadeTributavel(12000, "kg", "TON"), 12);
  EXPECT_DOUBLE_EQ(QuantidadeUnidadeTributavel(2, "KG", "G"), 2000);
  EXPECT_DOUBLE_EQ(QuantidadeUnidadeTributavel(-3, "KG", "TON"), 0);
  EXPECT_DOUBLE_EQ(QuantidadeUnidadeTributavel(5000, "L", "L"), 5000);
  EXPECT_TRUE(SituacaoMonofasica("015"));
  EXPECT_FALSE(SituacaoMonofasica("102"));

  Monofasico m;
  m.Icms = 1.2345;
  CalculaIcmsMonofasico(m, "002", 12, {}, "");
  EXPECT_DOUBLE_EQ(m.Base, 12);
  EXPECT_DOUBLE_EQ(m.ValorIcms, 14.81);

  struct Caso {
    double destino;
    std::string anp;
    double retencao;
  };
  const Caso casos[] = {{0, "420102004", 1140},
                        {40, "420102004", 456},
                        {40, "320101001", 1140},
                        {0.4, "420102004", 456}};
  for (const Caso& c : casos) {
    Monofasico q;
    q.Icms = 1.10;
    q.AdRemReten = 0.95;
    q.IndiceMistura = 12;
    q.PercentualDestino = c.destino;
    CalculaIcmsMonofasico(q, "015", 10000, {}, c.anp);
    EXPECT_DOUBLE_EQ(q.Base, 8800);
    EXPECT_DOUBLE_EQ(q.ValorIcms, 9680);
    EXPECT_DOUBLE_EQ(q.QBCMonoReten, 1200);
    EXPECT_DOUBLE_EQ(q.VIcmsMonoReten, c.retencao) << c.destino << " " << c.anp;
  }
  // A released retention keeps its value, destination percentage or not.
  Monofasico liberado;
  liberado.Icms = 1.10;
  liberado.AdRemReten = 0.95;
  liberado.IndiceMistura = 12;
  liberado.PercentualDestino = 40;
  liberado.VIcmsMonoReten = 77;
  LiberacaoMonofasico l;
  l.VIcmsMonoReten = true;
  CalculaIcmsMonofasico(liberado, "015", 10000, l, "420102004");
  EXPECT_DOUBLE_EQ(liberado.VIcmsMonoReten, 77);

  Monofasico d;
  d.Icms = 1;
  d.IcmsDiferido = 30;
  CalculaIcmsMonofasico(d, "053", 1000, {}, "");
  EXPECT_DOUBLE_EQ(d.VIcmsMonoOp, 1000);
  EXPECT_DOUBLE_EQ(d.VIcmsMonoDif, 300);
  EXPECT_DOUBLE_EQ(d.ValorIcms, 700);

  Monofasico r;
  r.Base = 50;
  r.ValorIcms = 9;
  r.AdRemRet = 0.5;
  CalculaIcmsMonofasico(r, "061", 300, {}, "");
  EXPECT_DOUBLE_EQ(r.Base, 0);
  EXPECT_DOUBLE_EQ(r.ValorIcms, 0);
  EXPECT_DOUBLE_EQ(r.QBCMonoRet, 300);
  EXPECT_DOUBLE_EQ(r.VIcmsMonoRet, 150);
}

TEST(CalculoItemEntrada, PartilhaDifal) {
  PartilhaDifal dupla;
  dupla.Forma = "D";
  dupla.Base = dupla.ValorMercadoria = 1000;
  dupla.AliquotaDestino = 18;
  dupla.AliquotaInterestadual = 12;
  dupla.PercentualPobreza = 2;
  dupla.PercentualPartilha = 100;
  CalculaPartilhaDifal(dupla);
  EXPECT_DOUBLE_EQ(dupla.BaseDestino, 1100);  // 880 / 0.80
  EXPECT_DOUBLE_EQ(dupla.ValorPobreza, 20);
  EXPECT_DOUBLE_EQ(dupla.ValorDestino, 80);  // (220 - 120) - 20
  EXPECT_DOUBLE_EQ(dupla.ValorInicio, 0);

  // Single base: the database's base and value, the share empty becoming 100 %.
  PartilhaDifal unica;
  unica.Forma = "U";
  unica.Base = unica.ValorMercadoria = 1000;
  unica.AliquotaDestino = 18;
  unica.AliquotaInterestadual = 12;
  unica.BaseBanco = 1000;
  unica.ValorBanco = 60;
  CalculaPartilhaDifal(unica);
  EXPECT_DOUBLE_EQ(*unica.PercentualPartilha, 100);
  EXPECT_DOUBLE_EQ(unica.BaseDestino, 1000);
  EXPECT_DOUBLE_EQ(unica.ValorDestino, 60);
  EXPECT_DOUBLE_EQ(unica.ValorInicio, 0);
  EXPECT_DOUBLE_EQ(unica.ValorPobreza, 0);
  // A destination reduction recomputes the difference on the reduced base.
  unica.ReducaoDestino = 50;
  unica.PercentualPartilha = 60;
  CalculaPartilhaDifal(unica);
  EXPECT_DOUBLE_EQ(unica.ValorDestino, -18);  // 60 % of (90 - 120)
  EXPECT_DOUBLE_EQ(unica.ValorInicio, -12);

  // No destination rate: everything 0 and the warning.
  PartilhaDifal sem = dupla;
  sem.AliquotaDestino = 0;
  CalculaPartilhaDifal(sem);
  EXPECT_TRUE(sem.FaltaAliquotaDestino);
  EXPECT_DOUBLE_EQ(sem.BaseDestino + sem.ValorDestino + sem.ValorInicio + sem.ValorPobreza, 0);
}

TEST(CalculoItemEntrada, TotaisDaRetencao) {
  const TotaisPrevidencia t = CalculaTotaisPrevidencia(110, 150, 5, 20, 2.5);
  EXPECT_DOUBLE_EQ(t.Principal, -45);  // not clipped
  EXPECT_DOUBLE_EQ(t.Adicional, 17.5);
  EXPECT_DOUBLE_EQ(t.Geral, -27.5);
}

}  // namespace
}  // namespace kapro::fiscal
