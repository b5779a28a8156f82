// Opening the payable title list over 100,000 titles with every situation ticked: the raw list
// statement walked to its end, the same statement with every value read, the list's data set
// alone, its close, and the list form's search (criteria, data set and grid model). Target: the
// search within 1 s.
// Measured (Release, the 15-core machine at a load average of 9.5 to 10, 100 columns, the five
// benchmarks in the same runs): raw statement 786 to 788 ms, with its values read 803 to
// 1,088 ms, the data set 956 to 1,239 ms, its close 89 to 93 ms, the list's search 889 to
// 984 ms: the target is met. Steps so far: the approvals, modalities, pending electronic items
// and paying movements as grouped joins read once instead of correlated subqueries per row
// (raw 2,830 -> 2,090 ms); the quotation routine asked only for titles in another index
// (-> 1,420 ms); the package's open and updated values worked out in the statement (-> 1,120 to
// 1,280 ms, the list 1,590 to 1,770 ms); then the titles read in due-date order through an
// index, so only titles of the same day are sorted; the open and updated values from the
// title's own columns and the payments the list already groups, tested on the rest itself so
// that only a title with something open calls the rounding routine; the user's species read
// once as a list; the dialect's NVL and DECODE replaced by the native COALESCE and CASE where
// they give the same (the list 1,000 to 1,280 ms at a load of 5 to 6). Last, the updated value
// (twice in the list, as VALOR_ATUALIZADO and VALOR_LIQUIDO) of a title without fine and
// interest is its rounded rest, with no second rounding and no days late counted (raw 853 ->
// 600 to 640 ms at the same load). Where the time goes now: the joins (about 330 ms with two
// columns), the columns themselves, and reading the 10 million values into the data set's
// records (some 250 ms, the platform's per-value conversion); the grid model adds nothing
// measurable. The detail form edits the list's own data set, so the list keeps every column,
// and a query reads all its rows when it opens.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QApplication>
#include <cmath>
#include <filesystem>
#include <memory_resource>
#include <vector>

#include "core/format.h"
#include "database/loader.h"
#include "framework/db/helpers.h"
#include "payables/U_Titulo_Pagar.h"

