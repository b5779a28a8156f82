// Billing 1,000 load lists of 20 items each (two orders of ten items, a 30/60/90 payment
// condition, so six titles per load list) on the embedded database, each as the billing desk
// bills it: one transaction with the invoices, items, taxes, titles and NF-e rows, the titles
// renumbered, the automatic MDF-e. Target: at least 200 load lists a second.
// KAPRO_TEST_ON_SERVER=1 and KAPRO_TEST_PG (scripts/pg-cluster) bill on the server (target at
// least 150 a second, at most 6 round trips and 60 statements a load list). The bench prints the
// statements and the round trips a load list, from the connection's counts (on the embedded
// database each statement is a round trip).
// Measured in one run at a load average of 10-12: on the server 102 load lists a second, 12
// round trips a load list (independent reads sent together, the titles renumbered by one write),
// and 376 a second on the disk (54 statements); before, at a load of 11-14: 93 a second with 19
// round trips, and 289 a second (60 statements). The server's execution of the statements
// (about 7 ms a load list when last counted), not the round trips, sets the rate. With half of
// the products in a fiscal class, at a load of 13-22: 147 a second in 10 round trips (the items'
// PIS/COFINS read in one statement sent with the items); 122 a second in 20 when each item of a
// class was read alone. At a load of 25-37: 181-204 a second on the server, 58 statements in 9
// round trips (the invoices' tax lines written from their items by the server, with nothing read
// back, the route's start read with the manifests' states, the NF-e rows' reads sent with the
// titles'; 18 round trips before), and 242 a second on the disk. At a load of 2-10: 125-134 a
// second on the server in 6 round trips and 60 statements (the items' taxes computed from what
// their ICMS treatment wrote, the master's load lists read with the billing's first batch, the
// NF-e items read with the titles and the new rows' keys made from their values), against
// 110-118 in 9 round trips and 64 statements at a load of 7-12; 483 a second in memory. At a
// load of 3-7, alternated on fresh clusters: 130-158 a second on the server in 6 round trips and
// 39 statements (the invoices' tax lines written from the items' computed taxes in one statement,
// their totals in one UPDATE, the MDF-e's issuer, totals and vehicles in one UPDATE and its
// documents in one INSERT, the companies' state and CNPJ read with the invoices), against
// 117-149 in 58 statements; the server's process 6.2-6.5 s of CPU for the 1,000 load lists
// against 7.1-7.2 s, the bench's 1.3 s against 1.4-1.5 s. Then the NF-e and MDF-e keys
// written with their rows: 37 statements in 6 round trips. At a load of 8-24, alternated on
// fresh clusters: 98-131 a second in 33 statements (the rows after a full multi-row statement in
// one statement of their count, the just-billed invoices' NF-e items read without the typed
// ones), against 91-140 in 37, no change beyond the spread; run at once, each on its own
// cluster, the two gave the same rate and the same server CPU within 3 %. Per statement the
// plans and the buffers read were the same from run to run, and every statement's time rose
// with the machine's load, which set the spread of the rate.
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "bench/pasta_bench.h"
#include "billing/faturamento_romaneio.h"
#include "database/loader.h"
#include "tests/platform/db/db_fixture.h"

