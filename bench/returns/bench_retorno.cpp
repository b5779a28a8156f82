// Importing and matching 100,000 return lines against 100,000 titles (a Bradesco CNAB 400
// return, every line's control number carrying its title and account keys), then processing
// them into receipts and bank movements; and the same import with the titles found by their
// nosso números alone; lines per second. Target for the import: at least 100,000 lines per
// second. KAPRO_BENCH_LINHAS sets a smaller count for profiling runs.
// Measured (Release, the 15-core machine at rest, load under 3, wall clock, five runs): import
// 112,000 to 122,000 lines/s by key and 108,000 to 117,000 by nosso número, processing about
// 20,000 lines/s, linear in the number of lines. Before: 107,000 to 114,000 and 96,000 to 107,000
// at the same rest (88,000 to 103,000 and 73,000 to 88,000 under a load of 7 to 13); 75,000 and
// 65,000; 58,000 and 48,000; and 27,000 and 6,500 lines/s. The import runs on four
// threads: the file gone through in parts (Prepara), the lines cut a block ahead, the lines
// matched on one thread while the connection's thread only runs statements: each row's insert
// (its key drawn from the sequence, only the columns with a value other than the table's default),
// the error rows, the title lots (sent a few lots ahead and read between the rows; a company's
// parameters and a collection kind's wallet read once for the return, not joined to each title)
// and the searches missing from the caches. Instructions a line (callgrind, 20,000 lines): the
// connection's thread 37,900 by key and 41,000 by nosso número (from 45,200 and 48,400; 82,000
// and 89,000 for the whole import on one thread): the row's insert 28,400 (from 32,400: SQLite's
// step about 19,500 with the sequence's number; binding 34 values about 7,800, some 135 of each
// value's 205 instructions in SQLite's own bind and clear), the title lots 9,300 (from 12,500),
// the bank's nosso-número pass 3,100; the matching thread 16,000 to 18,000, the cutting thread
// 10,600, the parts of the file 1,800. SQLite's memory statistics are off: they took a global
// lock on every allocation. Wall clock, before these changes, the connection's thread was busy
// for about 80% of the import; the commit of the 100,000 rows takes about 0.2 s of it. The three
// indexes stay (the key; the return's lines in order, which the forms and processing read; a
// title's rows, which processing marks line by line).
// Processing: about 250,000 instructions a line (from 258,000), eight to ten statements, most of
// it SQLite updating the wide title and return rows.
// Both back ends, 10,000 and 40,000 lines (Release; the server a local cluster over TCP, the
// machine shared with other builds, load 8 to 20, so every figure is about a third of the rest
// figures above; import seconds, by key / by nosso número / CNAB 240 pairs):
//   SQLite  10,000: 0.32 / 0.53 / 0.69    40,000: 1.28 / 1.74 / 1.92
//   server  10,000: 4.0 / 3.4 / 6.8       40,000: 14.0 / 18.7 / 40.0
// Linear on both (the server costs a round trip per statement and its savepoint); the import's
// progress and the file's digest cost nothing measurable (35,000 to 43,000 lines/s by key with
// and without them at the same load). On the server the import holds its return's row, not the
// database's write lock, until its last check and commit (another desk writes meanwhile).
// KAPRO_TEST_ON_SERVER=1 and KAPRO_TEST_PG (scripts/pg-cluster) run it on the server.
// Rows in lots: the connection's thread keeps a parallel reading's new rows and writes them 64
// at a time, one statement drawing their keys from the sequence and one inserting them; a
// CNAB 240 U segment completes its T segment's row while it waits, so a title is one row's
// insert instead of an insert, a read of the sequence's number and an update. Before and after
// (Release, the machine shared, load 10 to 17, run alternately; import lines/s, by key / by
// nosso número / CNAB 240):
//   SQLite 100,000: 59,000-99,700 / 56,700-76,900 / 45,000-72,400 before,
//                   73,000-85,900 / 56,400-70,400 / 63,400-75,400 after;
//   the writes of 20,000 CNAB 240 titles on the connection's thread (callgrind) 1,361 M
//   instructions before, 695 M after (219 M of it preparing the lot statements once; SQLite's
//   and the stored numbers' preparation grow with the square of a statement's parameters,
//   hence lots of 64); by key 585 M before, 708 M after (the same 219 M once).
//   Server (BM_ImportaEProcessa's import): 5,000 lines 0.58 s before, 0.24 s after; 20,000
//   2.50 s and 1.29 s; 50,000 2.89 s after (17,300 lines/s; by nosso número 18,200, CNAB 240
//   16,900). CNAB 240 on the server before: 5,000 7.2 s, 20,000 127 s (superlinear: the row's
//   update by its key after each insert); after 0.34 s and 1.32 s. On the server the statements
//   of the connection's thread take the whole import: of 20,000 lines' import the server spends
//   about 0.6 s on the inserts (29 us a row), 0.37 s on the title lots (4.7 ms a lot of 256).
// Processing on the server, in sets: a lot's titles read 64 a statement, its sequence values
// drawn 64 a statement, its writes sent together (one savepoint a batch, not one a statement),
// its instructions, movements, receipts and log lines inserted many rows a statement, one update
// of the title a line, the lot read on the return's line index. Round trips (strace's sendto,
// 20,000 lines): 23,900 for import and processing against 21,100 for the import alone, about
// 0.14 a processed line (13 a line before). Processing lines/s, the machine shared (load 8 to
// 13), 20,000 / 50,000 / 100,000 lines: server 6,700 / 6,300 / 6,400 (870 to 890 before);
// SQLite 21,900 / 21,500 in the same runs.
// The file's check before the lines are read, which runs alone: each line's amounts and dates
// are read, its other cuts no longer (8,500 instructions a line before, 3,000 after, callgrind,
// 20,000 lines by nosso número; CNAB 240 8,100 and 5,250 a title); a U segment's columns are
// found on the reading thread, not the connection's; the nosso-número pass looks each of the
// bank's titles up once (3,100 instructions a line before, 2,700 after). The whole import by
// nosso número 72,000 instructions a line before, 65,800 after; CNAB 240 72,800 and 68,300.
// Wall clock at a load of 17 (two runs): 84,000-90,000 / 81,000-82,000 / 78,000 lines/s
// (93,000 / 80,000 / 86,000 before at a load of 11 to 12).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <optional>

