// The collection remittances of 400 positions. Targets: the fixed-width engine formats at
// least 1,000,000 CNAB 400 records per second on one core (values already in memory), and a
// remittance of 100,000 instructions is generated end to end (query, writer, file) at at
// least 50,000 instructions per second. Also measured: a bank's writer over rows already read
// (Sicoob's CNAB 400, header, 100,000 details and trailer, the file written), against the
// engine in the same run. KAPRO_BENCH_INSTRUCOES sets a smaller count for profiling runs.
// Now (Release, --benchmark_repetitions=3, medians of three runs alternated with the build
// before, load 1.2 to 1.5): the engine 2.57-2.63 million records/s (before 2.62), the writer over
// rows 1.13-1.16 million (before 822,000-861,000), 0.44 of the engine (before 0.31-0.33). Each
// iteration's file is removed untimed: without that, the rename over the 40 MB file the previous
// iteration wrote waits for the disk to free its blocks (this machine's disk discards them at
// once), which a generation under a new name does not pay; measured so, the writer ran 0.38-0.41
// at load 4 to 6. The writer's file is written as it is built (StreamedFile): chunks of 4 MiB,
// each checked and written by a thread of the file's own while the next is built; the rows' texts
// are fetched into the cache two rows ahead. The real generation streams the same way and puts
// the file in place synced in the stamp's transaction: end to end on SQLite
// (BM_Remessa400PontaAPonta, medians of three) 82,400-84,200 instructions/s at load 4 to 16, the
// build before 72,600-74,700. Instructions a record (callgrind, 5,000 records, three iterations,
// --toggle-collect=
// 'kapro::GeraRemessaCobrancaSicoob*'): 8,530 (before 8,200; the engine's 4,570): 330 more
// for fetching the texts ahead; a file of more than a chunk checks its records on the file's
// thread (260 a record). Where they go: the frame's loop over the fields 1,500, folding free
// text 1,390, the number fields' writer 1,040, the rules' reads of columns by name and their
// numbers 700. Below about 8,900 a record the writer is bound by the memory of its rows more
// than by its instructions: 7% fewer of them gave no time that shows.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "bench/collection/remessas_bench.h"
#include "collection/remittance/U_GeraArquivoRemessa.h"
#include "collection/remittance/sql_remessa.h"
#include "collection/writers/U_GeraRemessaCobranca400.h"
#include "collection/writers/layouts_bradesco400.h"
#include "collection/writers/remessa400.h"
#include "core/registro_fixo.h"
#include "tests/collection/base_cobranca.h"

namespace {

using namespace kapro;

const int kInstrucoes = bench::Instrucoes();
constexpr double kRemessa = 400;

// The Bradesco detail, every field of value filled from texts already in memory.
void BM_MotorRegistros400(benchmark::State& state) {
  const LayoutFixo& layout = kDetalheBradesco400;
  std::vector<std::pair<std::string_view, std::string>> valores;
  for (const CampoFixo& c : layout.campos) {
    if (!c.TemValor()) continue;
    const bool numero = c.tipo == TipoCampo::Numero || c.tipo == TipoCampo::NumeroCortado;
    valores.emplace_back(c.nome,
                         std::string(static_cast<size_t>(c.largura) / 2 + 1, numero ? '7' : 'A'));
  }
  RegistroFixo r(layout);
  constexpr int kRegistros = 1000000;
  std::string saida;
  saida.reserve(static_cast<size_t>(kRegistros) * 402);
  for (auto _ : state) {
    saida.clear();
    for (int i = 0; i < kRegistros; ++i) {
      r.Limpa();
      for (const auto& [nome, valor] : valores) r.Set(nome, valor);
      r.MontaEm(saida, "T");
      saida += "\r\n";
    }
    benchmark::DoNotOptimize(saida.data());
  }
  state.counters["records/s"] =
      benchmark::Counter(static_cast<double>(kRegistros) * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MotorRegistros400)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// One remittance of kInstrucoes registrations on the Sicoob account writing CNAB 400.
void PreencheRemessa(db::Connection& conn) {
  conn.ExecSQL(
      "UPDATE KAPRO_FIN.CONTA_CORRENTE SET REMESSA_COBRANCA_ELETRONICA = "
      "'ex_gera_remessa_cobranca_sicoob', LAYOUT_REMESSA = 1 WHERE SEQUENCIAL_CONTA_CORRENTE = 10");
  bench::PreencheRemessas(conn, kInstrucoes, static_cast<int>(kRemessa), 1);
}

void Sicoob(TInterfaceRemessa** form) {
  ChamaRotinaExportada(form, GeraRemessaCobrancaSicoob);
}
RotinaRemessa Exportadas(std::string_view nome) {
  return nome == "ex_gera_remessa_cobranca_sicoob" ? Sicoob : nullptr;
}

void BM_Remessa400PontaAPonta(benchmark::State& state) {
  teste::BaseCobranca base(bench::kPasta);
  PreencheRemessa(*base.Conn);
  OpcoesGeracao opcoes;
  opcoes.Pasta = base.Saida;
  opcoes.Resolvedor = Exportadas;
  for (auto _ : state) {
    const ResultadoGeracao r = GeraArquivoRemessa(*base.Conn, kRemessa, opcoes);
    if (!r.Gerada) state.SkipWithError("remittance not generated");
    state.PauseTiming();
    base.Conn->ExecSQL("UPDATE KAPRO_FIN.REMESSA SET DATA_ENVIO = NULL");
    state.ResumeTiming();
  }
  state.counters["instructions/s"] =
      benchmark::Counter(static_cast<double>(kInstrucoes) * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate);
}
// Wall clock: on the server most of the time is the server's, not this process's.
BENCHMARK(BM_Remessa400PontaAPonta)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

// Sicoob's writer over the rows of the remittance already read into memory.
void BM_Escritor400EmMemoria(benchmark::State& state) {
  teste::BaseCobranca base(bench::kPasta);
  PreencheRemessa(*base.Conn);
  TInterfaceRemessa form(*base.Conn);
  form.rgLayout = kLayoutCnab400;
  form.nome_arquivo = (base.Saida / "sicoob.rem").string();
  data::Query& q = form.qryRemessaCNAB400;
  q.SQL.SetText(
      SqlRemessaCNAB400(UsoConsultaDeclarado("ex_gera_remessa_cobranca_sicoob")->Colunas));
  q.ParamByName("SEQUENCIAL_REMESSA").SetValue(Variant(kRemessa));
  q.ParamByName("CODIGO_BANCO").SetValue(Variant(756));
  q.Open();
  q.Last();
  for (auto _ : state) {
    GeraRemessaCobrancaSicoob(form);
    // The file of this iteration is removed untimed: the next would otherwise measure the disk
    // freeing it, which a generation under a new name does not pay.
    state.PauseTiming();
    std::filesystem::remove(form.nome_arquivo);
    state.ResumeTiming();
  }
  state.counters["records/s"] = benchmark::Counter(
      static_cast<double>(kInstrucoes + 2) * static_cast<double>(state.iterations()),
      benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Escritor400EmMemoria)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
