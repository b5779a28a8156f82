#pragma once
// A fresh database with the payment fixtures (tests/payments/fixtures/pagamentos.sql and
// bancos.sql), its clock on 08/03/2025 14:30:15, in a temporary folder of its own (with
// KAPRO_TEST_ON_SERVER=1 the database is one of its own on the server).
#include <filesystem>
#include <memory>

#include "platform/db/connection.h"
#include "tests/platform/db/db_fixture.h"

namespace kapro::teste {

struct BasePagamentos {
  BasePagamentos();
  ~BasePagamentos();
  BasePagamentos(const BasePagamentos&) = delete;
  BasePagamentos& operator=(const BasePagamentos&) = delete;

  std::filesystem::path Pasta;                          // temporary folder, removed at the end
  std::filesystem::path Saida;                          // Pasta / "pagamentos", created empty
  std::unique_ptr<db::testing::TestDatabase> Servidor;  // the database on the server
  db::ConnectParams Parametros;                         // what Conn opened, for another desk
  std::unique_ptr<db::Connection> Conn;
};

}  // namespace kapro::teste
