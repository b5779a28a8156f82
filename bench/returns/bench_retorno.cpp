// Importing and matching 100,000 return lines against 100,000 titles (a Bradesco CNAB 400
// return, every line's control number carrying its title and account keys), then processing
// them into receipts and bank movements; the same import with the titles found by their nosso
// números alone; and a CNAB 240 return (a T and a U segment a title). Lines per second. Target
// for each import: at least 100,000 lines/s on SQLite. KAPRO_BENCH_LINHAS sets a smaller count.
// The import: the file read once (its digest and its lines), its amounts and dates checked and
// its lines gone through in parts on up to four threads; lines cut a block ahead on a thread,
// matched on another, while the connection's thread only runs statements: rows inserted 64 a
// statement (their keys drawn 64 a statement; a column of one value in every row of the lots so
// far bound once a lot, rounded where it is bound), titles read 256 a statement a few lots ahead.
// Measured (Release, the machine shared, runs alternated with the code before; import lines/s,
// by key / by nosso número / CNAB 240):
//   load 11 to 13: 116,000-123,000 / 102,000-112,000 / 107,000-108,000
//                  (before 98,000-101,000 / 86,000-88,000 / 82,000-85,000);
//   load 14 to 15: 97,000-114,000 / 85,000-104,000 / 85,000-99,000
//                  (before 76,000-84,000 / 70,000-88,000 / 67,000-91,000).
// Instructions a line (callgrind, 20,000 lines), the connection's thread with the import's
// serial parts / every thread: by key 43,700 / 73,100 (62,700 / 90,500 before), by nosso número
// 46,500 / 77,000 (65,900 / 95,200), CNAB 240 49,600 / 86,300 (68,300 / 102,200). Under
// callgrind the file's SHA-256 is 11,500 a line (no SHA instructions); on the machine it is
// about 26 ms for the 100,000 lines.
// Where the wall clock goes (100,000 lines, load 9): reading and digest 40-75 ms, the file's
// check 15-30 ms, its parts 11-20 ms, the lines 490-530 ms (the connection's thread busy
// 440-490 ms of it, the matching thread 380-450, the cutting thread 220-235), the commit
// 190-200 ms (about 85 ms of it SQLite's checkpoint of the log into the file).
// Processing, at a load of 11-14, 20,000 lines: on SQLite 28,000-31,000 lines/s; on the server
// (KAPRO_TEST_ON_SERVER=1 and KAPRO_TEST_PG, scripts/pg-cluster) 8,000-8,100 (6,100-6,500
// before, in runs alternated with it): a lot's row marks and title updates one statement each
// of many rows, the tables' statistics taken again first (plans of the fresh rows by their
// indexes, not by scans of the tables). The server's execution (about 70 us a line, most of it
// the lot's inserts and updates) and the client's work, which do not overlap, set the rate, not
// the round trips (about 0.08 a line).
// Then (loads 3-7, runs alternated with the code before): the lot's four inserts sent by COPY on
// the server (no INSERT's parse, bind and plan of 900 parameters), the lot's row marks one
// UPDATE by the return and a list of its titles' keys, and the return rows' pages half free
// (PCTFREE 50) so that each row's mark stays on its page (no index entries written again):
// 20,000 lines on the server 10,600-11,300 lines/s (8,200-8,600 before), SQLite 30,000-31,200
// (29,000-30,800); 200,000 lines on the server 9,900-10,500 (8,100-8,800), SQLite
// 27,100-29,900 (26,200-29,000). The server's share is now about 0.35-0.37 of SQLite's: its
// backend is busy about 1.3 s of a 20,000-line run's 1.8 s, and the client's 0.4 s does not
// overlap it. Row marks 0.28 -> 0.09 s of execution (pg_stat_statements, 20,000 lines), the
// inserts 0.61 -> 0.54 s plus their parse and bind; left: inserts 0.54, title updates 0.22,
// reads 0.19 s. Sequence values 256 a statement were slower again.
// Then (load 6-19, runs alternated): a lot's row marks and title updates sent without waiting
// after its inserts, read by the next request, while the next lot's lines run (the next lot,
// its titles and the sequence values it draws read before they go): 20,000 lines on the server
// 10,200-10,800 lines/s (9,100-9,900 before), SQLite 23,600-27,900 (23,100-28,400, the same);
// 200,000 lines on the server 9,400-9,600 (8,700-9,400), SQLite 23,500 (23,800). The lot's client
// work while the server writes is only about 4 ms against the server's 11 ms of marks and updates
// (its inserts about 20 ms more): all of a lot's writes sent so, the inserts as multi-row INSERTs
// (the copy cannot wait in a pipeline), were slower (7,300-7,900 against 8,600-8,900); an
// INSERT ... SELECT from unnest arrays costs the server about 25% more a row than the copy.
// Then (load 4-6, runs alternated with the code before): a sequence's values drawn on the
// server by one query of a series (not a union of a branch a value, 64 a query), each
// sequence's reserve for the next lot topped up by one query (a lot's reads 13 instead of 41,
// each with its savepoint), the copy's savepoint released in its own round trip: 20,000 lines
// on the server 12,200-12,800 lines/s (11,100-12,200 before), SQLite 27,200-30,700
// (29,900-31,400; callgrind, 4,000 lines: 1,166.0 against 1,166.4 million instructions, the
// same); 200,000 lines on the server 11,900-12,200 (11,000-11,400), SQLite 27,600-29,700
// (27,400-27,900): the server's share 0.40-0.46.
// The backend is busy through each lot: the four tables fire nothing but their 11 indexes (no
// trigger, foreign key or check), whose inserts are about a quarter of its time; the title
// update is not HOT only because the titles' pages are full (none of its columns is indexed).
// On SQLite a union of 512 branches, a product of unions or a recursive count were slower
// than queries of 64 (a recursive count there 1.3% more instructions a run).
// Then (100,000 lines, load 10, runs alternated): the columns a waiting row differs from the
// row before it in found by the matching thread as it posts the row, instead of the
// connection's thread comparing every row of a lot column by column (most of that loop's time
// was the misses on rows the other thread wrote): 149,000-156,000 / 135,600-138,200 /
// 134,100-149,800 (before 141,700-156,100 / 130,200-134,300 / 131,400-133,900). Callgrind,
// 10,000 lines, the connection's thread: 44,600 / 47,400 / 50,800 instructions a line (45,500
// / 48,300 / 51,500 before). Where the line phase goes now: the connection's thread is busy
// about 90% of it, mostly SQLite's own insert (about 14,000 instructions a row: each row's
// values copied twice, its 57 columns typed and packed, three B-tree inserts) and the titles'
// reads (about 6,000 a title); 8, 16, 128 or 256 rows a statement and an INSERT ... SELECT
// from a VALUES list were measured slower or no faster.
// Then (100,000 lines, load 4.7 to 5.4, runs alternated with the code before): a file of several
// lots has its titles read ahead on a second connection and thread (when the import's connection
// held no writes of its own), and the file's digest is taken on a thread while the file is
// checked and cut: 200,000-214,600 / 158,000-166,800 / 148,300-159,400 (before 153,300-170,000
// / 138,000-145,300 / 135,700-150,900). The connection's thread is now busy about 240-330 ms of
// the line phase; the matching thread (about 275 ms of CPU by key, 400-460 by nosso número and
// CNAB 240) bounds it. By nosso número the first line waits about 65 ms for the bank's titles
// (their numbers' digits and the one query); the commit is about 60 ms, half of it SQLite's
// checkpoint of the log into the file.
// Then (100,000 lines, load 18, runs alternated): a parallel reading's posted row goes to the
// connection's thread whole when no row is compared with it any more, not copied at each post,
// and its columns and differences are found once, when it is final (a CNAB 240 title's T is not
// compared again when its U updates it): 120,600-132,600 / 104,800-116,800 / 106,300-151,000
// (before 107,300-129,800 / 83,800-115,400 / 84,200-99,900). Callgrind, 10,000 lines, the
// matching thread: 15,600 / 16,600 / 20,700 instructions a line (17,000 / 18,600 / 26,600
// before).
// Then (runs alternated with the code before, processing lines/s on the server): the
// lot's copies sent in the server's binary form (no text of a number or a date read by the
// server: the copies' server time 0.53 -> 0.48 s of 20,000 lines, pg_stat_statements), each
// copy's savepoint released in the copy's round trip, sequence values drawn by NEXTVAL over a
// series of rows, and the return's file stored compressed by lz4 (that update
// 50 -> 5 ms): 20,000 lines 12,400-12,800 (11,100-11,900 before; SQLite 26,800-29,600 in the
// same runs, load 2.5); 200,000 lines 11,600-12,700 (10,800-10,900; SQLite 25,900-29,200, load
// 3.9-6.5). The server's share is 0.45-0.46 of SQLite's at 20,000 lines and 0.43-0.49 at
// 200,000 (0.37-0.42 before). The server's backend is still busy about 75% of the processing:
// most of it the copies' index entries (numeric keys compared), the title updates and the row
// marks. Sequence values drawn for a whole lot by one
// statement were no faster on the server and slower on SQLite.
// Then (100,000 lines, load 5.5 to 6.6, runs alternated with the code before): a detail's new
// row built with its columns on the cutting thread, a title found by its key's place in the
// file's keys (the key after the last one asked for first, one open-addressing table of the
// keys) and an index of its lot, a final row's columns to write taken from the row before's
// where it holds the same values, a posted row sent and a written one taken back under one lock,
// the cut blocks reused and freed on the cutting thread: 210,600-224,500 / 163,300-168,100 /
// 182,700-207,900 (before 202,900-210,100 / 157,800-177,700 / 176,800-183,000). Callgrind,
// 10,000 lines, the matching thread's reading: 8,900 / 10,000 / 14,600 instructions a line (a
// CNAB 240 title) (14,800 / 15,800 / 19,100 before); the cutting thread 11,500 / 11,500 / 9,100
// (7,700 / 7,700 / 6,400). The line phase (load 4.5-4.9): 303-321 / 395-462 / 312-332 ms
// (before 331-386 / 458-479 / 297-402). By key the connection's thread (SQLite's insert,
// about 14,000 instructions a row) now bounds it too; by nosso número the first line waits
// about 60 ms for the bank's titles.
// Then (100,000 lines, load 2.8 to 4, six runs alternated): by nosso número the bank's titles
// read on the connection's thread while the matching thread numbers the file's digits, and
// given in parts it looks up while the next is read (the first line waited about 110 ms); the
// file's keys kept in one open-addressing array (20-24 ms at the first line, now 3-12); the
// commit returning before SQLite copies its log into the file, on a thread of the connection's
// own (53-55 ms, now 29-31: writing the rows' pages into the log): 220,000-243,000 /
// 172,000-188,000 / 184,000-193,000 (before 180,000-210,000 / 149,000-156,000 /
// 169,000-184,000). From then on the time runs from the file written (writing its 40 MB was in
// it before): 221,000-238,000 / 179,000-193,000 / 190,000-220,000.
// Then (100,000 lines, load 2.4 to 3.2, six runs alternated): by nosso número the file's digits
// numbered on a thread of their own from the time they are given, and the bank's titles grouped
// by number in one array (no vector a number): the first line waits 52-62 ms (76-85 before: the
// query 38-44, its last part's look-ups 5, the keys into lots 8-11); import 179,000-233,000 /
// 153,000-206,000 / 181,000-236,000 (before 200,000-235,000 / 167,000-197,000 /
// 162,000-226,000): by nosso número about 5% in the runs not all slowed at once.
// Then (processing on the server, load 1.6-4, runs alternated with the code before, SQLite in
// the same runs): the return rows read with the 38 columns the posting uses (not all 57: their
// reading 85 -> 60 ms of 20,000 lines), and a lot's copies sent before the next lot is read, so
// that their rows are made while the server still writes the lot before (the client's 135 ms
// of copy rows no longer leave the server idle): 20,000 lines 12,400-13,200 (11,000-12,900
// before; SQLite 26,100-31,900 and 26,700-27,700); 200,000 lines 11,400-12,600 (11,800, the
// same; SQLite 26,700-31,600 and 24,000-25,600). Share 0.40-0.47 at 20,000, 0.40-0.43 at
// 200,000. Left idle a lot: its rows' reading (1.5 ms), its marks' and updates' making (0.9 ms),
// the titles' eight reads' round trips.
// Then (processing, runs alternated with the code before, SQLite in the same minutes): each return
// row read with its title's columns by one join (not the lot's titles in eight reads of 64 keys),
// and the lot's four copies made before the first is sent and sent in one round trip (the server
// sat idle while the client made the second, third and fourth: about 140 ms of a 20,000-line run,
// now under 30): 20,000 lines, load 3.2-7.1, 13,700-14,300 lines/s (12,300-13,500 before; SQLite
// 27,300-31,600 and 28,000-32,900), load 10-17, 10,000-10,400 (8,900-9,700); 200,000 lines, load
// 4.4-7.8, 11,900-14,500 (10,700-12,600; SQLite 24,800-31,200 and 27,900-29,800). Share 0.45-0.51
// at 20,000 and 0.41-0.52 at 200,000 (0.41-0.44 and 0.36-0.43 before); SQLite's processing
// (callgrind, 4,000 lines) 1,117.7 against 1,121.7 million instructions. By perf (20,000 lines,
// load 23) the server's backend is busy about 80% of the processing, 40% of that in the copies'
// index entries (numeric keys compared); the client about 27%, only 9% beside it.
// Then (processing, runs alternated with the code before, SQLite in the same minutes, load 9-35):
// the sequences' top-ups sent with the lot's read in its round trip (four round trips a lot
// fewer), and the copies' rows made with less work (no date's text, which the binary form does
// not read; a number's digits grouped at once, its fields appended whole): the client's making of
// the copies 192.6 -> 98.0 million instructions of 4,000 lines (callgrind), SQLite's processing
// 1,117.7 -> 1,120.4 million. 20,000 lines, load 9.2-9.8, 9,200-11,100 lines/s (8,200-10,100
// before; SQLite 22,000-24,300 and 21,000-26,100), share 0.38-0.50 (0.32-0.48); the top-ups
// alone at load 13-35 both 8,700-12,200, within the noise. 200,000 lines, load 3.7-9.8,
// 12,600-13,700 (12,000-12,900; SQLite 25,300-28,600 and 23,700-29,700), share 0.48-0.50
// (0.43-0.51).
// Then (100,000 lines, load 4 to 8, runs alternated with the code before): by nosso número the
// bank's titles read before the transaction while the file is checked and cut, two halves of
// their keys on two connections of their own (read from the file's map), taken at the first
// search when no other desk committed in between: the queries end 50-90 ms from the start
// (about when the first line asks; before, they started there and took 38-44 ms), and the first
// line waits 42-54 ms (48-69 before): the file's digits numbered (20-30 ms from the parts
// found), the bank's titles looked up in them (10-15 ms, no longer beside the query) and the
// keys into lots (9-10 ms) are now what it waits for. Import 228,000-246,000 / 173,000-242,000
// / 163,000-226,000 (before 226,000-258,000 / 169,000-225,000 / 188,000-217,000): by nosso
// número within the noise (that bench alone, six runs each: 180,000-213,000, median 206,000,
// against 171,000-207,000, median 199,000). Then a line's nosso número found by its place in
// the file's list (the one after the last found), without its digits and their hash look-up:
// callgrind, 10,000 lines, the matching thread's reading 9,110 instructions a line by nosso
// número (9,550 before the two changes), the search 624 (946); load 6-7, twelve runs of each
// alternated: by nosso número 149,000-209,000, median 173,000 (before 121,000-210,000, median
// 157,000); by key the same within the noise (162,000-229,000 against 166,000-234,000).
// Then (CNAB 240, 100,000 titles, load 7 to 12, runs alternated with the code before): a row
// given its title's data, motives, flags and line only where it holds another value, so a U
// segment over the copy of its T makes and copies no text again: 139,800-217,100 lines/s against
// 118,700-192,300 in the same four pairs (the load moved the runs more than the change did).
// Callgrind, 10,000 titles, the matching thread's reading: 11,600 instructions a CNAB 240 title
// (13,500 before), though that run made 7,400 of its rows new (2,900 before: how many rows the
// connection's thread gave back in time), about 900 a title of the 11,600.
// Then (100,000 lines, load 14 to 20, runs alternated with the code before): the file read in
// parts on four threads into a buffer of its own (a 40 MB buffer's page faults on one core had
// set the read's time), its lines cut once, and what each line carries found while the file is
// checked: the read 48-76 ms before, 25-70 ms after; the lines start 63-196 ms after the
// import's start (101-212 before; earlier in 8 of 9 pairs, by 20-80 ms). Six pairs at load 6.8
// to 8.4: 189,000-227,000, median 208,000 / 171,000-222,000, median 188,000 / 166,000-237,000,
// median 200,000 (before 173,000-221,000, median 204,000 / 140,000-201,000, median 175,000 /
// 154,000-205,000, median 177,000); 223,000 reached in 3 of the 18 runs (none before). The
// lines still take most of the time (the matching thread the bound: the connection's thread
// waits for its rows about 80-100 ms of them), then the commit (30 ms). The lines take about
// 11,000 page faults (the 48 MB read about 12,000), not yet told apart; about 5,000 CNAB 240
// rows are made new while the queue to the connection's thread fills.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <thread>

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

