// The data-set layer next to the raw SQLite C API doing the same work on the same database in
// the same run: reading a 1,000,000-row query with typed access to every column (a forward-only
// query and the default one that keeps every row), and inserting 100,000 rows with parameters
// in one transaction. Both sides run the same SQL, read the same columns with the same types
// and use one transaction per pass. Each benchmark runs one untimed pass first, so the timed
// passes measure the steady state (memory already obtained from the system, statement cached).
// Target: the data-set layer within 2x of the raw API in every pair. Also measured: the same
// inserts with the statement's text written again, line by line, before each execution, as the
// forms do: the text is to be tokenised once per query, not once per line and execution.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bench/pasta_bench.h"
#include "platform/data/query.h"
#include "platform/db/connection.h"

namespace {

constexpr int kReadRows = 1'000'000;
constexpr int kInsertRows = 100'000;

std::unique_ptr<kapro::db::Connection> conn;

sqlite3* Raw() {
  return static_cast<sqlite3*>(conn->NativeHandle());
}

void Check(int rc) {
  if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW)
    throw std::runtime_error(sqlite3_errmsg(Raw()));
}

// `rows` rows into the SQLite table `table` through the raw API, in the open transaction.
void InsertRowsRaw(const char* table, int rows) {
  sqlite3_stmt* insert = nullptr;
  Check(sqlite3_prepare_v2(
      Raw(), (std::string("INSERT INTO ") + table + " VALUES (?1, ?2, ?3, ?4)").c_str(), -1,
      &insert, nullptr));
  for (int i = 0; i < rows; ++i) {
    std::string nome = "CLIENTE " + std::to_string(i);
    sqlite3_bind_int64(insert, 1, i);
    sqlite3_bind_text(insert, 2, nome.c_str(), static_cast<int>(nome.size()), SQLITE_TRANSIENT);
    sqlite3_bind_double(insert, 3, i * 0.25);
    sqlite3_bind_double(insert, 4, 45000 + i % 1000);
    Check(sqlite3_step(insert));
    sqlite3_reset(insert);
  }
  sqlite3_finalize(insert);
}

void CreateDatabase(const std::string& path) {
  std::remove(path.c_str());
  kapro::db::ConnectParams params;
  params.Database = path;
  params.Create = true;
  conn = kapro::db::Connection::Open(params);
  for (const char* table : {"KAPRO.BENCH_LEITURA", "KAPRO.BENCH_INSERCAO"})
    conn->ExecSQL(std::string("CREATE TABLE ") + table +
                  " (ID NUMBER(10), NOME VARCHAR2(40), VALOR NUMBER(15,2), DATA DATE)");
  conn->StartTransaction();
  InsertRowsRaw("KAPRO__BENCH_LEITURA", kReadRows);
  conn->Commit();
}

struct Totals {
  int64_t ids = 0;
  double valores = 0;
  size_t letras = 0;
  double datas = 0;
};

Totals ReadWithDataSet(bool forward_only) {
  Totals t;
  kapro::data::Query q(conn.get());
  q.UniDirectional = forward_only;
  q.SQL.Add("SELECT ID, NOME, VALOR, DATA FROM KAPRO.BENCH_LEITURA");
  q.Open();
  kapro::data::Field& id = q.FieldByName("ID");
  kapro::data::Field& nome = q.FieldByName("NOME");
  kapro::data::Field& valor = q.FieldByName("VALOR");
  kapro::data::Field& data = q.FieldByName("DATA");
  for (; !q.Eof(); q.Next()) {
    t.ids += id.AsInteger();
    t.letras += nome.AsString().size();
    t.valores += valor.AsFloat();
    t.datas += data.AsDateTime().Value;
  }
  return t;
}

Totals ReadWithRawApi() {
  Totals t;
  sqlite3_stmt* select = nullptr;
  Check(sqlite3_prepare_v2(Raw(), "SELECT ID, NOME, VALOR, DATA FROM KAPRO__BENCH_LEITURA", -1,
                           &select, nullptr));
  while (sqlite3_step(select) == SQLITE_ROW) {
    t.ids += sqlite3_column_int64(select, 0);
    std::string nome(reinterpret_cast<const char*>(sqlite3_column_text(select, 1)),
                     sqlite3_column_bytes(select, 1));
    t.letras += nome.size();
    t.valores += sqlite3_column_double(select, 2);
    t.datas += sqlite3_column_double(select, 3);
  }
  sqlite3_finalize(select);
  return t;
}

