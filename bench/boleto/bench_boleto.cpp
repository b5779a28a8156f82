// Bar code and digitable line of 1,000,000 titles spread over every bank, on one thread.
#include <benchmark/benchmark.h>

#include <vector>

#include "boleto/bkBancos.h"
#include "boleto/bkCobranca.h"

namespace kapro {
namespace {

TDateTime Hoje() {
  return EncodeDate(2026, 3, 15);
}

// One title per bank and nosso número: 31 banks x 64 numbers.
std::vector<TbkTitulo> Titulos() {
  std::vector<TbkTitulo> titulos;
  for (const TbkBancoRegras& banco : BancosRegistrados()) {
    for (int i = 0; i < 64; ++i) {
      TbkTitulo t;
      t.Relogio = &Hoje;
      auto& conta = t.Cedente.ContaBancaria;
      conta.Banco.SetCodigo(banco.Codigo);
      conta.CodigoAgencia = "1234";
      conta.DigitoAgencia = "5";
      conta.PostoAgencia = "07";
      conta.NumeroConta = "98765";
      conta.DigitoConta = "4";
      conta.TipoContrato = "12";
      conta.NumeroContrato = "3456789";
      conta.DigitoContrato = "1";
      t.Cedente.CodigoCedente = "1234567";
      t.Cedente.DigitoCodigoCedente = "8";
      t.Cedente.CodigoConvenio = "7654321";
      t.Cedente.CodigoEmpresaBanco = "87654321";
      t.NossoNumero = std::to_string(10'000'000 + 7919 * i);
      t.Carteira = "109";
      t.Parcela = "1";
      t.DataJuliana = "3655";
      t.DataVencimento = EncodeDate(2026, 4, 10) + i;
      t.ValorDocumento = Currency::FromScaled(15'432'100 + 100 * i);
      titulos.push_back(t);
    }
  }
  return titulos;
}

void CodigoBarraELinhaDigitavel(benchmark::State& state) {
  std::vector<TbkTitulo> titulos = Titulos();
  constexpr int64_t kTitulos = 1'000'000;
  for (auto _ : state) {
    for (int64_t n = 0, i = 0; n < kTitulos; ++n, i = i + 1 == std::ssize(titulos) ? 0 : i + 1) {
      TbkTitulo& t = titulos[i];
      const TbkCobCodBar cb = t.CodigoBarra();
      std::string linha = cb.LinhaDigitavel();
      benchmark::DoNotOptimize(linha);
    }
  }
  state.SetItemsProcessed(state.iterations() * kTitulos);
  state.counters["titulos/s"] = benchmark::Counter(
      static_cast<double>(state.iterations() * kTitulos), benchmark::Counter::kIsRate);
}
BENCHMARK(CodigoBarraELinhaDigitavel)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace kapro

BENCHMARK_MAIN();
