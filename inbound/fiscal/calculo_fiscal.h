#pragma once
// The inbound invoice's arithmetic on the client side, without widgets or database: header
// total, ICMS relief, rate difference, apportionments and instalments. Money is rounded half to
// even on the value scaled to its decimals (`ArredondaFiscal`); the database's own formulas
// (DIFAL base and value) round in SQL, half away from zero, and live with its routines.
#include <optional>
#include <vector>

namespace kapro::fiscal {

// Half to even on Valor x 10^Casas in extended precision: 0.125 -> 0.12, 0.375 -> 0.38; a
// value stored just off the tie goes to its nearer side (2.675, stored 2.67499..., -> 2.67).
double ArredondaFiscal(double Valor, int Casas = 2);

// The header's amounts; a missing one counts as 0.
struct TotaisNota {
  std::optional<double> TotalProdutos, Frete, DespesasAcessorias, ValorIpi, IcmsMonofasicoRetido,
      SubstituicaoIcms, ValorServico, Descontos;
};
// TOTAL_PRODUTOS + FRETE + DESPESAS_ACESSORIAS + VALOR_IPI + VICMSMONORETEN + SUBSTITUICAO_ICMS
// + VALOR_SERVICO - DESCONTOS, not rounded (each term already holds cents).
double ValorTotalNota(const TotaisNota& t);

struct IcmsDesonerado {
  double ValorIcms = 0;
  double ValorDesonerado = 0;
};
// ICMS on the base reduced by the relief rate, and the relief (full ICMS - ICMS, taken before
// the ICMS is rounded); both rounded to cents half to even. 1000, 12%, relief 10% -> 108.00, 12.00.
IcmsDesonerado CalculaICMSDesonerado(double Base, double Aliquota, double AliquotaDesoneracao);

// |AliquotaIcms - AliquotaOrigem|, a missing rate counting as 0.
double DiferencialAliquota(std::optional<double> AliquotaIcms,
                           std::optional<double> AliquotaOrigem);

// Total spread over the weights in proportion, each share rounded to cents half to even and
// the last share taking what the others leave, so the shares always add up to the total.
// Weights that add up to 0 spread the total in equal parts. An empty list gives no share.
std::vector<double> RateiaProporcional(double Total, const std::vector<double>& Pesos);

// Total in Parcelas equal instalments rounded to cents half to even, the last taking the rest
// (100.01 in 2 -> 50.00 and 50.01). Fewer than one instalment gives none.
std::vector<double> ParcelasIguais(double Total, int Parcelas);

// Cents of a value (rounded half to even), for comparing sums without float noise.
long long Centavos(double Valor);

}  // namespace kapro::fiscal
