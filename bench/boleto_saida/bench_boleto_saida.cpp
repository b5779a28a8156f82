// Boleto pages painted into one PDF, and one PDF file per boleto, on one thread.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <filesystem>
#include <vector>

#include "bench/pasta_bench.h"
#include "boleto/bkBancos.h"
#include "boleto/saida/bkPreencherBoleto.h"
#include "boleto/saida/bkSaidaBoleto.h"
#include "tests/boleto/titulo_exemplo.h"

namespace kapro {
namespace {

// Titles of the five banks the demo prints, with instructions and a guarantor.
std::vector<TbkTitulo> Titulos() {
  // The list holds 100 titles, 5 banks by 20 numbers, grouped by bank, so the benches paint 20
  // boletos of one bank before they move to the next.
  std::vector<TbkTitulo> titulos;
  for (const char* banco : {"001", "237", "341", "756", "104"}) {
    for (int i = 0; i < 20; ++i) {
      TbkTitulo t = teste::TituloExemplo(banco);
      // The numbers run from 10,000,000 to 10,150,461 (i = 19) and repeat for each bank, so bank
      // and number together tell two titles apart.
      t.NossoNumero = std::to_string(10'000'000 + 7919 * i);
      t.ValorDocumento = Currency::FromScaled(15'432'100 + 100 * i);
      t.Instrucoes = {"Não receber após 30 dias do vencimento", "Multa de 2% após o vencimento"};
      t.SacadoAvalista.Nome = "Fomento Campinas Ltda";
      t.SacadoAvalista.TipoInscricao = tiPessoaJuridica;
      t.SacadoAvalista.NumeroCPFCGC = "11222333000181";
      titulos.push_back(t);
    }
  }
  return titulos;
}

// Removed with what the benches wrote when the program ends.
const std::filesystem::path& Pasta() {
  static const bench::PastaBench pasta("bench-boletos");
  return pasta.Caminho();
}

void PaginasNumPdf(benchmark::State& state) {
  std::vector<TbkTitulo> titulos = Titulos();
  const std::string arquivo = (Pasta() / "boletos.pdf").string();
  const int64_t quantidade = state.range(0);
  for (auto _ : state) {
    // Every pass opens the same path again; opening and Concluir both fall inside the timed loop,
    // so their cost is spread over the pages.
    PdfBoletos pdf(arquivo);
    for (int64_t n = 0; n < quantidade; ++n) {
      // The index wraps round: with 2,000 pages and 100 titles, page 100 takes title 0 again and
      // each title is painted 20 times.
      pdf.Adicionar(titulos[static_cast<size_t>(n) % titulos.size()], EncodeDate(2026, 3, 10));
    }
    pdf.Concluir();
  }
  state.SetItemsProcessed(state.iterations() * quantidade);
  state.counters["paginas/s"] = benchmark::Counter(
      static_cast<double>(state.iterations() * quantidade), benchmark::Counter::kIsRate);
}
BENCHMARK(PaginasNumPdf)->Arg(2000)->Unit(benchmark::kMillisecond)->UseRealTime();

void UmPdfPorBoleto(benchmark::State& state) {
  std::vector<TbkTitulo> titulos = Titulos();
  // A subfolder of its own, so that emptying it between passes leaves boletos.pdf alone.
  const std::filesystem::path pasta = Pasta() / "um_por_boleto";
  const int64_t quantidade = state.range(0);
  for (auto _ : state) {
    // The previous pass's files are removed untimed: deleting them measures the disk.
    state.PauseTiming();
    std::filesystem::remove_all(pasta);
    std::filesystem::create_directories(pasta);
    state.ResumeTiming();
    for (int64_t n = 0; n < quantidade; ++n) {
      TbkTitulo& t = titulos[static_cast<size_t>(n) % titulos.size()];
      // With 500 files and 100 titles, CriarArquivoBoleto gets the same title, date and extension
      // five times in a pass.
      PdfBoletos pdf(CriarArquivoBoleto(pasta.string(), t, EncodeDate(2026, 3, 10), ".pdf"));
      pdf.Adicionar(t, EncodeDate(2026, 3, 10));
      pdf.Concluir();
    }
  }
  state.counters["arquivos/s"] = benchmark::Counter(
      static_cast<double>(state.iterations() * quantidade), benchmark::Counter::kIsRate);
}
BENCHMARK(UmPdfPorBoleto)->Arg(500)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace kapro

int main(int argc, char** argv) {
  // Must come before QApplication, which picks its platform plugin when constructed; offscreen
  // needs no display.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
