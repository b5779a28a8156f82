// Generating 100,000 title instructions end to end (queries and files) with the CNAB 240
// writer; target at least 50,000 instructions per second. A CNAB 240 lot numbers its records
// in 5 digits (at most 33,333 titles), so the instructions go in four remittances of 25,000.
// KAPRO_BENCH_INSTRUCOES sets a smaller count for profiling runs.
// Measured on the 15-core machine under light load (RelWithDebInfo): about 54,500/s to 56,500/s
// (18 us per instruction), from 10,900/s before the query and the SQL functions were reworked.
// Earlier steps: the writer query computes only the writer's declared columns and is walked
// forward-only (26,900/s); the CNAB 240 writer adds its lot totals up itself, reads its fields
// by position and fills its three segments again for each title; the payer's billing-address
// test uses SQLite's own TRIM; the homologation check walks three narrow columns; names are
// upper-cased and folded in one pass; the two pre-checks run only when a cheap walk finds an
// instruction that may stop them (about 41,500/s). Then, each step in runs alternated with the
// build before it: whole-number keys are the tables' row ids, so a join on a key is one B-tree
// search (to about 44,500/s); the homologation check follows the writer's walk instead of
// walking the instructions' joins again (48,500/s); the rows read the remittance's values
// through B alone and the bank and Null tests compute only their branch (51,000/s); the page
// cache holds 64 MiB (52,000/s); text results of the SQL functions keep their NUL terminator,
// so SQLite's TRIM no longer copies each one to add it (55,000/s); the fixed-width records
// find a field named by the same literal at once (55,800/s). Where the time goes now: the
// writer query's expression columns (~7 us: TO_CHAR of amounts and rates, ROUND, the nosso
// número routine, REPLACE of the payer's CNPJ), its joins (~1.3 us), reading its rows
// (~2 us), the CNAB 240 writer (~5 us) and the pre-check walk (~0.8 us). Tried without a gain
// beyond the noise: non-integer keys stored by key (WITHOUT ROWID); rows read over the
// previous row's values to keep their texts' storage; the file built as one buffer instead of
// one string per record; TO_CHAR's picture kind cached per statement.
// Then the writer's road was taken (each step measured under callgrind, 20,000 instructions,
// and in runs alternated with the code before): the records written into the streamed file as
// the rows are read, their values read in place (117,500 instructions of the processor a title
// to 110,200); the dates, the payer's tax number and the company's use laid out by the writer
// from the stored values (100,600); numbers repeated from the row before keep their text
// (99,300); the interest and fine rates formatted by the writer from the base values P, M and FR,
// each computed once by the query instead of once a column (91,000). Release, wall clock, load
// 11.3 to 11.8: 107,500-109,900 instructions/s (the code before the series 58,800-68,900). On
// the server (20,000 instructions, load 8.3 to 8.6): 20,400-21,900/s (before 18,600-19,100).
// Measured again at rest (load 0.8): 69,600-70,600/s. Then the title's value and rebate
// formatted by the writer from the values it reads (the rebate's subquery ran once for each of
// the three columns that named it), decimal rounding and a number's 15 digits computed on the
// double away from a half, and the 27 columns of the remittance, its account, company and bank,
// the same on every row, read once from the first row of a query of their own (callgrind, 8,000
// instructions, three steps: 96,400 instructions of the processor a title to 85,500 and 82,300):
// 83,800-85,100/s at load 10 (the code before 73,100-76,100 at load 15). Then the pre-check's
// walk tests each instruction against the bank's codes read once, instead of a correlated
// look-up each (callgrind, 8,000 instructions: the walk 3,800 instructions of the processor a
// title to 2,960; in all 82,300 to 81,500); load 28: 80,200-83,700/s (before 76,200-77,400).
// Measured again at rest (load 0.05): 85,700/s. Then the writer query's rows are stepped and
// read on a thread of their own (data::ReadAheadScope) while the writer lays out the records of
// the rows before them: the thread runs ~41,000 instructions of the processor a title (the
// query's step ~36,000, its values ~4,400), the writer ~18,000 (callgrind, 8,000 instructions),
// so the walk takes the thread's time; then the interest and fine settings are tested once in
// K instead of upper-cased in four columns of every row (the thread's ~41,000 to ~39,000).
// Release, wall clock, runs alternated with the code before, load 3 to 9: 123,600-132,700/s
// (the code before 86,800-88,400/s; the first step alone 111,500-127,400/s). What is left on
// the thread: B-tree probes ~5,500 a title, the routines' glue and the Sicoob number ~2,700,
// TRIM ~1,900 (the payer's address test in five columns), values ~4,400; before the walk, the
// pre-check's walk ~3,000 a title (its title probe), serial with the rest. Then the pre-check's
// walk runs on a connection of its own (ReaderOpener) beside the writer's walk, its refusal still
// the only message; the writer formats the discount from the title's value and rate, and rounds
// the fine's amount of a refusal from F (callgrind, 10,000 instructions: the reading thread
// 39,100 instructions of the processor a title to 36,700; the main thread no longer walks the
// pre-check). Release, wall clock, runs alternated with the code before, load 6: 115,900-
// 138,600/s, median 129,400 (the code before 98,100-119,800/s, median 115,700). On the server
// (20,000, load 6): 29,600-30,200/s (before 27,300-28,500/s).
// Then, in a remittance of 6,000 instructions or more, the rows from the instruction at 58% of
// them on are read whole on a reader connection of their own (the database's routines
// registered on it) while the writer walks the rows before it, then walked by the writer
// (callgrind, 40,000 instructions in four remittances: the forward-only query's thread 1,496M
// instructions of the processor to 874M, the second connection's thread 1,108M, of which
// opening it, its routines and the statement's preparation ~110M a remittance). A remittance
// of 25,000 at load 6: the first part ~100 ms, the second ~37 ms on the writer, the walk ~240
// ms to ~140 ms. Release, wall clock, eight runs alternated, load 8.7 to 12.3: 106,100-
// 141,600/s, median 125,500 (the code before 97,500-133,000/s, median 121,400): the machine's
// load, not the walk, decides most of the spread. On the server nothing changes (no reader).
//
// On the PostgreSQL back end: KAPRO_TEST_ON_SERVER=1 with KAPRO_TEST_PG naming a server (the
// text `scripts/pg-cluster start` prints, KAPRO_PG_LIBDIR at build-rel/database), e.g.
// KAPRO_BENCH_INSTRUCOES=20000. 20,000 instructions, Release, wall clock, the machine under a
// load of 8 to 10, runs alternated: SQLite about 45,000/s (26,000/s to 49,000/s), the server
// about 14,500/s (10,000/s to 15,000/s; 1.4 s), from about 2,300/s (8.6 s). The steps, each
// measured on RelWithDebInfo: statements prepared once per connection and their savepoint and
// release sent with them in one round trip (the bench's filling, 40,000 inserts in one
// transaction, from about 13 s to 5 s; the generation itself runs few statements); the
// routines' statements in the server mapped once with their plans kept (6.8 s to 5.4 s);
// KCAT, REPLACE and INSTR's first and last searches written so the server puts them in place
// of the call instead of running a SQL or PL/pgSQL function per row (to 3.7 s); the routines
// that only read declared STABLE, so the homologation check's WITH is no longer computed whole
// for one row and the writer query skips the routines of columns the writer does not read
// (to 1.2 s to 1.7 s). Where the server's time goes now: the writer query's joins and
// subqueries, a dozen index probes per row on NUMBER keys (~30 us), its expression columns
// (~40 us); the client reads and writes for ~17 us per instruction. Measured again with the
// server's statistics refreshed after the load (database::RefreshStatistics), Release, load 11
// to 20: 20,000 instructions in 3.4 to 3.9 s with or without the refresh at this size; it
// matters from about 50,000 (bench_remessa400.cpp). Measured again with the rows read ahead
// and the settings tested once (20,000 instructions, Release, wall clock, runs alternated,
// load 4 to 6): 30,400-31,000/s, 0.64 to 0.66 s (the code before 27,100-29,300/s, 0.68 to
// 0.74 s); there the server returns the rows whole, and the thread reads their values.
#include <benchmark/benchmark.h>

