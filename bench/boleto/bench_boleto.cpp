// Bar code and digitable line of 1,000,000 titles spread over every bank, on one thread, into
// the fixed struct (CodigoBarraELinhaDigitavel) and through the interface that returns texts;
// the rates are read from the real time.
// Instructions a title (callgrind, --toggle-collect='kapro::TbkTitulo::CodigoELinha*', the
// benchmark's three passes): 1,163 into the struct, from 1,969 when each free field was declared
// as a list of pieces and joined through ColocarCampo. Each bank now writes its free field in
// place at its own widths, a text of digits copied a word at a time; the weighted digits are
// summed eight at a time (one multiplication for the even and one for the odd positions) and the
// rest by a table per position, inline so that each call's rule folds away; the struct allocates
// nothing.
// Real time at load 5 to 7: 8.4-8.5 million a second into the struct (5.3 before), 6.3-6.7
// million as texts (4.5 before).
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
BENCHMARK(CodigoBarraELinhaDigitavel)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// The same through the interface that returns texts.
void TextosCodigoELinha(benchmark::State& state) {
  Percorrer(state, [](TbkTitulo& t) {
    const TbkCobCodBar cb = t.CodigoBarra();
    std::string linha = cb.LinhaDigitavel();
    benchmark::DoNotOptimize(linha);
  });
}
BENCHMARK(TextosCodigoELinha)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace
}  // namespace kapro

BENCHMARK_MAIN();
