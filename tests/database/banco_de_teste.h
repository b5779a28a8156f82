#pragma once
// A test's own database: a fresh folder under the temporary one and a new database in it (with
// KAPRO_TEST_ON_SERVER=1 on the server), opened, and dropped with its folder when the test ends.
#include <gtest/gtest.h>
#include <unistd.h>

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

namespace kapro::database::testing {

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
    std::unique_ptr<db::testing::TestDatabase>& servidor, const CreateOptions& opcoes = {}) {
  const std::string arquivo = db::testing::LoaderTarget((pasta / nome).string(), servidor);
  CreateTestDatabase(arquivo, opcoes);
  db::ConnectParams params;
  params.Database = arquivo;
  return OpenDatabase(params);
}

class BancoDeTeste : public ::testing::Test {
 protected:
  // Opens database `nome` made anew in a new folder named from `prefixo`.
  void AbreBanco(const std::string& prefixo, const std::string& nome,
                 const CreateOptions& opcoes = {}) {
    pasta_ = PastaNova(prefixo);
    conn_ = BancoNovo(pasta_, nome, servidor_, opcoes);
  }
  // A fixture's forms and everything else that holds the connection go before this runs.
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
  // The first value of `sql` as a number, 0 for none or null.
  double Numero(const std::string& sql, const std::vector<Variant>& p = {}) {
    const Variant v = Valor(sql, p);
    return v.IsNullOrEmpty() ? 0 : v.AsFloat();
  }

  std::filesystem::path pasta_;
  std::unique_ptr<db::testing::TestDatabase> servidor_;
  std::unique_ptr<db::Connection> conn_;
};

}  // namespace kapro::database::testing
