/*
 * Computes invoice totals, tax relief and rate differences, and splits amounts into shares. The
 * functions keep no state, so they can be called in any order. Both splitting functions reduce
 * their input to fractions and pass them, with the total in whole cents, to one shared routine.
 */
#include "inbound/fiscal/calculo_fiscal.h"

#include <cmath>
#include <numeric>

#include "core/Rotinas.h"

namespace kapro::fiscal {

double ArredondaFiscal(double Valor, int Casas) {
  // Arredonda takes the decimals first, the reverse of the order here.
  return Arredonda(Casas, Valor);
}

long long Centavos(double Valor) {
  // The product can land just under a whole number (0.29 * 100 gives 28.999...), so llround is
  // needed where a cast would drop a cent.
  return std::llround(ArredondaFiscal(Valor) * 100.0);
}

double ValorTotalNota(const TotaisNota& t) {
  auto v = [](const std::optional<double>& x) { return x.value_or(0.0); };
  return v(t.TotalProdutos) + v(t.Frete) + v(t.DespesasAcessorias) + v(t.ValorIpi) +
         v(t.IcmsMonofasicoRetido) + v(t.SubstituicaoIcms) + v(t.ValorServico) - v(t.Descontos);
}

IcmsDesonerado CalculaICMSDesonerado(double Base, double Aliquota, double AliquotaDesoneracao) {
  const double reduzida = Base - Base * AliquotaDesoneracao / 100.0;
  const double icms = reduzida * Aliquota / 100.0;
  const double cheio = Base * Aliquota / 100.0;
  return {ArredondaFiscal(icms), ArredondaFiscal(cheio - icms)};
}

double DiferencialAliquota(std::optional<double> AliquotaIcms,
                           std::optional<double> AliquotaOrigem) {
  return std::fabs(AliquotaIcms.value_or(0.0) - AliquotaOrigem.value_or(0.0));
}

namespace {

// The shares in cents: each rounded, the last the rest.
std::vector<double> Reparte(long long total, const std::vector<double>& fracoes) {
  std::vector<double> partes;
  long long usado = 0;
  for (size_t i = 0; i < fracoes.size(); ++i) {
    // Rounds to 0 decimals because total is already in cents: 1000 in three equal fractions gives
    // 333, 333 and the remaining 334.
    long long parte =
        i + 1 == fracoes.size()
            ? total - usado
            : std::llround(ArredondaFiscal(static_cast<double>(total) * fracoes[i], 0));
    usado += parte;
    partes.push_back(static_cast<double>(parte) / 100.0);
  }
  return partes;
}

}  // namespace

std::vector<double> RateiaProporcional(double Total, const std::vector<double>& Pesos) {
  if (Pesos.empty()) return {};
  const double soma = std::accumulate(Pesos.begin(), Pesos.end(), 0.0);
  std::vector<double> fracoes;
  // Testing soma first avoids a division by zero.
  for (double p : Pesos)
    fracoes.push_back(soma == 0 ? 1.0 / static_cast<double>(Pesos.size()) : p / soma);
  return Reparte(Centavos(Total), fracoes);
}

std::vector<double> ParcelasIguais(double Total, int Parcelas) {
  // Must precede the cast to size_t, which would turn a negative count into a huge length.
  if (Parcelas < 1) return {};
  return Reparte(Centavos(Total), std::vector<double>(static_cast<size_t>(Parcelas),
                                                      1.0 / static_cast<double>(Parcelas)));
}

}  // namespace kapro::fiscal
