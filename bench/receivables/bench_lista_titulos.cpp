// Opening the receivable title list over 100,000 titles with every situation ticked: the raw
// list statement walked to its end, the data set alone, and the list form's search (criteria,
// data set, grid model and the totals under the grid). Target: the search within 1 s.
// Measured (Release, the 15-core machine at a load average of 6 to 14, 112 columns since the
// detail's tabs added theirs): raw statement 320 to 600 ms, data set 860 to 980 ms (run first,
// it pays the first faults of its rows' memory), the list's search 650 to 880 ms after it and
// 880 to 1,000 ms when it runs alone. Earlier steps: the invoice link, the boleto and
// inconsistency counts as joins instead of correlated subqueries (raw 520 -> 390 ms); the
// permitted-company test no longer drives the title index, so the titles are read in one scan
// instead of an index search plus a row lookup each (-> 330 ms); the totals read the records
// without moving the cursor (list 1,250 -> 1,040 ms); the grid's columns have fixed widths, so
// a reset no longer measures the text of a thousand rows per column (list 1,400 -> 700 to
// 800 ms). Where the time goes now: the statement's Oracle functions (NVL, SUBSTR, DECODE) row
// by row, and the data set's copy of 100,000 rows of 112 columns (about 450 MB of values,
// more than the 256 MiB of row blocks the data layer keeps between openings). Listing the
// title's columns instead of all of them (T.*) would save about 150 ms, but the detail's tabs
// and the boleto forms read the title's columns through this data set, so it stays T.*.
// The currency columns (one title in a hundred in euros; the configuration joined only to
// titles in another index, so national titles never call the quotation routines): raw
// statement 425 -> 420 to 560 ms, data set 950 -> 890 to 1,080 ms, the list's search
// 700 -> 810 to 870 ms, at a load average of 11 to 13.
// The cancelled and settled values and the return invoice (three joins of sums over the
// settlement and return tables; each settled title with its receipt, one in a hundred written
// off by a cancellation), with the numeric NVLs of the statement as COALESCE (SQLite's own,
// not a function call of ours per value), against the statement before them on the same
// machine at a load average of 5 to 8: raw 432 to 481 -> 475 to 508 ms, data set 890 to 960 ->
// 986 to 1,078 ms, the list's search 821 to 892 -> 882 to 980 ms.
#include <benchmark/benchmark.h>

#include <QApplication>

#include "core/format.h"
#include "receivables/titles/U_Titulo_Receber_Novo.h"
#include "tests/receivables/base_receber.h"