// The titles' log in the database file before the import, as a file in use has them: the
// connection copies its log after the commit on a thread of its own.
void LogCopiado(teste::BaseRetorno& base) {
  if (base.Servidor) return;
  auto* db = static_cast<sqlite3*>(base.Conn->NativeHandle());
  for (int log = 1, copiado = 0; copiado < log;) {
    if (sqlite3_wal_checkpoint_v2(db, "main", SQLITE_CHECKPOINT_PASSIVE, &log, &copiado) !=
        SQLITE_OK)
      copiado = -1;
    if (copiado < log) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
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

// The import of the file the bench wrote before its time runs; a refusal (its message shown,
// then the silent abort) ends the bench with the importer's message instead of a bare abort.
std::optional<ResultadoImportacao> Importa(benchmark::State& state, teste::BaseRetorno& base,
                                           double retorno, const std::string& nome) {
  try {
    return base.ImportaEscrito(retorno, nome);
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
  LogCopiado(base);
  const std::string arquivo = ArquivoBradesco(true);
  double retorno = 0;
  for (auto _ : state) {
    state.PauseTiming();
    retorno = base.NovoRetorno(40);
    base.Escreve("CB301226.RET", arquivo);
    state.ResumeTiming();
    const auto r = Importa(state, base, retorno, "CB301226.RET");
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
  LogCopiado(base);
  const std::string arquivo = ArquivoBradesco(false);
  for (auto _ : state) {
    state.PauseTiming();
    const double retorno = base.NovoRetorno(40);
    base.Escreve("CB301226.RET", arquivo);
    state.ResumeTiming();
    const auto r = Importa(state, base, retorno, "CB301226.RET");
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
  LogCopiado(base);
  const std::string arquivo = ArquivoCnab240();
  for (auto _ : state) {
    state.PauseTiming();
    const double retorno = base.NovoRetorno(10);
    base.Escreve("CB281226.RET", arquivo);
    state.ResumeTiming();
    const auto r = Importa(state, base, retorno, "CB281226.RET");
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
