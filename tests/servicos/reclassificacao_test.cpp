// The reclassification post of a load list, an inbound invoice and production tables against a
// webhooks API on 127.0.0.1: the documents posted, what makes it post nothing, the answers it
// refuses, and the log rows of the exchanges with pending rows superseded by the next exchange
// of the same document.
#include <gtest/gtest.h>

#include "core/textfile.h"
#include "freight/parceiros_locais.h"
#include "platform/db/sql_lexer.h"
#include "platform/net/servidor_roteiro.h"
#include "servicos/U_Reclassificacao.h"
#include "tests/sales/api_falsa.h"
#include "tests/servicos/base_consultas.h"

namespace kapro {
namespace {

using teste::ApiFalsa;
using webhooks::Post_Reclassificacao;

// Gives each test the rows of load list 77, helpers to register the integration, read the log and
// build expected bodies, and a fake API of its own. A usual test calls Integracao, sets the API's
// answer, posts, and then compares the requests received with the log rows. No integration is
// registered by SetUp, since some tests need it missing.
class Reclassificacao : public teste::BaseConsultas {
 protected:
  void SetUp() override {
    // The rows below go through conn_, which comes from the base class, so its SetUp has to run
    // first. Mind the two product keys: order items refer to CODIGO_PRODUTO (10), while boxes and
    // stock entries refer to SEQUENCIAL_PRODUTO (110, 120, 130).
    BaseConsultas::SetUp();
    // Load list 77: order 1 (9 Dec) ships boxes of products 20 and 30 for a stock entry of
    // product 10, order 2 (8 Dec) one box of 20 and one of 10 itself.
    for (const char* sql : {
             "INSERT INTO KAPRO_FIS.TIPO_ITEM_EFD (ID_TIPO_ITEM_EFD, CODIGO) VALUES (1, '04')",
             "INSERT INTO KAPRO_MAT.MATERIAL (CODIGO_MATERIAL, DESCRICAO, ID_TIPO_ITEM_EFD, "
             "CODIGO_ALMOXARIFADO) VALUES (501, 'CARCACA', 1, 3)",
             "INSERT INTO KAPRO_MAT.MATERIAL (CODIGO_MATERIAL, DESCRICAO, ID_TIPO_ITEM_EFD, "
             "CODIGO_ALMOXARIFADO) VALUES (502, 'CORTES', 1, 4)",
             "INSERT INTO KAPRO_VEN.PRODUTO (CODIGO_PRODUTO, SEQUENCIAL_PRODUTO, NOME, "
             "CODIGO_MATERIAL) VALUES (10, 110, 'CARCACA', 501)",
             "INSERT INTO KAPRO_VEN.PRODUTO (CODIGO_PRODUTO, SEQUENCIAL_PRODUTO, NOME, "
             "CODIGO_MATERIAL) VALUES (20, 120, 'PICANHA', 502)",
             "INSERT INTO KAPRO_VEN.PRODUTO (CODIGO_PRODUTO, SEQUENCIAL_PRODUTO, NOME, "
             "CODIGO_MATERIAL) VALUES (30, 130, 'FRALDINHA', 502)",
             "INSERT INTO KAPRO_VEN.CONTA_CORRENTE_PRODUTO (SEQUENCIAL_CONTA_CORRENTE, "
             "SEQUENCIAL_PRODUTO) VALUES (900, 110)",
             "INSERT INTO KAPRO_VEN.PEDIDO (SEQUENCIAL_PEDIDO, NUMERO_PEDIDO, CODIGO_EMPRESA, "
             "CODIGO_CLIENTE, DATA_EMISSAO, SEQUENCIAL_ROMANEIO) VALUES (1, 1, 1, 1, "
             "TO_DATE('09/12/2026', 'DD/MM/YYYY'), 77)",
             "INSERT INTO KAPRO_VEN.PEDIDO (SEQUENCIAL_PEDIDO, NUMERO_PEDIDO, CODIGO_EMPRESA, "
             "CODIGO_CLIENTE, DATA_EMISSAO, SEQUENCIAL_ROMANEIO) VALUES (2, 2, 1, 1, "
             "TO_DATE('08/12/2026', 'DD/MM/YYYY'), 77)",
             "INSERT INTO KAPRO_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM, SEQUENCIAL_PEDIDO, "
             "CODIGO_PRODUTO, QUANTIDADE, TIPO_UNIDADE, VALOR_UNITARIO, "
             "SEQ_CONTA_CORRENTE_ENTRADA) VALUES (11, 1, 10, 1, 'P', 1, 900)",
             "INSERT INTO KAPRO_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM, SEQUENCIAL_PEDIDO, "
             "CODIGO_PRODUTO, QUANTIDADE, TIPO_UNIDADE, VALOR_UNITARIO, "
             "SEQ_CONTA_CORRENTE_ENTRADA) VALUES (21, 2, 10, 1, 'P', 1, 900)",
             "INSERT INTO KAPRO_VEN.ITEM_PEDIDO_LOTE (ID_ITEM_PEDIDO_LOTE, "
             "SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PRODUTO, PESO) VALUES (1, 11, 120, 10.5)",
             "INSERT INTO KAPRO_VEN.ITEM_PEDIDO_LOTE (ID_ITEM_PEDIDO_LOTE, "
             "SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PRODUTO, PESO) VALUES (2, 11, 120, 12)",
             "INSERT INTO KAPRO_VEN.ITEM_PEDIDO_LOTE (ID_ITEM_PEDIDO_LOTE, "
             "SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PRODUTO, PESO) VALUES (3, 11, 130, 8)",
             "INSERT INTO KAPRO_VEN.ITEM_PEDIDO_LOTE (ID_ITEM_PEDIDO_LOTE, "
             "SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PRODUTO, PESO) VALUES (4, 21, 120, 5)",
             "INSERT INTO KAPRO_VEN.ITEM_PEDIDO_LOTE (ID_ITEM_PEDIDO_LOTE, "
             "SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PRODUTO, PESO) VALUES (5, 21, 110, 7)",
         })
      conn_->ExecSQL(sql);
  }
  // Registers the webhooks API at the given address. User and password are stored with spaces
  // around them, so the Authorization header expected in the first test also covers how the
  // connector treats that padding.
  void Integracao(const std::string& url) {
    conn_->ExecSQL(
        "INSERT INTO KAPRO_MAT.INTEGRACAO_API (ID_INTEGRACAO_API, NOME, URL, USUARIO, SENHA) "
        "VALUES (5, 'QuorvaneWebhooks', :url, ' erp ', ' s3 ')",
        {Variant(url)});
    // Linked to the API row by id 5. The STORED_PROCEDURE column holds the path that is appended
    // to the URL, and the tests find this value in the request.
    conn_->ExecSQL(
        "INSERT INTO KAPRO_MAT.INTEGRACAO_RECURSO (ID_INTEGRACAO_RECURSO, ID_INTEGRACAO_API, "
        "NOME_RECURSO, STORED_PROCEDURE) VALUES (51, 5, 'Reclassificacao', "
        "'webhooks/reclassificacao')");
  }
  // Reads one value as text, with NULL as "", so a comparison fails with a readable difference
  // instead of on a conversion.
  std::string Texto(const std::string& sql) {
    const Variant v = conn_->SelectValue(sql);
    return v.IsNullOrEmpty() ? "" : v.AsString();
  }
  // The log rows by id: "ID|SITUACAO|RESOLVE|ID_RESOLVE|IDENTIFICADOR|CHAVE".
  std::vector<std::string> Logs() {
    std::vector<std::string> linhas;
    // COALESCE is needed because in SQLite joining a NULL with || makes the whole text NULL: a row
    // that no later exchange resolved would lose its entire line. It shows as 0 instead.
    auto st = conn_->Prepare(
        "SELECT ID_INTEGRACAO_LOG || '|' || SITUACAO || '|' || RESOLVE_INTEGRACAO || '|' || "
        "COALESCE(ID_RESOLVE_INTEGRACAO, 0) || '|' || IDENTIFICADOR || '|' || CHAVE FROM "
        "KAPRO_MAT.INTEGRACAO_LOG ORDER BY ID_INTEGRACAO_LOG");
    st->Execute();
    while (st->Next()) linhas.push_back(st->AsString(0));
    return linhas;
  }
  // "ID|" of the next log row.
  std::string Id(int deslocamento) {
    // Works from the highest id in the table: 0 gives the newest row and -1 the one before it,
    // assuming consecutive ids. Call it after the post whose row is meant. The trailing "|" lets
    // the result be joined directly to the rest of a Logs() line, and the cast to an integer keeps
    // decimals out of the id.
    return std::to_string(static_cast<int64_t>(
                              conn_
                                  ->SelectValue("SELECT COALESCE(MAX(ID_INTEGRACAO_LOG), 0) FROM "
                                                "KAPRO_MAT.INTEGRACAO_LOG")
                                  .AsFloat()) +
                          deslocamento) +
           "|";
  }

