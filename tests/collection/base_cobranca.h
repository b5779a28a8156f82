#pragma once
// A fresh database with the collection fixture (tests/collection/fixtures/cobranca.sql) and
// the collection routines registered, in a temporary folder of its own, named from `nome`
// (benches name theirs apart from the tests').
#include <filesystem>
#include <memory>
#include <string_view>

#include "platform/db/connection.h"
#include "tests/platform/db/db_fixture.h"

namespace kapro::teste {

struct BaseCobranca {
  explicit BaseCobranca(std::string_view nome = "kapro-cobranca");
  ~BaseCobranca();
  BaseCobranca(const BaseCobranca&) = delete;
  BaseCobranca& operator=(const BaseCobranca&) = delete;

  // Whether the remittance is stamped as sent.
  bool Carimbada(double remessa) const;

  std::filesystem::path Pasta;                          // temporary folder, removed at the end
  std::filesystem::path Saida;                          // Pasta / "remessas", created empty
  std::unique_ptr<db::testing::TestDatabase> Servidor;  // on a server: its database
  std::string Alvo;  // the database file, or the server's connection text
  std::unique_ptr<db::Connection> Conn;
};

}  // namespace kapro::teste
