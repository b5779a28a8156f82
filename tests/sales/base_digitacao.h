#pragma once
// A database with the demo company and the order entry demo (database/demo/demo_pedidos.sql),
// the session's user DEMO of company 1 (with KAPRO_TEST_ON_SERVER=1 a database of its own on
// the server).
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>

#include "core/textfile.h"
#include "database/loader.h"
#include "platform/db/connection.h"
#include "platform/db/sql_lexer.h"
#include "tests/database/create_test_database.h"
#include "tests/database/parametros_vendas.h"
#include "tests/platform/db/db_fixture.h"

namespace kapro::teste {

namespace fs = std::filesystem;

class BaseDigitacao : public ::testing::Test {
 protected:
  BaseDigitacao() {
    static std::atomic<int> contador{0};
    pasta = fs::temp_directory_path() /
            ("kapro-digitacao-" + std::to_string(getpid()) + "-" + std::to_string(contador++));
    fs::remove_all(pasta);
    fs::create_directories(pasta);
    const std::string arquivo = db::testing::LoaderTarget((pasta / "base.db").string(), servidor);
    database::testing::CreateTestDatabase(arquivo, {});
    db::ConnectParams params;
    params.Database = arquivo;
    conn = database::OpenDatabase(params);
    conn->Session().User = "DEMO";
    conn->Session().Company = 1;
    const fs::path raiz(KAPRO_SOURCE_DIR);
    for (const fs::path& p :
         {raiz / "database/demo/demo.sql", raiz / "database/demo/demo_pedidos.sql"})
      for (const std::string& c : db::SplitStatements(ReadFileBytes(p))) conn->ExecSQL(c);
    // Company 1's sales parameters and credit permission are the tests' own.
    database::testing::ParametrosVendas(
        *conn, 1,
        "FILTRO_CATEGORIA_PEDIDO, FILTRO_DIGITACAO_PEDIDO, UTILIZA_FRETE_PEDIDO, FRETE_PADRAO, "
        "VERSAO_XML_NFE, ATIVAR_CONTROLE_ANALI_CREDITO, ID_ESPECIE_COBRANCA_PADRAO, "
        "DIAS_MAXIMO_ENTREGA",
        "0, 'R', 1, 0, '4.00', 1, 391, 30");
    conn->ExecSQL(
        "INSERT INTO KAPRO_VEN.PERMISSAO_ANALISE_CREDITO (CODIGO_EMPRESA, USUARIO, "
        "SOLICITAR_CREDITO) VALUES (1, 'DEMO', 1)");
  }
  ~BaseDigitacao() override {
    conn.reset();
    servidor.reset();
    std::error_code erro;
    fs::remove_all(pasta, erro);
  }
  Variant Valor(const std::string& sql) { return conn->SelectValue(sql); }
  // The session's user works with company 1, the company the order list opens on.
  void UsuarioDaEmpresa() {
    conn->ExecSQL(
        "INSERT INTO KAPRO.USUARIO_EMPRESA (USERNAME, CODIGO_EMPRESA) VALUES ('DEMO', 1)");
  }

  fs::path pasta;
  std::unique_ptr<db::testing::TestDatabase> servidor;
  std::unique_ptr<db::Connection> conn;
};

}  // namespace kapro::teste