  // A body the connector posts: the document `documento` of `data` with its items.
  static std::string Corpo(const char* operacao, int id, const char* data, const char* documento,
                           const std::vector<std::string>& itens) {
    // The body is compared as text, so member order and number format matter: id 77 has to appear
    // as 77.0. The company is fixed at 1, and the document name is passed separately because its
    // prefix depends on the kind of post, such as ROM77 or NE300.
    std::string corpo = std::string(R"({"documento":"Reclassificacao","operacao":")") + operacao +
                        R"(","id_integracao":)" + std::to_string(id) +
                        R"(.0,"dados":{"codigo_empresa":1.0,"data":")" + data +
                        R"(","documento":")" + documento + R"(","itens":[)";
    // The comma goes before every item but the first, so an empty list gives "[]".
    for (size_t i = 0; i < itens.size(); ++i) corpo += (i > 0 ? "," : "") + itens[i];
    return corpo + "]}}";
  }
  // An item of a body: product `origem` reclassified as `destino` in store `almoxarifado`.
  static std::string Item(int origem, int almoxarifado, int destino, const char* quantidade,
                          const char* peso) {
    // Both sides of the item use the same store, and both addresses are a single space. Quantity
    // and weight come as text, so a test states the exact digits, such as "3.0" and "27.5".
    const std::string a = std::to_string(almoxarifado) + ".0";
    return R"({"codigo_produto_origem":)" + std::to_string(origem) +
           R"(.0,"codigo_almoxarifado_origem":)" + a +
           R"(,"id_endereco_origem":" ","codigo_produto_destino":)" + std::to_string(destino) +
           R"(.0,"codigo_almoxarifado_destino":)" + a +
           R"(,"id_endereco_destino":" ","quantidade":)" + quantidade + R"(,"peso":)" + peso + "}";
  }

  // It keeps the requests of the whole test, so after a second post the counts below include the
  // first.
  ApiFalsa api;
};