void InsertWithDataSet() {
  conn->StartTransaction();
  kapro::data::Query q(conn.get());
  q.SQL.Add("INSERT INTO KAPRO.BENCH_INSERCAO VALUES (:ID, :NOME, :VALOR, :DATA)");
  for (int i = 0; i < kInsertRows; ++i) {
    q.ParamByName("ID").SetAsInteger(i);
    q.ParamByName("NOME").SetAsString("CLIENTE " + std::to_string(i));
    q.ParamByName("VALOR").SetAsFloat(i * 0.25);
    q.ParamByName("DATA").SetAsDateTime(kapro::TDateTime(45000 + i % 1000));
    q.ExecSQL();
  }
  conn->Rollback();
}

// The statement's lines set again before each row, as a form's routine does for each item.
void InsertWithSqlEachRow() {
  conn->StartTransaction();
  kapro::data::Query q(conn.get());
  for (int i = 0; i < kInsertRows; ++i) {
    q.SQL.Clear();
    q.SQL.Add("INSERT INTO KAPRO.BENCH_INSERCAO");
    q.SQL.Add("  (ID, NOME, VALOR, DATA)");
    q.SQL.Add("VALUES");
    q.SQL.Add("  (:ID, :NOME, :VALOR, :DATA)");
    q.ParamByName("ID").SetAsInteger(i);
    q.ParamByName("NOME").SetAsString("CLIENTE " + std::to_string(i));
    q.ParamByName("VALOR").SetAsFloat(i * 0.25);
    q.ParamByName("DATA").SetAsDateTime(kapro::TDateTime(45000 + i % 1000));
    q.ExecSQL();
  }
  conn->Rollback();
}

void InsertWithRawApi() {
  Check(sqlite3_exec(Raw(), "BEGIN", nullptr, nullptr, nullptr));
  InsertRowsRaw("KAPRO__BENCH_INSERCAO", kInsertRows);
  Check(sqlite3_exec(Raw(), "ROLLBACK", nullptr, nullptr, nullptr));
}

// One untimed pass, then the timed ones.
template <typename Pass>
void Measure(benchmark::State& state, int rows, Pass pass) {
  benchmark::DoNotOptimize(pass());
  for (auto _ : state) benchmark::DoNotOptimize(pass());
  state.SetItemsProcessed(state.iterations() * rows);
}

void ReadDataSet(benchmark::State& state) {
  Measure(state, kReadRows, [&] { return ReadWithDataSet(state.range(0) != 0); });
}

void ReadRaw(benchmark::State& state) {
  Measure(state, kReadRows, [] { return ReadWithRawApi(); });
}

void InsertDataSet(benchmark::State& state) {
  Measure(state, kInsertRows, [] {
    InsertWithDataSet();
    return 0;
  });
}

void InsertDataSetSqlEachRow(benchmark::State& state) {
  Measure(state, kInsertRows, [] {
    InsertWithSqlEachRow();
    return 0;
  });
}

void InsertRaw(benchmark::State& state) {
  Measure(state, kInsertRows, [] {
    InsertWithRawApi();
    return 0;
  });
}

// Five repetitions of each, run in random order so that a change of the machine's load falls
// on both sides of a pair alike; compare the medians.
BENCHMARK(ReadRaw)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(5);
// Argument 1: a forward-only query; 0: the default query that keeps every row for scrolling.
BENCHMARK(ReadDataSet)
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->Repetitions(5);
BENCHMARK(InsertRaw)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(5);
BENCHMARK(InsertDataSet)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(5);
BENCHMARK(InsertDataSetSqlEachRow)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(5);

}  // namespace

int main(int argc, char** argv) {
  const kapro::bench::PastaBench pasta("data-bench");
  const std::string path = (pasta.Caminho() / "data_bench.db").string();
  CreateDatabase(path);
  std::vector<char*> args(argv, argv + argc);
  char interleave[] = "--benchmark_enable_random_interleaving=true";
  args.insert(args.begin() + 1, interleave);  // flags given on the command line still win
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  conn.reset();
  return 0;
}
