// Opening the payable title list over 100,000 titles with every situation ticked: the raw list
// statement walked to its end, and the list form's search (criteria, data set and grid model).
// Target: the search within 1 s.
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