TEST_F(Reclassificacao, PostsTheLoadListsBoxesOfOtherProductsAndLogsTheExchange) {
  // The address ends in a slash here, yet the path expected below has a single one, so the
  // connector must not double it when joining the two.
  Integracao(api.Endereco() + "/");
  api.status = 200;
  // This answer names its text "mensagem", while the logged copy below has "message": both names
  // are accepted and the log uses the second.
  api.corpo = R"({"status":"OK","mensagem":"recebido"})";
  // The letter "D" becomes "delete" in the body and EXCLUSÃO in the log; "I" and "U" give insert
  // with INCLUSÃO and update with ALTERAÇÃO in other tests. "FAT" selects the load list and the
  // prefix ROM.
  EXPECT_EQ(Post_Reclassificacao(*conn_, "77", "D", "FAT", "N"), "OK");

  const auto pedidos = api.Requisicoes();
  // Stops the test here if the count is wrong, as the lines below index the first request. In its
  // body the boxes of both orders are grouped by product: product 20 has three boxes, 10.5 + 12 +
  // 5 = 27.5, and product 30 has one of 8. Store 4 is that of their stock item 502.
  ASSERT_EQ(pedidos.size(), 1u);
  EXPECT_EQ(pedidos[0].metodo, "POST");
  EXPECT_EQ(pedidos[0].caminho, "/webhooks/reclassificacao");
  EXPECT_EQ(pedidos[0].autorizacao, "Basic ZXJwOnMz");
  // The earlier order's date heads the document; the box of product 10 itself is no item.
  EXPECT_EQ(pedidos[0].corpo,
            Corpo("delete", 77, "2026-12-08 00:00:00", "ROM77",
                  {Item(20, 4, 10, "3.0", "27.5"), Item(30, 4, 10, "1.0", "8.0")}));

  EXPECT_EQ(Logs(), std::vector<std::string>{Id(0) + "Integração Concluida|0|0|EXCLUSÃO|77"});
  // The logged texts are kept as the masking of secrets writes them back (members sorted).
  EXPECT_EQ(Texto("SELECT JSON_RETORNO FROM KAPRO_MAT.INTEGRACAO_LOG"),
            R"({"message":"recebido","status":"OK"})");
  // Parsed before comparing, because the logged text has its members sorted while the posted body
  // keeps the order in which it was built.
  EXPECT_EQ(nlohmann::json::parse(Texto("SELECT JSON_ENVIO FROM KAPRO_MAT.INTEGRACAO_LOG")),
            nlohmann::json::parse(pedidos[0].corpo));
  // The pointer is compared with a literal moment, so the post has to run under a fixed clock and
  // not the machine's.
  EXPECT_EQ(Texto("SELECT ULTIMA_MENSAGEM || '|' || PONTEIRO_INTEGRACAO FROM "
                  "KAPRO_MAT.INTEGRACAO_RECURSO"),
            "Integração OK|10/12/2026 09:00:00");
}

// On a server the log has a connection of its own: a caller that rolls its work back keeps the
// log of the exchange. The embedded back end has one writer, its caller's connection.
TEST_F(Reclassificacao, TheLogOfItsOwnConnectionOutlivesTheCallersRollback) {
  // The skip leaves the test at once. Without it, an embedded database would have a second
  // connection trying to write while the first still holds an open transaction.
  if (!servidor_) GTEST_SKIP() << "one writer per SQLite file";
  Integracao(api.Endereco());
  api.status = 200;
  api.corpo = R"({"status":"OK","mensagem":"recebido"})";
  db::ConnectParams params;
  params.Database = servidor_->Params().Database;
  // A second session on the same database, so what it commits does not depend on the transaction
  // opened on conn_ below.
  std::unique_ptr<db::Connection> log = database::OpenDatabase(params);
  conn_->StartTransaction();
  // Stands for the caller's own work: it is still uncommitted when the post runs, and the last
  // check looks for it after the rollback.
  conn_->ExecSQL("UPDATE KAPRO_VEN.PEDIDO SET SITUACAO = 'F' WHERE SEQUENCIAL_ROMANEIO = 77");
  // This overload takes the log connection as a second argument; the other tests use the shorter
  // form, with conn_ alone.
  EXPECT_EQ(Post_Reclassificacao(*conn_, *log, "77", "I", "FAT", "N"), "OK");
  conn_->Rollback();  // the billing failed after the post
  EXPECT_EQ(Logs(), std::vector<std::string>{Id(0) + "Integração Concluida|0|0|INCLUSÃO|77"});
  // A count of 0 shows that the rollback really undid the caller's update, so the surviving log
  // row was not kept by an accidental commit on conn_.
  EXPECT_EQ(Texto("SELECT COUNT(*) FROM KAPRO_VEN.PEDIDO WHERE SITUACAO = 'F'"), "0");
}

TEST_F(Reclassificacao, PostsNothingWithoutTheIntegrationOrWithoutAReclassifiedBox) {
  // Has to come before Integracao: with no integration registered there is nothing to send, and
  // the result is still "OK", so callers go on as usual.
  EXPECT_EQ(Post_Reclassificacao(*conn_, "77", "I", "FAT", "N"), "OK");
  Integracao(api.Endereco());
  // No order belongs to load list 78, so this is "OK" as well. The next case differs: load list 77
  // exists but yields no item, and the result is a message.
  EXPECT_EQ(Post_Reclassificacao(*conn_, "78", "I", "FAT", "N"), "OK");
  // 110 is product 10 itself, the product of the stock entry, so no box is left that differs from
  // it.
  conn_->ExecSQL("UPDATE KAPRO_VEN.ITEM_PEDIDO_LOTE SET SEQUENCIAL_PRODUTO = 110");
  EXPECT_EQ(Post_Reclassificacao(*conn_, "77", "I", "FAT", "N"),
            "Não foi encontrado o item para a Reclassificacao informada: 77");
  // None of the three calls reached the API or wrote a log row, including the one that returned a
  // message.
  EXPECT_TRUE(api.Requisicoes().empty());
  EXPECT_TRUE(Logs().empty());
}

