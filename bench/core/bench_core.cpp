// Speed of the helpers that fill fixed-width records and of the number masks.
#include <benchmark/benchmark.h>

#include "core/Rotinas.h"
#include "core/format.h"
#include "core/kapro_util.h"

namespace kapro {
namespace {

// DoNotOptimize makes each result count as used; otherwise the compiler could drop a call whose
// value nobody reads.
void BM_CompletaZeros(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(CompletaZeros("123456", 15));
  // One item is one call, so the reported items per second are calls per second.
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CompletaZeros);

void BM_CompletaEsquerda(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(CompletaEsquerda(" 1.234,56 ", 15));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CompletaEsquerda);

void BM_CompletaDireita(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(CompletaDireita("JOSÉ DA SILVA", 40));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CompletaDireita);

void BM_Espacos(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(Espacos(200));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Espacos);

void BM_RemoveAcentos(benchmark::State& state) {
  // The text is built once before the loop, so constructing this string is not part of the time.
  const std::string nome = "AVENIDA JOÃO PESSOA, 1234 - CONCEIÇÃO - SÃO JOSÉ DOS CAMPOS";
  for (auto _ : state) benchmark::DoNotOptimize(RemoveAcentos(nome));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RemoveAcentos);

void BM_SoNumeros(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(SoNumeros("12.345.678/0001-95"));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SoNumeros);

void BM_DigitoModulo11(benchmark::State& state) {
  for (auto _ : state)
    benchmark::DoNotOptimize(DigitoModulo("0019373700000001000500940144816060680935031", 11));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DigitoModulo11);

void BM_FormatFloat(benchmark::State& state) {
  double v = 1234.5;
  for (auto _ : state) {
    benchmark::DoNotOptimize(FormatFloat("###,###,##0.00", v));
    // The value moves on each pass (1234.5, 1234.51, ...), so the calls do not all format the same
    // number.
    v += 0.01;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FormatFloat);

void BM_FormatFloatZeros(benchmark::State& state) {
  double v = 1234.5;
  for (auto _ : state) {
    // The amount goes in as hundredths: 1234.5 is passed as 123450. Repeated additions of 0.01 are
    // inexact in binary, so later products may carry a tiny fraction.
    benchmark::DoNotOptimize(FormatFloat("0000000000000", v * 100));
    v += 0.01;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FormatFloatZeros);

void BM_FormatCurr(benchmark::State& state) {
  // The value advances as an integer, so no rounding error builds up as it does with the double in
  // BM_FormatFloat.
  int64_t scaled = 12345000;
  for (auto _ : state) {
    benchmark::DoNotOptimize(FormatCurr("#,##0.00", Currency::FromScaled(scaled)));
    scaled += 100;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FormatCurr);

void BM_FormatDateTime(benchmark::State& state) {
  // The date is encoded once, outside the loop, so only the formatting is timed.
  const TDateTime t = EncodeDateTime({2024, 3, 5}, {14, 7, 9, 45});
  for (auto _ : state) benchmark::DoNotOptimize(FormatDateTime("ddmmyyyy", t));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FormatDateTime);

}  // namespace
}  // namespace kapro

// Supplies main, which runs the benchmarks that the BENCHMARK lines registered during static
// initialisation.
BENCHMARK_MAIN();
