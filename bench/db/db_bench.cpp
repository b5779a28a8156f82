// The connection layer next to the raw SQLite C API doing the same work in the same run:
// reading 1,000,000 rows with typed access, and 100,000 parameterised inserts in one
// transaction.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <filesystem>
#include <string>

#include "bench/pasta_bench.h"
#include "platform/db/connection.h"

namespace {

using namespace kapro;

// Used both to fill LEITURA and to work out the rows per second, so the reported rate stays right
// when the count is changed here.
constexpr int kReadRows = 1000000;
constexpr int kInsertRows = 100000;

// The database, in the run's own folder removed at its end.
const std::string& DatabasePath() {
  // The lambda runs on the first call only; later calls return the stored path. The benchmarks ask
  // for the path before their timed loops, so filling the table is never timed.
  static const std::string path = [] {
    // Static, so that the folder outlives the lambda: a plain local would remove it, database
    // included, on return, before a benchmark could open the file.
    static const bench::PastaBench pasta("db-bench");
    const std::string p = (pasta.Caminho() / "db_bench.db").string();
    db::ConnectParams params;
    params.Database = p;
    params.Create = true;
    auto conn = db::Connection::Open(params);
    conn->ExecSQL(
        "CREATE TABLE KAPRO_FIN.LEITURA (ID NUMBER(10) PRIMARY KEY, NOME VARCHAR2(40), VALOR "
        "NUMBER(15,2), "
        "DATA DATE)");
    conn->ExecSQL(
        "CREATE TABLE KAPRO_FIN.GRAVACAO (ID NUMBER(10), NOME VARCHAR2(40), VALOR NUMBER(15,2), "
        "DATA DATE)");
    // One transaction holds all the inserts, which spares a commit for each row.
    db::Transaction tx(*conn);
    auto st = conn->Prepare("INSERT INTO KAPRO_FIN.LEITURA VALUES (:id, :nome, :valor, :data)");
    for (int i = 0; i < kReadRows; ++i) {
      // Positions count from 0 here, while sqlite3_bind counts from 1. Row 1234 gets the name
      // CLIENTE 1234, the value 12.34 and the date 45234, as the dates repeat every 1000 rows.
      st->SetParam(0, i);
      st->SetParam(1, "CLIENTE " + std::to_string(i));
      st->SetParam(2, i * 0.01);
      st->SetParam(3, TDateTime(45000 + i % 1000));
      st->Execute();
    }
    tx.Commit();
    return p;
  }();
  return path;
}

// The caller owns the handle and closes it with sqlite3_close. The open flags do not create a
// file; calling DatabasePath first ensures that the database exists.
sqlite3* OpenRaw() {
  sqlite3* db = nullptr;
  sqlite3_open_v2(DatabasePath().c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
  return db;
}

void BM_ReadRawApi(benchmark::State& state) {
  sqlite3* db = OpenRaw();
  for (auto _ : state) {
    sqlite3_stmt* stmt = nullptr;
    // The raw side uses the name under which SQLite holds the table: KAPRO_FIN.LEITURA in the
    // connection layer is KAPRO_FIN__LEITURA here. Preparing inside the loop puts the statement's
    // compilation in each pass.
    sqlite3_prepare_v2(db, "SELECT ID, NOME, VALOR, DATA FROM KAPRO_FIN__LEITURA", -1, &stmt,
                       nullptr);
    double sum = 0;
    size_t chars = 0;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
      sum += static_cast<double>(sqlite3_column_int64(stmt, 0));
      // SQLite's text pointer is valid only until the next step, so the text is copied into a
      // string; taking its length alone would leave that cost out of the comparison.
      chars += std::string(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1)),
                           static_cast<size_t>(sqlite3_column_bytes(stmt, 1)))
                   .size();
      sum += sqlite3_column_double(stmt, 2) + sqlite3_column_double(stmt, 3);
    }
    sqlite3_finalize(stmt);
    // The sum and the character count depend on all four columns, so the reads feeding them cannot
    // be discarded as unused.
    benchmark::DoNotOptimize(sum);
    benchmark::DoNotOptimize(chars);
  }
  sqlite3_close(db);
  state.SetItemsProcessed(state.iterations() * kReadRows);
}