TEST_F(Reclassificacao, PostsTheComponentsAnInboundInvoicesReceptionsReceived) {
  // Invoice 300 brings carcasses (stock item 501 of composed product 10). Its reception holds
  // the carcass itself (no item), boxes of product 20 (units not counted: 1 each), of product
  // 30 (units counted) and of product 40, received as a composition of its own (its components'
  // units).
  for (const char* sql : {
           "INSERT INTO KAPRO_MAT.MATERIAL (CODIGO_MATERIAL, DESCRICAO) VALUES (504, 'KIT')",
           "UPDATE KAPRO_VEN.PRODUTO SET APURACAO_QUANTIDADE_EXPEDIDA = 1 WHERE "
           "CODIGO_PRODUTO = 30",
           "INSERT INTO KAPRO_VEN.PRODUTO (CODIGO_PRODUTO, SEQUENCIAL_PRODUTO, NOME, "
           "CODIGO_MATERIAL, ROMANEIO_COMPOSICAO) VALUES (40, 140, 'KIT CHURRASCO', 504, 1)",
           "INSERT INTO KAPRO_VEN.COMPOSICAO (SEQUENCIAL_PRODUTO, SEQUENCIAL_PRODUTO_FILHO, "
           "QUANTIDADE) VALUES (110, 120, 2)",
           "INSERT INTO KAPRO_VEN.COMPOSICAO (SEQUENCIAL_PRODUTO, SEQUENCIAL_PRODUTO_FILHO, "
           "QUANTIDADE) VALUES (110, 130, 1)",
           "INSERT INTO KAPRO_VEN.COMPOSICAO (SEQUENCIAL_PRODUTO, SEQUENCIAL_PRODUTO_FILHO, "
           "QUANTIDADE) VALUES (110, 140, 1)",
           "INSERT INTO KAPRO_VEN.COMPOSICAO (SEQUENCIAL_PRODUTO, SEQUENCIAL_PRODUTO_FILHO, "
           "QUANTIDADE) VALUES (140, 120, 2)",
           "INSERT INTO KAPRO_VEN.COMPOSICAO (SEQUENCIAL_PRODUTO, SEQUENCIAL_PRODUTO_FILHO, "
           "QUANTIDADE) VALUES (140, 130, 3)",
           "INSERT INTO KAPRO_VEN.ENTIDADE (ID_ENTIDADE, NOME, TIPO_ENTIDADE) VALUES (60, "
           "'FRIGORIFICO PARCEIRO', 'J')",
           "INSERT INTO KAPRO_MAT.FORNECEDOR (CODIGO_FORNECEDOR, RAZAO_SOCIAL, ID_ENTIDADE) "
           "VALUES (40, 'FRIGORIFICO PARCEIRO', 60)",
           "INSERT INTO KAPRO_MAT.NOTA_ENTRADA (SEQUENCIAL_NOTA_ENTRADA, CODIGO_EMPRESA, "
           "CODIGO_FORNECEDOR, NOTA_ENTRADA, SERIE, DATA_EMISSAO, DATA_ENTRADA) VALUES (300, 1, "
           "40, '1234', '1', TO_DATE('04/12/2026', 'DD/MM/YYYY'), "
           "TO_DATE('05/12/2026', 'DD/MM/YYYY'))",
           "INSERT INTO KAPRO_MAT.ITEM_ENTRADA (SEQUENCIAL_ITEM_ENTRADA, "
           "SEQUENCIAL_NOTA_ENTRADA, CODIGO_MATERIAL, QUANTIDADE) VALUES (1, 300, 501, 2)",
           "INSERT INTO KAPRO_VEN.RECEPCAO_PRODUTO (ID_RECEPCAO_PRODUTO, CODIGO_EMPRESA, "
           "NUMERO_NOTA_ENTRADA, SERIE, ID_ENTIDADE) VALUES (8, 1, 1234, '1', 60)",
           "INSERT INTO KAPRO_VEN.ITEM_RECEPCAO_PRODUTO (ID_ITEM_RECEPCAO_PRODUTO, "
           "ID_RECEPCAO_PRODUTO, SEQUENCIAL_PRODUTO, QUANTIDADE, PESO, CODIGO_ALMOXARIFADO) "
           "VALUES (1, 8, 110, 1, 250, 7)",
           "INSERT INTO KAPRO_VEN.ITEM_RECEPCAO_PRODUTO (ID_ITEM_RECEPCAO_PRODUTO, "
           "ID_RECEPCAO_PRODUTO, SEQUENCIAL_PRODUTO, QUANTIDADE, PESO, CODIGO_ALMOXARIFADO) "
           "VALUES (2, 8, 120, 5, 10, 7)",
           "INSERT INTO KAPRO_VEN.ITEM_RECEPCAO_PRODUTO (ID_ITEM_RECEPCAO_PRODUTO, "
           "ID_RECEPCAO_PRODUTO, SEQUENCIAL_PRODUTO, QUANTIDADE, PESO, CODIGO_ALMOXARIFADO) "
           "VALUES (3, 8, 120, 3, 6, 7)",
           "INSERT INTO KAPRO_VEN.ITEM_RECEPCAO_PRODUTO (ID_ITEM_RECEPCAO_PRODUTO, "
           "ID_RECEPCAO_PRODUTO, SEQUENCIAL_PRODUTO, QUANTIDADE, PESO, CODIGO_ALMOXARIFADO) "
           "VALUES (4, 8, 130, 4, 3, 7)",
           "INSERT INTO KAPRO_VEN.ITEM_RECEPCAO_PRODUTO (ID_ITEM_RECEPCAO_PRODUTO, "
           "ID_RECEPCAO_PRODUTO, SEQUENCIAL_PRODUTO, QUANTIDADE, PESO, CODIGO_ALMOXARIFADO) "
           "VALUES (5, 8, 140, 1, 20, 7)",
       })
    conn_->ExecSQL(sql);
  // The expected body follows from the rows above. Stock item 502 gets 6.0 units: 1 + 1 for the
  // two rows of product 20, whose quantities 5 and 3 are ignored, plus the 4 counted units of
  // product 30; its weight is 10 + 6 + 3 = 19.0. Item 504 gets the 2 + 3 units of its components
  // and weighs 20.0. The 250 of the carcass appears nowhere.
  Integracao(api.Endereco() + "/");
  api.status = 200;
  api.corpo = R"({"status":"OK","message":"recebido"})";
  // "NF" reads an inbound invoice and gives the prefix NE. The header takes the entry date, 5
  // December, not the issue date of the 4th, and the items carry stock item codes and the
  // reception's store 7 instead of the store of the stock item.
  EXPECT_EQ(Post_Reclassificacao(*conn_, "300", "I", "NF", "N"), "OK");
  const auto pedidos = api.Requisicoes();
  ASSERT_EQ(pedidos.size(), 1u);
  EXPECT_EQ(pedidos[0].corpo,
            Corpo("insert", 300, "2026-12-05 00:00:00", "NE300",
                  {Item(501, 7, 502, "6.0", "19.0"), Item(501, 7, 504, "5.0", "20.0")}));

  // A reception of another supplier's invoice of the same number reclassifies nothing.
  conn_->ExecSQL("UPDATE KAPRO_VEN.RECEPCAO_PRODUTO SET ID_ENTIDADE = 61");
  // The number and series still match, but the supplier's entity is now 61 instead of 60. That
  // alone leaves nothing to post, and the result stays "OK".
  EXPECT_EQ(Post_Reclassificacao(*conn_, "300", "I", "NF", "N"), "OK");
  // Still the one request from the first post, as the list is not cleared between calls.
  EXPECT_EQ(api.Requisicoes().size(), 1u);
}

