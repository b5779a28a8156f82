// A job of full invoice forms: 100 pages of 100 lines by 165 columns, every line filled with
// fields in the default pitch and in condensed and bold fonts.
#include <benchmark/benchmark.h>

#include "platform/print/escp.h"
#include "platform/print/plain_text.h"
#include "platform/print/text_printer.h"

namespace kapro::print {
namespace {

// Times three stages of a text print job separately: filling the document, encoding it as ESC/P
// and rendering it as plain text. FullJob builds the document through a TextPrinter whose services
// supply no device. The encoding and rendering benchmarks build it once before their loops, so
// only the conversion is timed.
class NoServices : public TextPrinterServices {
 public:
  bool Setup(SetupChoice&) override { return true; }
  std::unique_ptr<TextDevice> Printer(const std::string&, int, const std::string&) override {
    return nullptr;
  }
  std::unique_ptr<TextDevice> Preview(const PreviewOptions&,
                                      std::function<void(const TextDocument&)>) override {
    return nullptr;
  }
};

TextDocument FullJob() {
  TextPrinter printer(std::make_shared<NoServices>());
  printer.TamanhoQteLinhas = 100;
  printer.TamanhoQteColunas = 165;
  printer.TamanhoQteLPP = TLinha::Oito;
  printer.FonteTamanhoPadrao = TSize::S20cpp;
  printer.Abrir();
  for (int page = 0; page < 100; ++page) {
    // Runs 99 times for 100 pages, since the first page needs no break before it.
    if (page > 0) printer.Novapagina();
    for (int line = 1; line <= 100; ++line) {
      // Four fields a line make 40,000 in the job; this one fills columns 1 to 46, clear of the
      // next at 60.
      printer.Imp(line, 1, "0001234 PRODUTO COM DESCRIÇÃO LONGA DE EXEMPLO");
      printer.ImpF(line, 60, "CX 12,000", TTipoFonte::comp17);
      printer.ImpF(line, 90, "1.234,56", {TTipoFonte::negrito, TTipoFonte::comp12});
      printer.Imp(line, 140, "R$ 98.765,43");
    }
  }
  return printer.Documento();
}

void BM_EncodeEscP(benchmark::State& state) {
  const TextDocument job = FullJob();
  for (auto _ : state) benchmark::DoNotOptimize(EncodeEscP(job));
}
BENCHMARK(BM_EncodeEscP)->Unit(benchmark::kMillisecond);

void BM_RenderPlainText(benchmark::State& state) {
  const TextDocument job = FullJob();
  for (auto _ : state) benchmark::DoNotOptimize(RenderPlainText(job));
}
BENCHMARK(BM_RenderPlainText)->Unit(benchmark::kMillisecond);

void BM_FillJob(benchmark::State& state) {
  // Each iteration also pays for a new printer and its services.
  for (auto _ : state) benchmark::DoNotOptimize(FullJob());
}
BENCHMARK(BM_FillJob)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kapro::print
