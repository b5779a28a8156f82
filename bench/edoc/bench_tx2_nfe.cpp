// The TX2 block of 100 NF-e of 10 items each (with their invoices) built by the server-mode
// manager's builder, with the notes' own 1,000 items stored and again with 100,000 items of
// 10,000 notes and 10,000 inbound invoices with their indirect-export rows stored: the build must
// not grow with the company's history.
// Measured (Release, the shared machine at a load average of 30 to 36): 820 to 1,380 notes a
// second with 1,000 items, 1,270 to 1,370 with the history. Without the indexes on the inbound
// invoices' NF-e and number and on the export rows' item, the references of each note scanned
// the inbound invoices: 44 a second with the history. The drop that was left (400 to 550 a
// second with the history) was the heap, not a query: the temporary tables of the statements
// freed their pages at the top of a heap the page cache had grown, the allocator gave them back
// to the system at every statement and the next faulted them in again (a third of the time in
// page faults); the SQLite connection now keeps 8 MB free at the heap's top.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "core/chave_acesso.h"
#include "database/loader.h"
#include "edoc/tx2_nfe.h"

namespace {

using namespace kapro;

// Notes first..first+notas-1 of 10 items each, with their keys and invoices.
void InsereNotas(db::Connection& conn, int primeira, int notas) {
  db::Transaction tx(conn);
  auto nota = conn.Prepare(
      "INSERT INTO KAPRO_NFE.NOTA_FISCAL (ID_NOTA_FISCAL, CODIGO_EMPRESA, CHAVE_ACESSO, "
      "NUMERO_DOCUMENTO, SERIE, SITUACAO, FORMA_EMISSAO, TIPO_DOCUMENTO, ESPECIE, ORIGEM, "
      "ID_ENTIDADE_DEST, NATUREZA_OPERACAO, DATA_EMISSAO, VALOR_PRODUTOS, VALOR_TOTAL) VALUES "
      "(:ID, 1, :CH, :ID, '1', 'D', 1, 1, 'NF', 'NS', 1, 'VENDA', TRUNC(SYSDATE), 100, 100)");
  auto item = conn.Prepare(
      "INSERT INTO KAPRO_NFE.ITEM_NOTA (ID_ITEM_NOTA, ID_NOTA_FISCAL, NUMERO_ITEM, "
      "CODIGO_PRODUTO, DESCRICAO, NCM, CFOP, UNIDADE, QUANTIDADE, VALOR_UNITARIO, VALOR_TOTAL, "
      "ORIGEM_MERCADORIA, CST_ICMS, ALIQUOTA_ICMS, BASE_CALCULO_ICMS, VALOR_ICMS, CST_PIS, "
      "CST_COFINS) VALUES (:IT, :ID, :N, '1001', 'PICANHA BOVINA', '02013000', '5101', 'KG', 1, "
      "10, 10, 0, '000', 18, 10, 1.8, '49', '49')");
  auto fatura = conn.Prepare(
      "INSERT INTO KAPRO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, CODIGO_EMPRESA, NOTA_SAIDA, SERIE, "
      "DATA_EMISSAO, VALOR_TOTAL, ID_NOTA_FISCAL) VALUES (:ID, 1, :NUM, '1', TRUNC(SYSDATE), 100, "
      ":ID)");
  for (int n = primeira; n < primeira + notas; ++n) {
    PartesChaveAcesso p{35, "2601", "11222333000181", 55, 1, n, 1, n};
    fatura->SetParam("ID", Variant(n));
    fatura->SetParam("NUM", Variant(std::to_string(n)));
    fatura->Execute();
    nota->SetParam("ID", Variant(n));
    nota->SetParam("CH", Variant(MontaChaveAcesso(p)));
    nota->Execute();
    for (int i = 1; i <= 10; ++i) {
      item->SetParam("IT", Variant(n * 10 + i));
      item->SetParam("ID", Variant(n));
      item->SetParam("N", Variant(i));
      item->Execute();
    }
  }
  tx.Commit();
}

// A history of `notas` inbound invoices, each with its key and one indirect-export row of an
// earlier invoice's item.
void InsereEntradas(db::Connection& conn, int notas) {
  db::Transaction tx(conn);
  auto entrada = conn.Prepare(
      "INSERT INTO KAPRO_MAT.NOTA_ENTRADA (SEQUENCIAL_NOTA_ENTRADA, CODIGO_EMPRESA, "
      "CHAVE_ACESSO_NFE) VALUES (:E, 1, :CH)");
  auto exportacao = conn.Prepare(
      "INSERT INTO KAPRO_MAT.ITEM_NOTA_EXPORTACAO (ID_ITEM_NOTA_EXPORTACAO, "
      "SEQUENCIAL_ITEM_NOTA_SERVICO, SEQUENCIAL_NOTA_ENTRADA, CODIGO_MATERIAL, "
      "QUANTIDADE_EXPORTADA) VALUES (:E, :E, :E, 1, 1)");
  for (int e = 1; e <= notas; ++e) {
    PartesChaveAcesso p{35, "2601", "44555666000343", 55, 1, e, 1, e};
    entrada->SetParam("E", Variant(e));
    entrada->SetParam("CH", Variant(MontaChaveAcesso(p)));
    entrada->Execute();
    exportacao->SetParam("E", Variant(e));
    exportacao->Execute();
  }
  tx.Commit();
}

// The best of three rounds over notes 1 to 100.
double NotasPorSegundo(db::Connection& conn) {
  double melhor = 0;
  for (int rodada = 0; rodada < 3; ++rodada) {
    const auto inicio = std::chrono::steady_clock::now();
    for (int n = 1; n <= 100; ++n) {
      TNFe fe;
      fe.id_nota = n;
      edoc::montarTx2NFe(conn, fe, {});
    }
    const std::chrono::duration<double> s = std::chrono::steady_clock::now() - inicio;
    melhor = std::max(melhor, 100 / s.count());
  }
  return melhor;
}

}  // namespace

int main() {
  namespace fs = std::filesystem;
  const fs::path pasta =
      fs::temp_directory_path() / ("kapro-bench-tx2-nfe-" + std::to_string(getpid()));
  fs::create_directories(pasta);
  const std::string arquivo = (pasta / "bench.db").string();
  database::CreateDatabase(arquivo, {});
  db::ConnectParams params;
  params.Database = arquivo;
  auto conn = database::OpenDatabase(params);
  conn->Session().User = "DEMO";
  conn->Session().Company = 1;
  conn->ExecSQL(
      "INSERT INTO KAPRO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, CGC, TIPO_PESSOA, UF, CIDADE) "
      "VALUES (1, 'FRIGORIFICO', '11222333000181', 'J', 'SP', 'CAMPINAS')");
  conn->ExecSQL("INSERT INTO KAPRO_NFE.PARAMETROS (CODIGO_EMPRESA) VALUES (1)");
  conn->ExecSQL(
      "INSERT INTO KAPRO_VEN.ENTIDADE (ID_ENTIDADE, NOME, CPF_CNPJ, UF) VALUES (1, 'CLIENTE', "
      "'11444777000161', 'SP')");
  InsereNotas(*conn, 1, 100);
  const double sem = NotasPorSegundo(*conn);
  InsereNotas(*conn, 101, 9900);
  InsereEntradas(*conn, 10000);
  const double com = NotasPorSegundo(*conn);
  std::printf(
      "TX2 of 100 notes: %.0f notes/s with 1,000 items stored, %.0f with 100,000 and 10,000 "
      "inbound invoices\n",
      sem, com);
  conn.reset();
  fs::remove_all(pasta);
  return 0;
}
