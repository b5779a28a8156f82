#pragma once
// A demo database in a fresh temporary file, created once per test.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "database/loader.h"

namespace kapro::database::testing {

inline constexpr const char* kRolePassword = "ROLE4TESTS";
inline constexpr const char* kDemoPassword = "demo-password";

class DatabaseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    path = ::testing::TempDir() + "kapro_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".db";
    Remove();
    CreateOptions options;
    options.RolePassword = kRolePassword;
    options.DemoPassword = kDemoPassword;
    CreateDatabase(path, options);
  }
  void TearDown() override { Remove(); }

  void Remove() {
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(path + suffix);
  }

  std::unique_ptr<db::Connection> Open(const std::string& user = "",
                                       const std::string& password = "") {
    db::ConnectParams params;
    params.Database = path;
    params.UserName = user;
    params.Password = password;
    return OpenDatabase(params);
  }

  std::string path;
};

}  // namespace kapro::database::testing
