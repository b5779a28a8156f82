/*
 * Builds a throwaway database from tests/sales/pedidos.sql and hands tests the order and item
 * queries that printing uses. A test may add orders, then picks the ones to print, which reopens
 * the order query on that choice. A separate function turns a printed PDF into text for
 * comparison.
 */
#include "tests/sales/base_pedidos.h"

#include <unistd.h>

#include <array>
#include <atomic>
#include <cstdio>

#include "core/textfile.h"
#include "database/loader.h"
#include "framework/db/clausula_in.h"
#include "platform/db/sql_lexer.h"
#include "sales/ImpressaoPedidos.h"
#include "tests/database/create_test_database.h"

namespace kapro::teste {

BasePedidos::BasePedidos() {
  static std::atomic<int> contador{0};
  // Process id plus counter keep the folders of parallel processes and successive fixtures apart.
  pasta = std::filesystem::temp_directory_path() /
          ("kapro-pedidos-" + std::to_string(getpid()) + "-" + std::to_string(contador++));
  std::filesystem::remove_all(pasta);
  std::filesystem::create_directories(pasta);
  const std::string arquivo = db::testing::LoaderTarget((pasta / "base.db").string(), servidor);
  database::testing::CreateTestDatabase(arquivo, {});
  db::ConnectParams params;
  params.Database = arquivo;
  conn = database::OpenDatabase(params);
  const std::string sql =
      ReadFileBytes(std::filesystem::path(KAPRO_SOURCE_DIR) / "tests/sales/pedidos.sql");
  for (const std::string& comando : db::SplitStatements(sql)) conn->ExecSQL(comando);
  pedidos = std::make_unique<data::Query>();
  itens = std::make_unique<data::Query>();
  PreparaConsultasPedidos(*conn, *pedidos, *itens);
}

// Queries go before the connection they were prepared on, and the connection before its database
// and folder.
BasePedidos::~BasePedidos() {
  itens.reset();
  pedidos.reset();
  conn.reset();
  servidor.reset();
  std::error_code erro;
  // The error_code overload reports a failed removal without throwing from the destructor.
  std::filesystem::remove_all(pasta, erro);
}

void BasePedidos::Escolhe(std::initializer_list<int> sequenciais) {
  // Clearing first makes each call replace the previous choice; an empty list leaves no keys.
  LimpaClausulaIn(*conn, CHAVE_PEDIDOS_IMPRESSAO);
  for (int s : sequenciais) InsereClausulaIn(*conn, CHAVE_PEDIDOS_IMPRESSAO, Variant(s));
  pedidos->Close();
  pedidos->Open();
}

// Here itens is the line count and hides the query member of that name.
void BasePedidos::CriaPedidoLongo(int sequencial, int itens) {
  conn->ExecSQL(
      "INSERT INTO KAPRO_VEN.PEDIDO (SEQUENCIAL_PEDIDO, NUMERO_PEDIDO, CODIGO_EMPRESA, "
      "CODIGO_CLIENTE, DATA_EMISSAO) VALUES (" +
      std::to_string(sequencial) + ", " + std::to_string(6000 + sequencial) +
      ", 1, 120, TO_DATE('16/12/2026', 'DD/MM/YYYY'))");
  // Item keys are sequencial * 100 + i: order 7 with 3 lines gets 701 to 703, so past 99 lines
  // they run into the next order's range.
  for (int i = 1; i <= itens; ++i)
    conn->ExecSQL(
        "INSERT INTO KAPRO_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM, SEQUENCIAL_PEDIDO, CODIGO_PRODUTO, "
        "QUANTIDADE, TIPO_UNIDADE, VALOR_UNITARIO) VALUES (" +
        std::to_string(sequencial * 100 + i) + ", " + std::to_string(sequencial) + ", 101, " +
        std::to_string(i) + ", 'P', " + std::to_string(i) + ")");
}

std::string PdfParaTexto(const std::string& pdf) {
  std::string texto;
  // The final "-" sends the text to standard output, and -layout keeps columns aligned.
  std::unique_ptr<FILE, int (*)(FILE*)> saida(
      popen(("pdftotext -layout '" + pdf + "' -").c_str(), "r"), pclose);
  std::array<char, 4096> bloco{};
  for (size_t n; (n = fread(bloco.data(), 1, bloco.size(), saida.get())) > 0;)
    texto.append(bloco.data(), n);
  return texto;
}

}  // namespace kapro::teste