namespace {

using namespace kapro;

constexpr int kTitulos = 100000;

// The demo database with 100,000 more titles of its suppliers: one in ten settled by a
// payment, one in a hundred in euros.
db::Connection& Base() {
  static std::unique_ptr<db::Connection> conn = [] {
    const auto pasta =
        std::filesystem::temp_directory_path() / ("kapro-bench-pagar-" + std::to_string(getpid()));
    std::filesystem::remove_all(pasta);
    std::filesystem::create_directories(pasta);
    const std::string arquivo = (pasta / "pagar.db").string();
    database::CreateOptions opcoes;
    opcoes.DemoPassword = "bench-demo";
    database::CreateDatabase(arquivo, opcoes);
    db::ConnectParams params;
    params.Database = arquivo;
    auto c = database::OpenDatabase(params);
    c->Session().User = "DEMO";
    c->Session().Company = 1;
    db::Transaction tx(*c);
    auto st = c->Prepare(
        "INSERT INTO KAPRO_FIN.TITULO_PAGAR (SEQUENCIAL_TITULO_PAGAR, CODIGO_EMPRESA, "
        "CODIGO_EMPRESA_LOCAL, CODIGO_FORNECEDOR, NUMERO_TITULO, NUMERO_TITULO_BANCO, "
        "CODIGO_ESPECIE, SEQUENCIAL_ESPECIE_TITULO, ORIGEM, DATA_EMISSAO, "
        "DATA_VENCIMENTO_ORIGINAL, DATA_VENCIMENTO, VALOR, VALOR_TITULO, CODIGO_INDICE, MULTA, "
        "MORA_DIARIA, VALOR_JUROS, ABATIMENTO, MODALIDADE_PAGAMENTO, USUARIO_CRIACAO, "
        "SITUACAO_APROVACAO, DATA_BAIXA, VALOR_PAGO) VALUES (:SEQ, 1, 1, :FORNECEDOR, :NUMERO, "
        "'.', 'DUP', 9101, 'D', :EMISSAO, :VENC, :VENC, :VALOR, :VALOR, :INDICE, 0, 0, 0, 0, "
        "'01', 'DEMO', 'N', :BAIXA, :PAGO)");
    auto pagamento = c->Prepare(
        "INSERT INTO KAPRO_FIN.PAGAMENTO_TITULO (SEQUENCIAL_PAGAMENTO_TITULO, "
        "SEQUENCIAL_TITULO_PAGAR, SEQUENCIAL_MOVIMENTO_BANCARIO, DATA_PAGAMENTO, VALOR, "
        "VALOR_LIQUIDO, CODIGO_TIPO_BAIXA) VALUES (:SEQ, :SEQ, 9105, :DATA, :VALOR, :VALOR, "
        "9101)");
    const TDateTime hoje(std::floor(DataServidor(*c).Value));
    for (int i = 0; i < kTitulos; ++i) {
      const bool liquidado = i % 10 == 0;
      const double valor = 100 + (i % 997);
      const Variant seq(static_cast<double>(2000000 + i));
      st->SetParam("SEQ", seq);
      st->SetParam("FORNECEDOR", Variant(static_cast<double>(9001 + i % 3)));
      st->SetParam("NUMERO", Variant(FormatFloat("0", 2000000 + i) + "/1"));
      st->SetParam("EMISSAO", Variant(hoje + (-(i % 90))));
      st->SetParam("VENC", Variant(hoje + (i % 120 - 60)));
      st->SetParam("VALOR", Variant(valor));
      st->SetParam("INDICE", Variant(i % 100 == 7 ? 5600.0 : 1.0));
      st->SetParam("BAIXA", liquidado ? Variant(hoje + (-1)) : Variant::Null());
      st->SetParam("PAGO", Variant(liquidado ? valor : 0.0));
      st->Execute();
      if (!liquidado) continue;
      pagamento->SetParam("SEQ", seq);
      pagamento->SetParam("DATA", Variant(hoje + (-1)));
      pagamento->SetParam("VALOR", Variant(valor));
      pagamento->Execute();
    }
    tx.Commit();
    return c;
  }();
  return *conn;
}

void BM_ConsultaCrua(benchmark::State& state) {
  db::Connection& conn = Base();
  data::Query q(&conn);
  pagar::Filtro f;
  f.Aberto = f.Liquidado = f.Vencido = true;
  pagar::MontaCriterios(conn, q, pagar::kSqlTituloPagar, f);
  for (auto _ : state) {
    auto st = conn.Prepare(q.SQL.Text());
    for (int i = 0; i < q.ParamCount(); ++i)
      st->SetParam(q.GetParams()[i].Name(), q.GetParams()[i].Value());
    st->Execute();
    int64_t linhas = 0;
    while (st->Next()) ++linhas;
    state.counters["titulos"] = static_cast<double>(linhas);
    state.counters["colunas"] = st->ColumnCount();
    st->Close();
  }
}
BENCHMARK(BM_ConsultaCrua)->Unit(benchmark::kMillisecond)->Iterations(3);

// The list's data set alone: the statement read into 100,000 records of 97 fields.
void BM_AbreDados(benchmark::State& state) {
  db::Connection& conn = Base();
  data::Query q(&conn);
  pagar::Filtro f;
  f.Aberto = f.Liquidado = f.Vencido = true;
  for (auto _ : state) {
    q.Close();
    pagar::MontaCriterios(conn, q, pagar::kSqlTituloPagar, f);
    q.Open();
    state.counters["registros"] = q.RecordCount();
  }
}
BENCHMARK(BM_AbreDados)->Unit(benchmark::kMillisecond)->Iterations(3);

// The statement with every value read as the data set reads it, into one reused row.
void BM_LeValores(benchmark::State& state) {
  db::Connection& conn = Base();
  data::Query q(&conn);
  pagar::Filtro f;
  f.Aberto = f.Liquidado = f.Vencido = true;
  pagar::MontaCriterios(conn, q, pagar::kSqlTituloPagar, f);
  std::pmr::vector<Variant> row;
  for (auto _ : state) {
    auto st = conn.Prepare(q.SQL.Text());
    for (int i = 0; i < q.ParamCount(); ++i)
      st->SetParam(q.GetParams()[i].Name(), q.GetParams()[i].Value());
    st->Execute();
    while (st->Next()) {
      row.clear();
      st->ReadValues(row);
    }
    st->Close();
  }
}
BENCHMARK(BM_LeValores)->Unit(benchmark::kMillisecond)->Iterations(3);
// Closing the data set: its 100,000 records given back.
void BM_Fecha(benchmark::State& state) {
  db::Connection& conn = Base();
  data::Query q(&conn);
  pagar::Filtro f;
  f.Aberto = f.Liquidado = f.Vencido = true;
  for (auto _ : state) {
    state.PauseTiming();
    pagar::MontaCriterios(conn, q, pagar::kSqlTituloPagar, f);
    q.Open();
    state.ResumeTiming();
    q.Close();
  }
}
BENCHMARK(BM_Fecha)->Unit(benchmark::kMillisecond)->Iterations(3);
void BM_AbreLista(benchmark::State& state) {
  TF_Titulo_Pagar lista(Base());
  lista.Filtro.Aberto = lista.Filtro.Liquidado = lista.Filtro.Vencido = true;
  for (auto _ : state) {
    lista.AbreTitulos();
    state.counters["linhas_grade"] = lista.DBGrid1->Model()->rowCount();
  }
}
BENCHMARK(BM_AbreLista)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