void BM_ReadConnection(benchmark::State& state) {
  db::ConnectParams params;
  params.Database = DatabasePath();
  auto conn = db::Connection::Open(params);
  for (auto _ : state) {
    auto st = conn->Prepare("SELECT ID, NOME, VALOR, DATA FROM KAPRO_FIN.LEITURA");
    st->Execute();
    double sum = 0;
    size_t chars = 0;
    // Next comes before the first read too, as it moves onto each row in turn and ends the loop
    // when none is left.
    while (st->Next()) {
      sum += static_cast<double>(st->AsInteger(0));
      chars += st->AsString(1).size();
      sum += st->AsFloat(2) + st->AsDateTime(3).Value;
    }
    benchmark::DoNotOptimize(sum);
    benchmark::DoNotOptimize(chars);
  }
  state.SetItemsProcessed(state.iterations() * kReadRows);
}

void BM_InsertRawApi(benchmark::State& state) {
  sqlite3* db = OpenRaw();
  for (auto _ : state) {
    // Empties what the previous pass committed, so each pass inserts into an empty table. It runs
    // before BEGIN, in a transaction of its own, and its time counts, as in BM_InsertConnection.
    sqlite3_exec(db, "DELETE FROM KAPRO_FIN__GRAVACAO", nullptr, nullptr, nullptr);
    // IMMEDIATE takes the write lock here instead of at the first insert.
    sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO KAPRO_FIN__GRAVACAO VALUES (?1, ?2, ?3, ?4)", -1, &stmt,
                       nullptr);
    for (int i = 0; i < kInsertRows; ++i) {
      const std::string nome = "CLIENTE " + std::to_string(i);
      sqlite3_bind_int64(stmt, 1, i);
      sqlite3_bind_text(stmt, 2, nome.c_str(), static_cast<int>(nome.size()), SQLITE_TRANSIENT);
      sqlite3_bind_double(stmt, 3, i * 0.01);
      sqlite3_bind_double(stmt, 4, 45000 + i % 1000);
      sqlite3_step(stmt);
      // A stepped statement must be reset before its parameters can be bound again. Reset keeps
      // the old bindings, but the next row overwrites all four.
      sqlite3_reset(stmt);
    }
    sqlite3_finalize(stmt);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  }
  sqlite3_close(db);
  state.SetItemsProcessed(state.iterations() * kInsertRows);
}

void BM_InsertConnection(benchmark::State& state) {
  db::ConnectParams params;
  params.Database = DatabasePath();
  auto conn = db::Connection::Open(params);
  for (auto _ : state) {
    conn->ExecSQL("DELETE FROM KAPRO_FIN.GRAVACAO");
    // Opened after the DELETE, in the same order as the raw side, and committed within the pass,
    // so the commit is timed on both sides.
    db::Transaction tx(*conn);
    for (int i = 0; i < kInsertRows; ++i) {
      // As a data set applies its rows: the statement comes from the cache each time.
      auto st = conn->Prepare("INSERT INTO KAPRO_FIN.GRAVACAO VALUES (:id, :nome, :valor, :data)");
      st->SetParam("id", i);
      st->SetParam("nome", "CLIENTE " + std::to_string(i));
      st->SetParam("valor", i * 0.01);
      st->SetParam("data", TDateTime(45000 + i % 1000));
      st->Execute();
    }
    tx.Commit();
  }
  state.SetItemsProcessed(state.iterations() * kInsertRows);
}

// The pass count is fixed at 3, so the library does not search for one by itself; a single pass
// already covers 1,000,000 rows read or 100,000 inserted.
BENCHMARK(BM_ReadRawApi)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ReadConnection)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_InsertRawApi)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_InsertConnection)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