TEST_F(Reclassificacao, PostsTheProductionTablesConvertedAndDebonedProducts) {
  // Table 600 converts boxes of its order's product 10 into items of products 20 (two items,
  // three boxes in warehouse 9) and 30 (one box), and one item of product 10 itself (no item).
  // Table 601's order makes composed product 10 of products 20 and 50; its deboning weighings
  // moved out 20 twice and 50 once as reclassifications, 20 once as another movement type and
  // 20 once without weight.
  for (const char* sql : {
           "INSERT INTO KAPRO_MAT.MATERIAL (CODIGO_MATERIAL, DESCRICAO, ID_TIPO_ITEM_EFD, "
           "CODIGO_ALMOXARIFADO) VALUES (503, 'MIUDOS', 1, 5)",
           "INSERT INTO KAPRO_VEN.PRODUTO (CODIGO_PRODUTO, SEQUENCIAL_PRODUTO, NOME, "
           "CODIGO_MATERIAL) VALUES (50, 150, 'FIGADO', 503)",
           "INSERT INTO KAPRO_MAT.ENDERECO_ALMOXARIFADO (ID_ENDERECO_ALMOXARIFADO, "
           "CODIGO_ALMOXARIFADO) VALUES (1, 9)",
           "INSERT INTO KAPRO_PCP.ORDEM_PRODUCAO (ID_ORDEM_PRODUCAO, CODIGO_EMPRESA, "
           "SEQUENCIAL_PRODUTO) VALUES (700, 1, 110)",
           "INSERT INTO KAPRO_PCP.TABELA_PCP (ID_TABELA_PCP, ID_ORDEM_PRODUCAO, CODIGO_EMPRESA, "
           "DATA_CRIACAO, OPERACAO) VALUES (600, 700, 1, TO_DATE('07/12/2026', 'DD/MM/YYYY'), "
           "'C')",
           "INSERT INTO KAPRO_PCP.ITEM_TABELA_PCP (ID_ITEM_TABELA_PCP, ID_TABELA_PCP, "
           "SEQUENCIAL_PRODUTO) VALUES (1, 600, 120)",
           "INSERT INTO KAPRO_PCP.ITEM_TABELA_PCP (ID_ITEM_TABELA_PCP, ID_TABELA_PCP, "
           "SEQUENCIAL_PRODUTO) VALUES (2, 600, 130)",
           "INSERT INTO KAPRO_PCP.ITEM_TABELA_PCP (ID_ITEM_TABELA_PCP, ID_TABELA_PCP, "
           "SEQUENCIAL_PRODUTO) VALUES (3, 600, 110)",
           "INSERT INTO KAPRO_PCP.ITEM_TABELA_PCP (ID_ITEM_TABELA_PCP, ID_TABELA_PCP, "
           "SEQUENCIAL_PRODUTO) VALUES (4, 600, 120)",
           "INSERT INTO KAPRO_PCP.LOTE_ENTRADA (ID_LOTE_ENTRADA, ID_ITEM_TABELA_PCP, "
           "ID_ENDERECO_ALMOXARIFADO, PESO) VALUES (1, 1, 1, 10)",
           "INSERT INTO KAPRO_PCP.LOTE_ENTRADA (ID_LOTE_ENTRADA, ID_ITEM_TABELA_PCP, "
           "ID_ENDERECO_ALMOXARIFADO, PESO) VALUES (2, 1, 1, 12)",
           "INSERT INTO KAPRO_PCP.LOTE_ENTRADA (ID_LOTE_ENTRADA, ID_ITEM_TABELA_PCP, "
           "ID_ENDERECO_ALMOXARIFADO, PESO) VALUES (3, 2, 1, 8)",
           "INSERT INTO KAPRO_PCP.LOTE_ENTRADA (ID_LOTE_ENTRADA, ID_ITEM_TABELA_PCP, "
           "ID_ENDERECO_ALMOXARIFADO, PESO) VALUES (4, 3, 1, 30)",
           "INSERT INTO KAPRO_PCP.LOTE_ENTRADA (ID_LOTE_ENTRADA, ID_ITEM_TABELA_PCP, "
           "ID_ENDERECO_ALMOXARIFADO, PESO) VALUES (5, 4, 1, 5)",
           "INSERT INTO KAPRO_PCP.ORDEM_PRODUCAO (ID_ORDEM_PRODUCAO, CODIGO_EMPRESA, "
           "SEQUENCIAL_PRODUTO) VALUES (701, 1, 110)",
           "INSERT INTO KAPRO_PCP.TABELA_PCP (ID_TABELA_PCP, ID_ORDEM_PRODUCAO, CODIGO_EMPRESA, "
           "DATA_CRIACAO) VALUES (601, 701, 1, TO_DATE('06/12/2026', 'DD/MM/YYYY'))",
           "INSERT INTO KAPRO_VEN.COMPOSICAO (SEQUENCIAL_PRODUTO, SEQUENCIAL_PRODUTO_FILHO, "
           "QUANTIDADE) VALUES (110, 120, 2)",
           "INSERT INTO KAPRO_VEN.COMPOSICAO (SEQUENCIAL_PRODUTO, SEQUENCIAL_PRODUTO_FILHO, "
           "QUANTIDADE) VALUES (110, 150, 1)",
           "INSERT INTO KAPRO_MAT.TIPO_MOVIMENTACAO (ID_TIPO_MOVIMENTACAO, DESCRICAO, "
           "CLASSIFICACAO) VALUES (1, 'RECLASSIFICACAO', 'R')",
           "INSERT INTO KAPRO_MAT.TIPO_MOVIMENTACAO (ID_TIPO_MOVIMENTACAO, DESCRICAO, "
           "CLASSIFICACAO) VALUES (2, 'SAIDA', 'S')",
       })
    conn_->ExecSQL(sql);
  // The two amounts go to different tables: peso to the weighing, quantidade2 to the stock
  // movement that points at it.
  struct Pesagem {
    int id, produto, tipo;
    double peso, quantidade2;
  };
  // Weighings 1 and 2 make up product 20, 100 + 90 = 190.0 in 2.0 units, and weighing 3 makes
  // product 50, 50.0 in 1.0. The fourth is left out for its movement type, classified 'S', and the
  // fifth because its QUANTIDADE2 is 0, although its weighing has a weight of 30.
  for (const Pesagem& p :
       {Pesagem{1, 120, 1, 100, 1}, Pesagem{2, 120, 1, 90, 1}, Pesagem{3, 150, 1, 50, 1},
        Pesagem{4, 120, 2, 40, 1}, Pesagem{5, 120, 1, 30, 0}}) {
    conn_->ExecSQL(
        "INSERT INTO KAPRO_PEC.PESAGEM_DESOSSA (ID_PESAGEM_DESOSSA, ID_ORDEM_PRODUCAO, "
        "ID_LOTE_ENTRADA, PESO) VALUES (:id, 701, 1, :peso)",
        {Variant(p.id), Variant(p.peso)});
    // The ids start at 911, clear of entry 900 from SetUp. DOCUMENTO carries the table's number,
    // 601, and ID_PESAGEM_DESOSSA leads to the weight.
    conn_->ExecSQL(
        "INSERT INTO KAPRO_VEN.CONTA_CORRENTE_PRODUTO (SEQUENCIAL_CONTA_CORRENTE, "
        "SEQUENCIAL_PRODUTO, DOCUMENTO, OPERACAO, QUANTIDADE, QUANTIDADE2, ID_TIPO_MOVIMENTACAO, "
        "ID_PESAGEM_DESOSSA) VALUES (:seq, :produto, 601, 'S', 1, :q2, :tipo, :id)",
        {Variant(910 + p.id), Variant(p.produto), Variant(p.quantidade2), Variant(p.tipo),
         Variant(p.id)});
  }
  Integracao(api.Endereco());
  api.status = 200;
  api.corpo = R"({"status":"OK","message":"recebido"})";
  // For a conversion the direction is the reverse of the load list: product 10 is the origin and
  // the items are the destinations. The quantity counts table items and not boxes, so product 20
  // gives 2.0 although it has three boxes, whose weights add up to 10 + 12 + 5 = 27.0. Store 9
  // comes from the address of the boxes.
  EXPECT_EQ(Post_Reclassificacao(*conn_, "600", "I", "OP", "N"), "OK");
  // The deboning post takes the components' stock items 502 and 503 as origins, each with its own
  // store, 4 and 5, and product 10 as destination.
  EXPECT_EQ(Post_Reclassificacao(*conn_, "601", "U", "EP", "N"), "OK");
  const auto pedidos = api.Requisicoes();
  ASSERT_EQ(pedidos.size(), 2u);
  EXPECT_EQ(pedidos[0].corpo,
            Corpo("insert", 600, "2026-12-07 00:00:00", "OP600",
                  {Item(10, 9, 20, "2.0", "27.0"), Item(10, 9, 30, "1.0", "8.0")}));
  EXPECT_EQ(pedidos[1].corpo,
            Corpo("update", 601, "2026-12-06 00:00:00", "EP601",
                  {Item(502, 4, 10, "2.0", "190.0"), Item(503, 5, 10, "1.0", "50.0")}));

  // A table that converts nothing posts nothing; a deboned order whose movements are none of
  // the reclassification has a header without items.
  conn_->ExecSQL("UPDATE KAPRO_PCP.TABELA_PCP SET OPERACAO = 'D' WHERE ID_TABELA_PCP = 600");
  // With OPERACAO no longer 'C' the table is no conversion, and the call ends in "OK" without a
  // request.
  EXPECT_EQ(Post_Reclassificacao(*conn_, "600", "I", "OP", "N"), "OK");
  // Type 2 is classified 'S', so this removes every reclassification movement while the order and
  // table stay; hence the message about a missing item instead of "OK".
  conn_->ExecSQL("UPDATE KAPRO_VEN.CONTA_CORRENTE_PRODUTO SET ID_TIPO_MOVIMENTACAO = 2");
  EXPECT_EQ(Post_Reclassificacao(*conn_, "601", "I", "EP", "N"),
            "Não foi encontrado o item para a Reclassificacao informada: 601");
  EXPECT_EQ(api.Requisicoes().size(), 2u);
}

