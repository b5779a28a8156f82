#pragma once
// A freight test's own database: a fresh folder under the temporary one and a new database in
// it (with KAPRO_TEST_ON_SERVER=1 on the server), opened.
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "database/loader.h"
#include "platform/db/connection.h"
#include "tests/database/create_test_database.h"
#include "tests/platform/db/db_fixture.h"

namespace kapro::teste {

// A new empty folder named from `prefixo`, the process and a count.
inline std::filesystem::path PastaNova(const std::string& prefixo) {
  static std::atomic<int> contador{0};
  const std::filesystem::path pasta =
      std::filesystem::temp_directory_path() /
      (prefixo + std::to_string(getpid()) + "-" + std::to_string(contador++));
  std::filesystem::remove_all(pasta);
  std::filesystem::create_directories(pasta);
  return pasta;
}

// Database `nome` made anew in `pasta`, or on the server held by `servidor`, and opened.
inline std::unique_ptr<db::Connection> BancoNovo(
    const std::filesystem::path& pasta, const std::string& nome,
    std::unique_ptr<db::testing::TestDatabase>& servidor,
    const database::CreateOptions& opcoes = {}) {
  const std::string arquivo = db::testing::LoaderTarget((pasta / nome).string(), servidor);
  database::testing::CreateTestDatabase(arquivo, opcoes);
  db::ConnectParams params;
  params.Database = arquivo;
  return database::OpenDatabase(params);
}

// The database of a freight test, dropped with its folder when the test ends.
class BaseFrete : public ::testing::Test {
 protected:
  // Opens database `nome` made anew in a new folder named from `prefixo`.
  void AbreBanco(const std::string& prefixo, const std::string& nome,
                 const database::CreateOptions& opcoes = {}) {
    pasta_ = PastaNova(prefixo);
    conn_ = BancoNovo(pasta_, nome, servidor_, opcoes);
  }
  void TearDown() override {
    conn_.reset();
    servidor_.reset();
    std::error_code erro;
    std::filesystem::remove_all(pasta_, erro);
  }
  void Exec(const std::string& sql, const std::vector<Variant>& p = {}) { conn_->ExecSQL(sql, p); }
  Variant Valor(const std::string& sql, const std::vector<Variant>& p = {}) {
    return conn_->SelectValue(sql, p);
  }

  std::filesystem::path pasta_;
  std::unique_ptr<db::testing::TestDatabase> servidor_;
  std::unique_ptr<db::Connection> conn_;
};

}  // namespace kapro::teste