int main() {
  using namespace kapro;
  // The timed load lists follow as many billed before them into the empty tables, after which
  // the statistics are refreshed, as a database in use has them: on the server a session keeps
  // the plans it made while the invoice tables were small, which read them whole (from empty
  // tables: 12 load lists a second, 28 under load, as the automatic analysis came sooner or
  // later).
  constexpr int kHistorico = 1000, kRomaneios = 1000, kPedidos = 2, kItens = 10;
  const bench::PastaBench pasta("bench-faturamento");
  std::unique_ptr<db::testing::TestDatabase> servidor;
  const std::string arquivo =
      db::testing::LoaderTarget((pasta.Caminho() / "bench.db").string(), servidor);
  database::CreateOptions criar;
  database::CreateDatabase(arquivo, criar);
  db::ConnectParams params;
  params.Database = arquivo;
  auto conn = database::OpenDatabase(params);
  conn->ExecSQL(
      "INSERT INTO KAPRO_VEN.PARAMETROS (CODIGO_EMPRESA, SERIE, "
      "IDENTIFICACAO_AMBIENTE_NFE) VALUES (91, '1', 1)");
  conn->ExecSQL(
      "INSERT INTO KAPRO_VEN.CONDICAO_PAGAMENTO (CODIGO_CONDICAO_PAGAMENTO, DESCRICAO) "
      "VALUES (1, '30/60/90')");
  for (int p = 1; p <= 3; ++p)
    conn->ExecSQL(
        "INSERT INTO KAPRO_VEN.PARCELA_CONDICAO (CODIGO_CONDICAO_PAGAMENTO, PARCELA, "
        "DIAS, PERCENTUAL) VALUES (1, :P, :D, 33.3333)",
        {Variant(p), Variant(30 * p)});
  // Half of the products have a fiscal class with PIS/COFINS of its own, as products do on a
  // site.
  conn->ExecSQL(
      "INSERT INTO KAPRO_FIS.CLASSIFICACAO_FISCAL (ID_CLASSIFICACAO_FISCAL, CODIGO_NCM, "
      "CODIGO_SITUACAO_PIS_COFINS, ALIQUOTA_PIS, ALIQUOTA_COFINS) VALUES (1, '02013000', '01', "
      "1.65, 7.6)");
  for (int p = 1; p <= kItens; ++p)
    conn->ExecSQL(
        "INSERT INTO KAPRO_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, NOME, "
        "ID_CLASSIFICACAO_FISCAL) VALUES (:P, :P, 'PRODUTO ' || :P, :C)",
        {Variant(p), p % 2 ? Variant(1) : Variant::Null()});
  {
    db::Transaction tx(*conn);
    auto romaneio = conn->Prepare(
        "INSERT INTO KAPRO_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO, NUMERO_ROMANEIO, CODIGO_EMPRESA, "
        "DATA, PLACA_VEICULO, UF_PLACA, NUMERO_LACRE) VALUES (:R, :R, 91, TRUNC(SYSDATE), "
        "'ABC1D23', 'SP', 'L1')");
    auto pedido = conn->Prepare(
        "INSERT INTO KAPRO_VEN.PEDIDO (SEQUENCIAL_PEDIDO, NUMERO_PEDIDO, CODIGO_EMPRESA, "
        "CODIGO_CLIENTE, CODIGO_CONDICAO_PAGAMENTO, DATA_EMISSAO, SITUACAO, SEQUENCIAL_ROMANEIO) "
        "VALUES (:P, :P, 91, 1, 1, TRUNC(SYSDATE), 'A', :R)");
    auto item = conn->Prepare(
        "INSERT INTO KAPRO_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM, SEQUENCIAL_PEDIDO, CODIGO_PRODUTO, "
        "QUANTIDADE, QUANTIDADE_FATURAR, TIPO_UNIDADE, VALOR_UNITARIO, QUANTIDADE_PESO) "
        "VALUES (:I, :P, :PR, :Q, :Q, 'P', :V, :PE)");
    for (int r = 1; r <= kHistorico + kRomaneios; ++r) {
      romaneio->SetParam("R", Variant(r));
      romaneio->Execute();
      for (int p = 0; p < kPedidos; ++p) {
        const long long codigo = r * 10LL + p;
        pedido->SetParam("P", Variant(codigo));
        pedido->SetParam("R", Variant(r));
        pedido->Execute();
        for (int i = 0; i < kItens; ++i) {
          item->SetParam("I", Variant(codigo * 100 + i));
          item->SetParam("P", Variant(codigo));
          item->SetParam("PR", Variant(1 + i));
          item->SetParam("Q", Variant(1.0 + i));
          item->SetParam("V", Variant(10.5 + i));
          item->SetParam("PE", Variant(12.25 + i));
          item->Execute();
        }
      }
    }
    tx.Commit();
  }
  database::RefreshStatistics(*conn);
  billing::OpcoesFaturamento opcoes;
  opcoes.RamoAtividade = "FRIG";
  opcoes.DataFaturamento = TDateTime(std::floor(conn->SysDate().Value));
  opcoes.MdfeAutomatico = true;
  double atual = 0;
  opcoes.DepoisDoFaturamento = [&] { billing::AtualizaNumeroTitulos(*conn, atual, false); };
  const auto fatura = [&](int primeiro, int ultimo) {
    const auto inicio = std::chrono::steady_clock::now();
    for (int r = primeiro; r <= ultimo; ++r) {
      atual = r;
      billing::FaturaRomaneio(*conn, r, opcoes);
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
  };
  const double historico = fatura(1, kHistorico);
  database::RefreshStatistics(*conn);
  const uint64_t viagens = conn->RoundTrips(), comandos = conn->StatementsRun();
  const double segundos = fatura(kHistorico + 1, kHistorico + kRomaneios);
  const double viagensPorRomaneio = static_cast<double>(conn->RoundTrips() - viagens) / kRomaneios;
  const double comandosPorRomaneio =
      static_cast<double>(conn->StatementsRun() - comandos) / kRomaneios;
  const Variant notas = conn->SelectValue("SELECT COUNT(*) FROM KAPRO_MAT.NOTA_SAIDA");
  const Variant titulos = conn->SelectValue("SELECT COUNT(*) FROM KAPRO_FIN.TITULO_RECEBER");
  std::printf(
      "%d load lists of %d items billed in %.2f s%s: %.0f load lists/s, %.1f statements and "
      "%.1f round trips a load list (%s invoices, %s titles in all); the %d before them, into "
      "empty tables: %.2f s, %.0f/s\n",
      kRomaneios, kPedidos * kItens, segundos, servidor ? " on the server" : "",
      kRomaneios / segundos, comandosPorRomaneio, viagensPorRomaneio, notas.AsString().c_str(),
      titulos.AsString().c_str(), kHistorico, historico, kHistorico / historico);
  conn.reset();
  return 0;
}