TEST_F(Reclassificacao, AnswersItRefusesBecomeTheResultAndAreLogged) {
  Integracao(api.Endereco());
  // status and corpo are what the API answers. resultado is what the caller gets back, mensagem
  // the text kept in the log, and log the situation with its still-to-resolve flag.
  struct Caso {
    int status;
    std::string corpo, resultado, mensagem, log;
  };
  // Expected when the answer is valid JSON but lacks the status and message members, even though
  // the HTTP status is 200.
  const std::string fora =
      "Atenção Json fora do padrão esperado pelo Quorvane ERP! Campos esperados: status e "
      "message, por favor verifique!";
  // Just the 500 counts as a server failure; the 403 and the refused answers with status 200 are
  // logged as the client's. What comes back varies: the message alone for a refused status, the
  // raw text for a body that is not JSON, and an error document made by the connector for the
  // empty 403, which the log holds with its members sorted.
  const Caso casos[] = {
      {200, R"({"status":"ERRO","message":"estoque fechado"})", "estoque fechado",
       R"({"errorCode":"404","message":"estoque fechado","status":"Erro"})",
       "Integração Pendente (Cliente)|1"},
      {200, R"({"ok":true})", fora, fora, "Integração Pendente (Cliente)|1"},
      {500, "falhou no servidor", "falhou no servidor", "falhou no servidor",
       "Integração Pendente (Servidor)|1"},
      {403, "", R"({"errorCode":"404","status":"Erro","message":"403 : Permissão negada"})",
       R"({"errorCode":"404","message":"403 : Permissão negada","status":"Erro"})",
       "Integração Pendente (Cliente)|1"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.corpo);
    // Empties the log so that the row read below belongs to this case and no earlier pending row
    // takes part.
    conn_->ExecSQL("DELETE FROM KAPRO_MAT.INTEGRACAO_LOG");
    api.status = c.status;
    api.corpo = c.corpo;
    EXPECT_EQ(Post_Reclassificacao(*conn_, "77", "I", "FAT", "N"), c.resultado);
    // The highest id is read because one exchange can write two rows, and the failure is the later
    // one.
    EXPECT_EQ(Texto("SELECT SITUACAO || '|' || RESOLVE_INTEGRACAO || '|' || MENSAGEM_RETORNO "
                    "FROM KAPRO_MAT.INTEGRACAO_LOG WHERE ID_INTEGRACAO_LOG = (SELECT "
                    "MAX(ID_INTEGRACAO_LOG) FROM KAPRO_MAT.INTEGRACAO_LOG)"),
              c.log + "|" + c.mensagem);
  }
  // A refused status is logged twice: the exchange as it went, then the pending failure.
  conn_->ExecSQL("DELETE FROM KAPRO_MAT.INTEGRACAO_LOG");
  api.status = 200;
  api.corpo = R"({"status":"ERRO","message":"estoque fechado"})";
  Post_Reclassificacao(*conn_, "77", "I", "FAT", "N");
  // The first row keeps the exchange as concluded with nothing to resolve, since HTTP went
  // through; the second carries the flag 1. Id(-1) and Id(0) are both counted from the newest row,
  // so they are read after the post.
  EXPECT_EQ(Logs(),
            (std::vector<std::string>{Id(-1) + "Integração Concluida|0|0|INCLUSÃO|77",
                                      Id(0) + "Integração Pendente (Cliente)|1|0|INCLUSÃO|77"}));
}

