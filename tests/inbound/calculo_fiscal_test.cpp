// The inbound invoice's client-side arithmetic against worked values: roundings half to even,
// the header total, the ICMS relief, the rate difference and the spreads that must add up.
#include <gtest/gtest.h>

#include <numeric>
#include <optional>
#include <vector>

#include "inbound/fiscal/calculo_fiscal.h"

namespace kapro::fiscal {
namespace {

TEST(CalculoFiscal, ArredondaMeioParaPar) {
  struct Caso {
    double valor;
    int casas;
    double esperado;
  };
  const Caso casos[] = {
      {0.125, 2, 0.12},
      {0.375, 2, 0.38},
      {-0.125, 2, -0.12},
      {10.5, 0, 10.0},
      {11.5, 0, 12.0},
      {1.23456, 4, 1.2346},
      {108.0, 2, 108.0},
      {0.0049, 2, 0.0},
      // Stored just above and just below the tie: no tie to break.
      {2.665, 2, 2.67},
      {2.675, 2, 2.67},
  };
  for (const Caso& c : casos)
    EXPECT_DOUBLE_EQ(ArredondaFiscal(c.valor, c.casas), c.esperado) << c.valor;
}

TEST(CalculoFiscal, ValorTotalDaNota) {
  TotaisNota t;
  t.TotalProdutos = 1000.00;
  t.Frete = 50.25;
  t.DespesasAcessorias = 10.00;
  t.ValorIpi = 100.00;
  t.SubstituicaoIcms = 30.10;
  t.ValorServico = 200.00;
  t.Descontos = 40.35;
  EXPECT_EQ(Centavos(ValorTotalNota(t)), 135000);
  t.IcmsMonofasicoRetido = 9.99;
  EXPECT_EQ(Centavos(ValorTotalNota(t)), 135999);
  // Missing amounts count as nothing; a discount larger than the rest gives a negative total
  // (refused when the invoice is stored).
  EXPECT_EQ(Centavos(ValorTotalNota(TotaisNota{})), 0);
  TotaisNota desconto;
  desconto.TotalProdutos = 10;
  desconto.Descontos = 15;
  EXPECT_LT(ValorTotalNota(desconto), 0);
}

TEST(CalculoFiscal, IcmsDesonerado) {
  struct Caso {
    double base, aliquota, desoneracao, icms, desonerado;
  };
  const Caso casos[] = {
      {1000, 12, 10, 108.00, 12.00},
      {0, 12, 10, 0, 0},
      {1000, 12, 0, 120.00, 0},
      // 333.33 x 90% x 17% = 51.0 (50.99949): the relief is taken before the ICMS is rounded.
      {333.33, 17, 10, 51.00, 5.67},
  };
  for (const Caso& c : casos) {
    const IcmsDesonerado r = CalculaICMSDesonerado(c.base, c.aliquota, c.desoneracao);
    EXPECT_DOUBLE_EQ(r.ValorIcms, c.icms) << c.base;
    EXPECT_DOUBLE_EQ(r.ValorDesonerado, c.desonerado) << c.base;
  }
}

TEST(CalculoFiscal, DiferencialDeAliquota) {
  EXPECT_DOUBLE_EQ(DiferencialAliquota(12.0, 18.0), 6);
  EXPECT_DOUBLE_EQ(DiferencialAliquota(18.0, 12.0), 6);
  EXPECT_DOUBLE_EQ(DiferencialAliquota(std::nullopt, 7.0), 7);
  EXPECT_DOUBLE_EQ(DiferencialAliquota(4.0, std::nullopt), 4);
}

TEST(CalculoFiscal, RateiosSomamOTotal) {
  struct Caso {
    double total;
    std::vector<double> pesos;
    std::vector<double> esperado;
  };
  const Caso casos[] = {
      {100.00, {1, 1, 1}, {33.33, 33.33, 33.34}},
      {10.00, {3000, 1000}, {7.50, 2.50}},
      // 0.125 and 0.375 of 1.00: 12.5 cents goes to 12, the last takes the rest.
      {1.00, {1, 3, 4}, {0.12, 0.38, 0.50}},
      {50.00, {0, 0}, {25.00, 25.00}},
      {0.01, {1, 1}, {0.00, 0.01}},
      {123.45, {7}, {123.45}},
      {10.00, {}, {}},
  };
  for (const Caso& c : casos) {
    const std::vector<double> partes = RateiaProporcional(c.total, c.pesos);
    ASSERT_EQ(partes.size(), c.esperado.size()) << c.total;
    long long soma = 0;
    for (size_t i = 0; i < partes.size(); ++i) {
      EXPECT_DOUBLE_EQ(partes[i], c.esperado[i]) << c.total << " #" << i;
      soma += Centavos(partes[i]);
    }
    if (!partes.empty()) {
      EXPECT_EQ(soma, Centavos(c.total));
    }
  }
}

TEST(CalculoFiscal, ParcelasIguais) {
  EXPECT_EQ(ParcelasIguais(100.01, 2), (std::vector<double>{50.00, 50.01}));
  EXPECT_EQ(ParcelasIguais(100.00, 3), (std::vector<double>{33.33, 33.33, 33.34}));
  EXPECT_EQ(ParcelasIguais(0.05, 2), (std::vector<double>{0.02, 0.03}));
  EXPECT_TRUE(ParcelasIguais(10, 0).empty());
}

}  // namespace
}  // namespace kapro::fiscal
