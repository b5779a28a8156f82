// Bar code and digitable line of 1,000,000 titles spread over every bank, on one thread.
// Instructions a title (callgrind, the benchmark's three passes): 4,290, from 4,610. The free
// field is written in place in the code (one allocation fewer), a piece that fits its field is
// folded and checked in one pass, and the remainders divide by constant moduli. Where they go
// now: the weighted digits about 27 % (some five sums a title), fitting the pieces 19 %, the
// digitable line 8 %, and the two texts the interface returns (code and line) about 10 % in
// the allocator. Wall clock under a load of 30 to 50: 2.1 to 3.9 million a second, before and
// after alike within that noise.
#include <benchmark/benchmark.h>

#include <vector>

#include "boleto/bkBancos.h"
#include "boleto/bkCobranca.h"
#include "tests/boleto/titulo_exemplo.h"

namespace kapro {
namespace {

// One title per bank and nosso número: 31 banks x 64 numbers.
std::vector<TbkTitulo> Titulos() {
  std::vector<TbkTitulo> titulos;
  for (const TbkBancoRegras& banco : BancosRegistrados()) {
    for (int i = 0; i < 64; ++i) {
      TbkTitulo t = teste::TituloExemplo(std::string(banco.Codigo));
      t.NossoNumero = std::to_string(10'000'000 + 7919 * i);
      t.DataVencimento = EncodeDate(2026, 4, 10) + i;
      t.ValorDocumento = Currency::FromScaled(15'432'100 + 100 * i);
      titulos.push_back(t);
    }
  }
  return titulos;
}

constexpr int64_t kTitulos = 1'000'000;

// Each title of the list in turn, kTitulos times.
template <typename Passo>
void Percorrer(benchmark::State& state, Passo passo) {
  std::vector<TbkTitulo> titulos = Titulos();
  for (auto _ : state) {
    for (int64_t n = 0, i = 0; n < kTitulos; ++n, i = i + 1 == std::ssize(titulos) ? 0 : i + 1) {
      passo(titulos[i]);
    }
  }
  state.SetItemsProcessed(state.iterations() * kTitulos);
  state.counters["titulos/s"] = benchmark::Counter(
      static_cast<double>(state.iterations() * kTitulos), benchmark::Counter::kIsRate);
}

void CodigoBarraELinhaDigitavel(benchmark::State& state) {
  Percorrer(state, [](TbkTitulo& t) {
    TbkCodigoELinha cl = t.CodigoELinha();
    benchmark::DoNotOptimize(cl);
  });
}
BENCHMARK(CodigoBarraELinhaDigitavel)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same through the interface that returns texts.
void TextosCodigoELinha(benchmark::State& state) {
  Percorrer(state, [](TbkTitulo& t) {
    const TbkCobCodBar cb = t.CodigoBarra();
    std::string linha = cb.LinhaDigitavel();
    benchmark::DoNotOptimize(linha);
  });
}
BENCHMARK(TextosCodigoELinha)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace kapro

BENCHMARK_MAIN();