namespace {

using namespace kapro;

constexpr int kTitulos = 100000;
const TDateTime kHoje = EncodeDate(2025, 3, 10);

teste::BaseReceber& Base() {
  static teste::BaseReceber* base = [] {
    auto* b = new teste::BaseReceber(kHoje);
    db::Connection& conn = *b->Conn;
    conn.ExecSQL("UPDATE KAPRO_RH.FUNCIONARIO SET VISUALIZAR_TITULO_RECEBER = 1");
    // Reais are the national currency; one title in a hundred is in euros, quoted daily.
    conn.ExecSQL(
        "INSERT INTO KAPRO.CONFIG_KAPRO (MOEDA_NACIONAL, MOEDA_ESTRANGEIRA1) VALUES (1, 2)");
    conn.ExecSQL(
        "INSERT INTO KAPRO_FIN.INDICE (CODIGO_INDICE, DESCRICAO, CIFRA) VALUES (3, 'Euro', '€')");
    for (int d = 0; d < 120; ++d)
      conn.ExecSQL(
          "INSERT INTO KAPRO_FIN.COTACAO_INDICE (CODIGO_INDICE, DATA, VALOR) VALUES (3, :D, :V)",
          {Variant(kHoje + (-d)), Variant(5.9 + d / 1000.0)});
    db::Transaction tx(conn);
    auto st = conn.Prepare(
        "INSERT INTO KAPRO_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, CODIGO_EMPRESA, "
        "CODIGO_EMPRESA_LOCAL, CODIGO_CLIENTE, NUMERO_TITULO, CODIGO_ESPECIE, "
        "ID_ESPECIE_COBRANCA, CODIGO_BANCO, SEQUENCIAL_CONTA_CORRENTE, DATA_EMISSAO, "
        "DATA_VENCIMENTO_ORIGINAL, DATA_VENCIMENTO, VALOR, VALOR_RECEBIDO, DATA_BAIXA, "
        "CODIGO_EMPENHO, ORIGEM, MANUAL, CODIGO_REPRESENTANTE, CODIGO_INDICE, USUARIO_CRIACAO) "
        "VALUES (:SEQ, 1, 1, :CLIENTE, :NUMERO, 'DM', 5000, 756, 10, :EMISSAO, :VENC, :VENC, "
        ":VALOR, :RECEBIDO, :BAIXA, 5001, 'D', 1, 5000, :INDICE, 'DEMO')");
    // Every settled title has its receipt; one in a hundred was written off by a cancellation.
    conn.ExecSQL(
        "INSERT INTO KAPRO_FIN.TIPO_BAIXA (CODIGO_TIPO_BAIXA, DESCRICAO, TIPO) "
        "SELECT 1, 'Banco', 'B' FROM DUAL UNION ALL SELECT 2, 'Cancelamento', 'N' FROM DUAL");
    auto recebimento = conn.Prepare(
        "INSERT INTO KAPRO_FIN.RECEBIMENTO_TITULO (ID_RECEBIMENTO_TITULO, "
        "SEQUENCIAL_TITULO_RECEBER, CODIGO_TIPO_BAIXA, DATA, VALOR_BRUTO, VALOR_LIQUIDO) "
        "VALUES (:SEQ, :SEQ, 1, :DATA, :VALOR, :VALOR)");
    auto cancelamento = conn.Prepare(
        "INSERT INTO KAPRO_FIN.RECEBIMENTO_FATURA (SEQUENCIAL_RECEBIMENTO_FATURA, "
        "SEQUENCIAL_TITULO_RECEBER, CODIGO_TIPO_BAIXA, DATA, VALOR_BRUTO, VALOR_LIQUIDO) "
        "VALUES (:SEQ, :SEQ, 2, :DATA, :VALOR, :VALOR)");
    for (int i = 0; i < kTitulos; ++i) {
      const bool liquidado = i % 10 == 0;
      const double valor = 100 + (i % 997);
      st->SetParam("SEQ", Variant(static_cast<double>(1000000 + i)));
      st->SetParam("CLIENTE", Variant(static_cast<double>(5001 + i % 4)));
      st->SetParam("NUMERO", Variant(FormatFloat("0", 1000000 + i) + "/1"));
      st->SetParam("EMISSAO", Variant(kHoje + (-(i % 90))));
      st->SetParam("VENC", Variant(kHoje + (i % 120 - 60)));
      st->SetParam("VALOR", Variant(valor));
      st->SetParam("RECEBIDO", liquidado ? Variant(valor) : Variant(0.0));
      st->SetParam("BAIXA", liquidado ? Variant(kHoje + (-1)) : Variant::Null());
      st->SetParam("INDICE", Variant(i % 100 == 7 ? 3.0 : 1.0));
      st->Execute();
      if (!liquidado) continue;
      db::Statement& baixa = i % 100 == 0 ? *cancelamento : *recebimento;
      baixa.SetParam("SEQ", Variant(static_cast<double>(1000000 + i)));
      baixa.SetParam("DATA", Variant(kHoje + (-1)));
      baixa.SetParam("VALOR", Variant(valor));
      baixa.Execute();
    }
    tx.Commit();
    return b;
  }();
  return *base;
}

void BM_ConsultaCrua(benchmark::State& state) {
  db::Connection& conn = *Base().Conn;
  data::Query q(&conn);
  FiltroTitulos f;
  f.Aberto = f.Liquidado = f.Vencido = true;
  MontaCriterios(conn, q, kSqlTituloReceber, f);
  for (auto _ : state) {
    auto st = conn.Prepare(q.SQL.Text());
    st->Execute();
    int64_t linhas = 0;
    while (st->Next()) ++linhas;
    st->Close();
    state.counters["titulos"] = static_cast<double>(linhas);
    state.counters["colunas"] = st->ColumnCount();
  }
}
BENCHMARK(BM_ConsultaCrua)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ConjuntoDados(benchmark::State& state) {
  db::Connection& conn = *Base().Conn;
  data::Query q(&conn);
  FiltroTitulos f;
  f.Aberto = f.Liquidado = f.Vencido = true;
  for (auto _ : state) {
    q.Close();
    MontaCriterios(conn, q, kSqlTituloReceber, f);
    q.Open();
    q.Last();
    state.counters["titulos"] = q.RecordCount();
  }
}
BENCHMARK(BM_ConjuntoDados)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_AbreLista(benchmark::State& state) {
  TF_Titulo_Receber_Novo lista(*Base().Conn);
  lista.Filtro.Aberto = lista.Filtro.Liquidado = lista.Filtro.Vencido = true;
  for (auto _ : state) {
    lista.AbreTitulos();
    state.counters["linhas_grade"] = lista.grd_TituloReceber->Model()->rowCount();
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