#include "core/exceptions.h"
#include "core/textfile.h"
#include "tests/collection/base_retorno.h"

namespace {

using namespace kapro;
using teste::Registro;
using teste::Zeros;

int Linhas() {
  const char* valor = std::getenv("KAPRO_BENCH_LINHAS");
  const int n = valor ? std::atoi(valor) : 0;
  return n > 0 ? n : 100000;
}

const int kLinhas = Linhas();
constexpr int kPrimeiroTitulo = 100000;
// Nosso números far above the demo titles' own, so each line finds only its title.
constexpr int kPrimeiroNossoNumero = 80000000;

void PreencheTitulos(db::Connection& conn, int banco = 237, int conta = 40) {
  db::Transaction tx(conn);
  // The demo's instructions and cheque movements take keys from 900 on, which the sequences
  // reach here.
  conn.ExecSQL("DELETE FROM KAPRO_FIN.INSTRUCAO_TITULO WHERE SEQUENCIAL_INSTRUCAO_RECEBER >= 900");
  conn.ExecSQL(
      "DELETE FROM KAPRO_FIN.MOVIMENTO_BANCARIO WHERE SEQUENCIAL_MOVIMENTO_BANCARIO >= 900");
  auto titulo = conn.Prepare(
      "INSERT INTO KAPRO_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, CODIGO_EMPRESA, "
      "CODIGO_CLIENTE, NUMERO_TITULO, CODIGO_ESPECIE, CODIGO_BANCO, SEQUENCIAL_CONTA_CORRENTE, "
      "NUMERO_TITULO_BANCO, DATA_EMISSAO, DATA_VENCIMENTO, VALOR, CODIGO_EMPRESA_LOCAL) "
      "VALUES (:SEQ, 1, 100, :NUMERO, 'DM', :BANCO, :CONTA, :NN, "
      "TO_DATE('01/12/2026', 'DD/MM/YYYY'), TO_DATE('31/12/2026', 'DD/MM/YYYY'), 150.25, 1)");
  titulo->SetParam("BANCO", Variant(banco));
  titulo->SetParam("CONTA", Variant(conta));
  for (int i = 0; i < kLinhas; ++i) {
    titulo->SetParam("SEQ", Variant(kPrimeiroTitulo + i));
    titulo->SetParam("NUMERO", Variant(std::to_string(i) + "/01"));
    titulo->SetParam("NN", Variant(std::to_string(kPrimeiroNossoNumero + i)));
    titulo->Execute();
  }
  tx.Commit();
}

// Each line's control number carries its account and, with `chaves`, its title's key; without
// it the title is found by the line's nosso número.
std::string ArquivoBradesco(bool chaves) {
  std::vector<std::string> registros;
  registros.push_back(
      Registro(400, {{1, "02RETORNO"}, {77, "237"}, {380, "301226"}, {395, "000001"}}));
  for (int i = 0; i < kLinhas; ++i)
    registros.push_back(
        Registro(400, {{1, "1"},
                       {21, "00090123400123456"},
                       {38, Zeros(40, 10) + Zeros(chaves ? kPrimeiroTitulo + i : 0, 15)},
                       {71, Zeros(kPrimeiroNossoNumero + i, 11)},
                       {108, "9"},
                       {109, "06"},
                       {111, "281226"},
                       {176, Zeros(150, 13)},
                       {189, Zeros(0, 13)},
                       {254, Zeros(15025, 13)},
                       {296, "301226"},
                       {319, "00"},
                       {395, Zeros(i + 2, 6)}}));
  registros.push_back(Registro(400, {{1, "9"}, {395, Zeros(kLinhas + 2, 6)}}));
  return teste::Arquivo(registros);
}

// A CNAB 240 return in the layout of the demo's (Sicoob, account 10): a T and a U segment per
// title, the T's control number carrying the account and title keys; each U completes the row
// its T wrote. A lot numbers its records in five digits, so the titles are split as a bank
// splits them: lots of at most 20,000 titles, each with its header and trailer (its record
// count), the file's trailer counting the lots and the records.
std::string ArquivoCnab240() {
  constexpr int kTitulosPorLote = 20000;
  const std::string demo = ReadFileBytes(KAPRO_SOURCE_DIR "/database/demo/CB281226.RET");
  const auto registro = [&](int n, int lote) {
    std::string r = demo.substr(static_cast<size_t>(n) * 242, 240);
    if (n != 0 && n != 9) r.replace(3, 4, Zeros(lote, 4));
    return r;
  };
  std::vector<std::string> registros{registro(0, 0)};
  int lote = 0;
  for (int inicio = 0; inicio < kLinhas; inicio += kTitulosPorLote) {
    const int titulos = std::min(kTitulosPorLote, kLinhas - inicio);
    registros.push_back(registro(1, ++lote));
    for (int k = 0; k < titulos; ++k) {
      std::string t = registro(2, lote), u = registro(3, lote);
      t.replace(8, 5, Zeros(2 * k + 1, 5));
      t.replace(105, 25, Zeros(10, 10) + Zeros(kPrimeiroTitulo + inicio + k, 15));
      u.replace(8, 5, Zeros(2 * k + 2, 5));
      registros.push_back(t);
      registros.push_back(u);
    }
    std::string trailer = registro(8, lote);
    trailer.replace(17, 6, Zeros(2 * titulos + 2, 6));
    registros.push_back(trailer);
  }
  std::string trailer = registro(9, 0);
  trailer.replace(17, 12, Zeros(lote, 6) + Zeros(static_cast<long long>(registros.size()) + 1, 6));
  registros.push_back(trailer);
  return teste::Arquivo(registros);
}

// The import; a refusal (its message shown, then the silent abort) ends the bench with the
// importer's message instead of a bare abort.
std::optional<ResultadoImportacao> Importa(benchmark::State& state, teste::BaseRetorno& base,
                                           double retorno, const std::string& nome,
                                           const std::string& arquivo) {
  try {
    return base.Importa(retorno, nome, arquivo);
  } catch (const EAbort&) {
    state.SkipWithError(
        ("import refused: " + (base.Mensagens.empty() ? "(no message)" : base.Mensagens.back()))
            .c_str());
    return std::nullopt;
  }
}

void BM_ImportaEProcessa(benchmark::State& state) {
  teste::BaseRetorno base;
  PreencheTitulos(*base.Conn);
  const std::string arquivo = ArquivoBradesco(true);
  double retorno = 0;
  for (auto _ : state) {
    state.PauseTiming();
    retorno = base.NovoRetorno(40);
    state.ResumeTiming();
    const auto r = Importa(state, base, retorno, "CB301226.RET", arquivo);
    if (!r) return;
    if (r->Linhas != kLinhas) state.SkipWithError("lines missing");
  }
  state.counters["import lines/s"] =
      benchmark::Counter(static_cast<double>(kLinhas) * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate);
  const auto inicio = std::chrono::steady_clock::now();
  const ResultadoProcessamento p = base.Processa(retorno);
  const double segundos =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
  if (p.Postados != kLinhas) {
    state.SkipWithError(("lines not posted: " + base.Mensagens.back()).c_str());
    return;
  }
  state.counters["processing lines/s"] = kLinhas / segundos;
}
BENCHMARK(BM_ImportaEProcessa)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

// The same lines matched by their nosso números alone.
void BM_ImportaPeloNossoNumero(benchmark::State& state) {
  teste::BaseRetorno base;
  PreencheTitulos(*base.Conn);
  const std::string arquivo = ArquivoBradesco(false);
  for (auto _ : state) {
    state.PauseTiming();
    const double retorno = base.NovoRetorno(40);
    state.ResumeTiming();
    const auto r = Importa(state, base, retorno, "CB301226.RET", arquivo);
    if (!r) return;
    state.PauseTiming();
    if (r->Linhas != kLinhas ||
        base.Conta("SELECT COUNT(*) FROM KAPRO_FIN.ARQUIVO_RETORNO WHERE SEQUENCIAL_RETORNO = :R "
                   "AND SEQUENCIAL_TITULO_RECEBER >= :T",
                   {Variant(static_cast<int64_t>(retorno)), Variant(kPrimeiroTitulo)}) != kLinhas)
      state.SkipWithError("lines not matched");
    state.ResumeTiming();
  }
  state.counters["import lines/s"] =
      benchmark::Counter(static_cast<double>(kLinhas) * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ImportaPeloNossoNumero)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

// The CNAB 240 file: every line's row written, then completed by its U segment.
void BM_ImportaCnab240(benchmark::State& state) {
  teste::BaseRetorno base;
  PreencheTitulos(*base.Conn, 756, 10);
  const std::string arquivo = ArquivoCnab240();
  for (auto _ : state) {
    state.PauseTiming();
    const double retorno = base.NovoRetorno(10);
    state.ResumeTiming();
    const auto r = Importa(state, base, retorno, "CB281226.RET", arquivo);
    if (!r) return;
    if (r->Linhas != kLinhas) state.SkipWithError("lines missing");
  }
  state.counters["import lines/s"] =
      benchmark::Counter(static_cast<double>(kLinhas) * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ImportaCnab240)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

// What one sequence value costs: every return row takes its key from KAPRO_FIN.SQ_ARQUIVO_RETORNO.
void BM_Sequencia(benchmark::State& state) {
  teste::BaseRetorno base;
  // Inside a transaction, as the import takes them.
  db::Transaction tx(*base.Conn);
  auto q = base.Conn->Prepare("SELECT KAPRO_FIN.SQ_ARQUIVO_RETORNO.NEXTVAL FROM DUAL");
  for (auto _ : state) {
    q->Execute();
    q->Next();
    benchmark::DoNotOptimize(q->AsInteger(0));
    q->Close();
  }
}
BENCHMARK(BM_Sequencia)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
