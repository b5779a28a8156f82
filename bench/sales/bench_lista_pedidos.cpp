// Opening the sales order list over 100,000 orders of three items each (400 orders a day over
// 250 days) on the embedded database, as the list opens: the day's orders ("Hoje") and the
// month's ("Este Mês"), each with its situation, item totals and names, beside the raw query of
// the same orders without them. Target: the list opens in at most 1 s.
// Measured (Release, the shared machine): the day's 400 orders in 0.079 s (raw query 0.049 s),
// the month's 7,600 in 0.404 s (raw query 0.064 s).
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

#include "database/loader.h"
#include "platform/data/query.h"
#include "sales/lista/lista_pedidos.h"

namespace {

double Segundos(const std::chrono::steady_clock::time_point& inicio) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
}

}  // namespace

int main() {
  using namespace kapro;
  namespace fs = std::filesystem;
  constexpr int kPedidos = 100000, kPorDia = 400, kItens = 3;
  const fs::path pasta =
      fs::temp_directory_path() / ("kapro-bench-lista-pedidos-" + std::to_string(getpid()));
  fs::create_directories(pasta);
  const std::string arquivo = (pasta / "bench.db").string();
  database::CreateDatabase(arquivo, {});
  db::ConnectParams params;
  params.Database = arquivo;
  auto conn = database::OpenDatabase(params);
  conn->Session().User = "BENCH";
  conn->ExecSQL(
      "INSERT INTO KAPRO_RH.FUNCIONARIO (CODIGO_FUNCIONARIO, NOME, USERNAME, VISUALIZAR_PEDIDOS) "
      "VALUES (1, 'BENCH', 'BENCH', 1)");
  conn->ExecSQL("INSERT INTO KAPRO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (1, 'E')");
  for (int c = 1; c <= 50; ++c)
    conn->ExecSQL(
        "INSERT INTO KAPRO_FIN.CLIENTE (CODIGO_CLIENTE, RAZAO_SOCIAL, TIPO_PESSOA, UF) VALUES "
        "(:C, 'CLIENTE ' || :C, 'J', 'SP')",
        {Variant(c)});
  conn->ExecSQL(
      "INSERT INTO KAPRO_VEN.PRODUTO (CODIGO_PRODUTO, NOME, UNIDADE_MEDIDA, PESO_LIQUIDO) VALUES "
      "(1, 'PRODUTO', 'KG', 1)");
  const double hoje = std::floor(conn->SysDate().Value);
  {
    db::Transaction tx(*conn);
    auto pedido = conn->Prepare(
        "INSERT INTO KAPRO_VEN.PEDIDO (SEQUENCIAL_PEDIDO, NUMERO_PEDIDO, CODIGO_EMPRESA, "
        "CODIGO_CLIENTE, DATA_EMISSAO, SITUACAO, FECHADO, USUARIO_DIGITACAO) VALUES (:P, :P, 1, "
        ":C, :D, 'A', 1, 'BENCH')");
    auto item = conn->Prepare(
        "INSERT INTO KAPRO_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM, SEQUENCIAL_PEDIDO, CODIGO_PRODUTO, "
        "QUANTIDADE, TIPO_UNIDADE, VALOR_UNITARIO) VALUES (:I, :P, 1, 10, 'P', 12.5)");
    for (int p = 1; p <= kPedidos; ++p) {
      pedido->SetParam("P", Variant(p));
      pedido->SetParam("C", Variant(1 + p % 50));
      pedido->SetParam("D", Variant(TDateTime(hoje - (kPedidos - p) / kPorDia)));
      pedido->Execute();
      for (int i = 0; i < kItens; ++i) {
        item->SetParam("I", Variant(p * kItens + i));
        item->SetParam("P", Variant(p));
        item->Execute();
      }
    }
    tx.Commit();
  }
  database::RefreshStatistics(*conn);

  for (const auto periodo : {lista_pedidos::Periodo::Hoje, lista_pedidos::Periodo::EsteMes}) {
    lista_pedidos::Busca busca;
    busca.Empresa = 1;
    lista_pedidos::IntervaloPeriodo(periodo, TDateTime(hoje), busca.Inicio, busca.Fim);
    // The raw query: the same orders, without situation, totals or names.
    auto inicio = std::chrono::steady_clock::now();
    auto st = conn->Prepare(
        "SELECT * FROM KAPRO_VEN.PEDIDO WHERE CODIGO_EMPRESA = 1 AND TRUNC(DATA_EMISSAO) BETWEEN "
        "TRUNC(:A) AND TRUNC(:B) ORDER BY NUMERO_PEDIDO DESC");
    st->SetParam("A", Variant(busca.Inicio));
    st->SetParam("B", Variant(busca.Fim));
    st->Execute();
    int brutas = 0;
    while (st->Next()) ++brutas;
    const double bruto = Segundos(inicio);
    // The list as it opens.
    inicio = std::chrono::steady_clock::now();
    const lista_pedidos::Consulta c = lista_pedidos::MontaConsulta(busca);
    data::Query lista(conn.get());
    lista.SQL.SetText(c.Sql);
    for (const auto& [nome, valor] : c.Parametros) lista.ParamByName(nome).SetValue(valor);
    lista.Open();
    const int linhas = lista.RecordCount();
    const double tempo = Segundos(inicio);
    std::printf("%s: %d orders listed in %.3f s (raw query: %d rows in %.3f s)\n",
                periodo == lista_pedidos::Periodo::Hoje ? "Hoje" : "Este Mês", linhas, tempo,
                brutas, bruto);
  }
  conn.reset();
  fs::remove_all(pasta);
  return 0;
}
