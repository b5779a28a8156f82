// Opening the payable title list over 100,000 titles with every situation ticked: the raw list
// statement walked to its end, and the list form's search (criteria, data set and grid model).
// Target: the search within 1 s.
// Measured (Release, the 15-core machine at a load average of 8 to 15, 97 columns, the two
// benchmarks in the same run): raw statement 1,120 to 1,280 ms of processor time, the list's
// search 1,590 to 1,770 ms: the target is not met. Steps so far: the approvals, modalities,
// pending electronic items and paying movements as grouped joins read once instead of
// correlated subqueries per row (raw 2,830 -> 2,090 ms); the quotation routine asked only for
// titles in another index (-> 1,420 ms); the package's open and updated values worked out in
// the statement for all open titles at once instead of two package calls per open title (raw
// 1,615 -> 1,130 to 1,280 ms, the list 1,905 -> 1,590 to 1,770 ms in the same runs). Where the
// time goes now: the 97 columns evaluated and sorted (the statement with two columns and the
// same joins takes 330 to 450 ms) and the data set's copy of 100,000 rows of 97 columns (the
// list's 450 ms over the raw statement); the detail form edits the list's own data set, so
// the list keeps every column, and a query reads all its rows when it opens.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QApplication>
#include <cmath>
#include <filesystem>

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