// Pending rows are matched by document and operation. Three inserts of load list 77 form a chain
// in which each failed row points at the next exchange, while an update in between keeps its own
// pending row.
TEST_F(Reclassificacao, ALaterExchangeOfTheDocumentResolvesItsPendingRow) {
  Integracao(api.Endereco());
  api.status = 503;
  api.corpo = "fora do ar";
  EXPECT_EQ(Post_Reclassificacao(*conn_, "77", "I", "FAT", "N"), "fora do ar");
  EXPECT_EQ(Texto("SELECT ULTIMA_MENSAGEM FROM KAPRO_MAT.INTEGRACAO_RECURSO"),
            "Integração com pendências");
  // Kept now because the next post moves the highest id. Its trailing "|" also serves as the
  // separator where an id is used in the middle of an expected line.
  const std::string primeiro = Id(0);
  // The row of another operation stays pending.
  EXPECT_EQ(Post_Reclassificacao(*conn_, "77", "U", "FAT", "N"), "fora do ar");
  const std::string outro = Id(0);
  // A marker, to show whether later posts rewrite the resource's last message. It is still there
  // at the end, so neither the third failure nor the final success replaced it while the update's
  // row was pending.
  conn_->ExecSQL("UPDATE KAPRO_MAT.INTEGRACAO_RECURSO SET ULTIMA_MENSAGEM = 'antes'");
  EXPECT_EQ(Post_Reclassificacao(*conn_, "77", "I", "FAT", "N"), "fora do ar");
  const std::string segundo = Id(0);
  // A 201 with an empty message is accepted just like the 200 of the other tests.
  api.status = 201;
  api.corpo = R"({"status":"OK","message":""})";
  EXPECT_EQ(Post_Reclassificacao(*conn_, "77", "I", "FAT", "N"), "OK");
  const std::string terceiro = Id(0);
  // A resolved row keeps its situation text and changes two columns: the flag drops to 0 and the
  // id of the resolving row is filled in. That is why the first and third lines still read as
  // pending, the first pointing at segundo and the third at terceiro. The update's row keeps flag
  // 1 and id 0.
  EXPECT_EQ(Logs(), (std::vector<std::string>{
                        primeiro + "Integração Pendente (Servidor)|0|" + segundo + "INCLUSÃO|77",
                        outro + "Integração Pendente (Servidor)|1|0|ALTERAÇÃO|77",
                        segundo + "Integração Pendente (Servidor)|0|" + terceiro + "INCLUSÃO|77",
                        terceiro + "Integração Concluida|0|0|INCLUSÃO|77"}));
  EXPECT_EQ(Texto("SELECT ULTIMA_MENSAGEM FROM KAPRO_MAT.INTEGRACAO_RECURSO"), "antes");
}

