// The collection remittances of 400 positions. Targets: the fixed-width engine formats at
// least 1,000,000 CNAB 400 records per second on one core (values already in memory), and a
// remittance of 100,000 instructions is generated end to end (query, writer, file) at at
// least 50,000 instructions per second. Also measured: a bank's writer over rows already read
// (Sicoob's CNAB 400). KAPRO_BENCH_INSTRUCOES sets a smaller count for profiling runs.
// Measured on the shared 15-core machine under a load of 10 to 12 (Release), runs alternated
// with the build before this work: the engine 1.27 to 1.43 million records/s (0.7 us a record
// of 35 fields), from 475,000 to 850,000/s; end to end 51,000 to 65,000 instructions/s (median
// 61,000), from 32,000 to 52,000/s (median 49,000); Sicoob's writer over rows in memory
// 207,000 to 238,000 records/s. Instructions counted by callgrind: 87,000 an instruction end to
// end (from 111,000), 23,000 a record for the writer in memory (from 43,000). What changed: the
// engine formats each value into the record's bytes as it is set (constants laid once, no
// string kept per field, the record appended by one copy; a refusal is kept and raised when the
// record is built, in layout order as before), finds the next field of a record filled in
// layout order at once and checks digits and control bytes eight at a time; the writers read
// columns in place as views of the row, find each column once in a probed table (two literals
// of one slot used to search the row's fields in turn), trim without copies and upper-case and
// fold ASCII and Latin-1 by table; Sicoob's CNAB 400 opens only the 43 columns it reads. Where
// the time goes now, per instruction: the title query's step (~56,000 instructions: its
// expression columns, TO_CHAR above all, and joins), reading its rows into fields (~5,000), the
// writer (~22,000) and the file check (~1,000); preparing the query and the homologation
// check cost about 75 million instructions a run.
// The end-to-end rate is wall clock: counted on CPU time it left out the server's work and
// overstated the server back end several times. Measured again that way (Release, the machine
// under a load of 11 to 25): SQLite 100,000 instructions in 4.6 s (21,900/s); on the server
// (KAPRO_TEST_ON_SERVER=1, KAPRO_BENCH_INSTRUCOES=50000) 50,000 instructions in 9.7 s
// (5,150/s, 1.0 s of it this process's CPU), from 386 to 421 s while the freshly loaded tables
// had no statistics and the server planned the title query's joins as over empty tables: the
// load now ends with database::RefreshStatistics (ANALYZE). At 20,000 instructions the server
// takes 1.7 to 2.2 s with or without it.
// Sicoob's writer over rows in memory, instructions a record (callgrind, 5,000 records,
// --toggle-collect='kapro::GeraRemessaCobrancaSicoob*'): 14,630, from 23,170. Rules may give
// views of the row instead of strings (trimmed columns, free text folded into a buffer the row
// reuses or passed as it is), columns are found by an inline probe of their name's address and
// read from the row at once, whole numbers are written as digits, the record engine checks and
// copies each field by overlapping words and writes it inline, and the file check finds a
// record's end by its width. Wall clock under a load of 17 to 19, before and after alternated:
// 135,000 to 201,000 records/s before, 160,000 to 278,000 after; the engine alone 1.7 to 1.8
// million records/s before, 2.0 to 2.8 million after. Where the rest goes: writing the values
// into the record 23 %, reading columns 12 %, folding free text 10 %, the frame's loop 5 %, the
// file check 3 %; a million records a second would need the layers between a rule and its field
// (rule, column, value, trim, record) collapsed into one pass per field.
// Then 13,500 instructions a record (from 14,640): the rules that write a column as it is
// (trimmed, or folded as free text) are declared as that column, found once per run by the
// frame and read from the row without a rule's call or a search by name. Writing the values
// is now 26 %, the frame's loop with those columns 13 %, folding free text 10 %.
// Then, alternated with the build before (load 8 to 11; callgrind, 5,000 records): 10,260
// instructions a record (from 11,430), 570,000-700,000 records/s (from 443,000-510,000) against
// the engine's 2.2-2.5 million either way, 0.23-0.32 of it (from 0.19-0.21). The file is built
// in a buffer the thread keeps between generations, so its pages are not handed over afresh;
// free text is folded straight into its field; computed rules write their fields themselves
// (digits, upper case, zero fill, folded text) instead of returning a text; the file check
// reads sixteen bytes at a time. What is left, wall clock: the file's write about a quarter
// (the system zeroing the new file's pages), reading and writing the columns a third, folding
// free text a sixth; instructions a record: columns 5,600 (1,700 of it folding), computed
// rules 2,500 (a rate read from text, the nosso número), the file check 300. 0.4 of the engine
// needs the rows' values kept together and the file's pages not zeroed again on each write.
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
  for (auto _ : state) GeraRemessaCobrancaSicoob(form);
  state.counters["records/s"] = benchmark::Counter(
      static_cast<double>(kInstrucoes + 2) * static_cast<double>(state.iterations()),
      benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Escritor400EmMemoria)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
