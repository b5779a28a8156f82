#pragma once
// A demo database in a fresh temporary file (or with KAPRO_TEST_ON_SERVER=1 in a database of its
// own on the server), created once per test.
#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>

#include "core/textfile.h"
#include "database/loader.h"
#include "platform/db/sql_lexer.h"
#include "tests/database/create_test_database.h"
#include "tests/platform/db/db_fixture.h"

namespace kapro::database::testing {

inline constexpr const char* kRolePassword = "ROLE4TESTS";
inline constexpr const char* kDemoPassword = db::testing::kDemoPassword;

class DatabaseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    database = std::make_unique<db::testing::TestDatabase>(
        "kapro_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    path = database->Params().Database;
    CreateOptions options;
    options.RolePassword = kRolePassword;
    options.DemoPassword = kDemoPassword;
    testing::CreateTestDatabase(path, options);
  }
  void TearDown() override { database.reset(); }

  std::unique_ptr<db::Connection> Open(const std::string& user = "",
                                       const std::string& password = "") {
    db::ConnectParams params;
    params.Database = path;
    params.UserName = user;
    params.Password = password;
    return OpenDatabase(params);
  }

  std::unique_ptr<db::testing::TestDatabase> database;
  std::string path;  // the file, or the server's connection text
};

// The demo database with the demo user logged on and the application role set, as a desk's
// forms run on it.
class SessaoDemoTest : public DatabaseTest {
 protected:
  void SetUp() override {
    DatabaseTest::SetUp();
    conn = Open("demo", kDemoPassword);
    conn->ExecSQL(std::string("SET ROLE KAPRO_USER IDENTIFIED BY ") + kRolePassword);
  }
  void TearDown() override {
    conn.reset();
    DatabaseTest::TearDown();
  }
  // The text of `sql`'s first value, "" for none or null.
  std::string Texto(const std::string& sql) {
    const Variant v = conn->SelectValue(sql);
    return v.IsNullOrEmpty() ? std::string() : v.AsString();
  }
  std::unique_ptr<db::Connection> conn;
};

// The system's schema without the demo, in a folder of its own removed at the end (with
// KAPRO_TEST_ON_SERVER=1 in a database of its own on the server), for fixtures that load their
// own rows.
class BancoCarregado {
 public:
  explicit BancoCarregado(const std::string& prefixo) {
    static std::atomic<int> contador{0};
    pasta = std::filesystem::temp_directory_path() /
            (prefixo + "-" + std::to_string(getpid()) + "-" + std::to_string(contador++));
    std::filesystem::remove_all(pasta);
    std::filesystem::create_directories(pasta);
    const std::string arquivo = db::testing::LoaderTarget((pasta / "base.db").string(), servidor);
    testing::CreateTestDatabase(arquivo, {});
    db::ConnectParams params;
    params.Database = arquivo;
    conn = OpenDatabase(params);
  }
  ~BancoCarregado() {
    conn.reset();
    servidor.reset();
    std::error_code erro;
    std::filesystem::remove_all(pasta, erro);
  }
  BancoCarregado(const BancoCarregado&) = delete;
  BancoCarregado& operator=(const BancoCarregado&) = delete;

  // Runs the statements of a file of the source tree ("database/demo/demo_prints.sql").
  void Executa(const std::string& arquivo) {
    const std::string sql = ReadFileBytes(std::filesystem::path(KAPRO_SOURCE_DIR) / arquivo);
    for (const std::string& comando : db::SplitStatements(sql)) conn->ExecSQL(comando);
  }

  std::filesystem::path pasta;
  std::unique_ptr<db::testing::TestDatabase> servidor;
  std::unique_ptr<db::Connection> conn;
};

}  // namespace kapro::database::testing