#include "bench/collection/remessas_bench.h"
#include "collection/remittance/U_GeraArquivoRemessa.h"
#include "collection/writers/U_GeraRemessaCobrancaCNAB240.h"
#include "tests/collection/base_cobranca.h"
#include "tests/collection/rotina_cnab240.h"

namespace {

using namespace kapro;

constexpr int kRemessas = 4;

const int kInstrucoes = bench::Instrucoes();

void PreencheRemessa(db::Connection& conn) {
  bench::PreencheRemessas(conn, kInstrucoes, 100, kRemessas);
}

RotinaRemessa Exportadas(std::string_view nome) {
  return nome == "ex_gera_remessa_cobranca_cnab240" ? teste::RotinaCnab240 : nullptr;
}

void BM_RemessaCnab240(benchmark::State& state) {
  teste::BaseCobranca base(bench::kPasta);
  PreencheRemessa(*base.Conn);
  OpcoesGeracao opcoes;
  opcoes.Pasta = base.Saida;
  opcoes.Resolvedor = Exportadas;
  for (auto _ : state) {
    for (int remessa = 100; remessa < 100 + kRemessas; ++remessa) {
      const ResultadoGeracao r = GeraArquivoRemessa(*base.Conn, remessa, opcoes);
      if (!r.Gerada) state.SkipWithError("remittance not generated");
    }
    state.PauseTiming();
    base.Conn->ExecSQL("UPDATE KAPRO_FIN.REMESSA SET DATA_ENVIO = NULL");
    state.ResumeTiming();
  }
  state.counters["instructions/s"] =
      benchmark::Counter(static_cast<double>(kInstrucoes) * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate);
}
// Wall clock: on the server most of the time is the server's.
BENCHMARK(BM_RemessaCnab240)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
