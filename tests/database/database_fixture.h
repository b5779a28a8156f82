#pragma once
// A demo database in a fresh temporary file (or with KAPRO_TEST_ON_SERVER=1 in a database of its
// own on the server), created once per test.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "database/loader.h"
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
    CreateDatabase(path, options);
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

}  // namespace kapro::database::testing
