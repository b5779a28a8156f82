#pragma once
// A fresh database in a temporary folder of its own: the schema, the rows the receivables demo
// stands on (tests/receivables/fixtures/base.sql), the receivables demo file itself and a
// settled title, with the demo user's session and the database clock at noon of `hoje` (with
// KAPRO_TEST_ON_SERVER=1 the database is one of its own on the server).
#include <filesystem>
#include <memory>

#include "core/datetime.h"
#include "platform/db/connection.h"
#include "tests/platform/db/db_fixture.h"

namespace kapro::teste {

struct BaseReceber {
  explicit BaseReceber(TDateTime hoje);
  ~BaseReceber();
  BaseReceber(const BaseReceber&) = delete;
  BaseReceber& operator=(const BaseReceber&) = delete;

  std::filesystem::path Pasta;
  std::unique_ptr<db::testing::TestDatabase> Servidor;  // the database on the server
  std::unique_ptr<db::Connection> Conn;
};

}  // namespace kapro::teste