// The demo's webhooks API and load list, with the API's local stand-in on a free port: the
// load list's two cuts are posted and the exchange logged as concluded.
TEST_F(Reclassificacao, TheDemoLoadListPostsToTheLocalStandIn) {
  // The script is cut into statements because they are run one at a time. It brings its own
  // integration row, 86120, so Integracao is not called here.
  for (const std::string& c : db::SplitStatements(ReadFileBytes(
           std::filesystem::path(KAPRO_SOURCE_DIR) / "database/demo/demo_reclassificacao.sql")))
    conn_->ExecSQL(c);
  net::ServidorRoteiro parceiro;
  // Loads the scripted answers of the "webhooks" partner into the server; without them the post
  // below would have nothing valid to receive, so the test stops here if the name is unknown.
  ASSERT_TRUE(frete::RoteiroParceiroLocal("webhooks", parceiro));
  conn_->ExecSQL("UPDATE KAPRO_MAT.INTEGRACAO_API SET URL = :u WHERE ID_INTEGRACAO_API = 86120",
                 {Variant(parceiro.Endereco())});
  EXPECT_EQ(Post_Reclassificacao(*conn_, "86120", "I", "FAT", "N"), "OK");
  const auto pedidos = parceiro.Pedidos();
  ASSERT_EQ(pedidos.size(), 1u);
  EXPECT_EQ(pedidos[0].Caminho, "/webhooks/reclassificacao");
  // Only the fields of interest are picked from the parsed body, unlike the full text comparisons
  // above, so the demo data can gain other fields without breaking this test.
  const auto itens = nlohmann::json::parse(pedidos[0].Corpo)["dados"]["itens"];
  ASSERT_EQ(itens.size(), 2u);
  EXPECT_EQ(itens[0]["codigo_produto_origem"], 86122.0);
  EXPECT_EQ(itens[0]["peso"], 22.5);
  EXPECT_EQ(itens[1]["codigo_produto_origem"], 86123.0);
  EXPECT_EQ(Logs(), std::vector<std::string>{Id(0) + "Integração Concluida|0|0|INCLUSÃO|86120"});
}

TEST_F(Reclassificacao, TheConnectorsLocalFailures) {
  webhooks::TConexao conexao(*conn_);
  int status = 0;
  // The braces form a JSON object with one member, {"a":1}; its content is irrelevant, as these
  // cases are about the connector itself.
  const nlohmann::ordered_json documento = {{"a", 1}};
  // No integration row exists yet, so there is no address to call. The connector answers with an
  // error document instead of raising; this check therefore has to come before Integracao below.
  EXPECT_EQ(conexao.RequestJson("QuorvaneWebhooks", "I", "x", "1", documento, status, "I", "N"),
            R"({"errorCode":"404","status":"Erro","message":"URL API não informado."})");

  // Nothing listens on the discard port: the refused connection raises and is logged so.
  Integracao("http://127.0.0.1:9");
  // The refused connection does not escape as an exception: its text becomes the result, and it is
  // recognised by the address it names, as the rest may differ between systems.
  EXPECT_NE(Post_Reclassificacao(*conn_, "77", "I", "FAT", "N").find("127.0.0.1:9"),
            std::string::npos);
  EXPECT_EQ(Texto("SELECT SITUACAO FROM KAPRO_MAT.INTEGRACAO_LOG"),
            "Conexão Recusada (Servidor não está online)");

  // A consult letter sends nothing: the empty answer is outside the expected form.
  EXPECT_THROW(conexao.RequestJson("QuorvaneWebhooks", "G", "webhooks/reclassificacao", "1",
                                   documento, status, "G", "N"),
               Exception);
  // The consult raised, yet its row was written first, so a failure outside the expected form
  // still leaves a trace. Key '1' tells it from the row of load list 77.
  EXPECT_EQ(Texto("SELECT IDENTIFICADOR FROM KAPRO_MAT.INTEGRACAO_LOG WHERE CHAVE = '1'"),
            "CONSULTA");
}

}  // namespace
}  // namespace kapro
