#pragma once
// A new database created by the loader with its demo data (a file, or with
// KAPRO_TEST_ON_SERVER=1 a database of its own on the server), opened with the routines.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "database/loader.h"
#include "platform/db/connection.h"
#include "tests/database/create_test_database.h"
#include "tests/platform/db/db_fixture.h"

namespace kapro {

class DatabaseTest : public testing::Test {
 protected:
  void SetUp() override {
    database_ = std::make_unique<db::testing::TestDatabase>("framework_db_" +
                                                            db::testing::CurrentTestName());
    const std::string target = database_->Params().Database;
    database::CreateOptions options;
    options.DemoPassword = db::testing::kDemoPassword;
    database::testing::CreateTestDatabase(target, options);
    db::ConnectParams params;
    params.Database = target;
    conn_ = database::OpenDatabase(params);
    conn_->Session().User = "DEMO";
    conn_->Session().Company = 1;
  }
  void TearDown() override {
    conn_.reset();
    database_.reset();
  }
  db::Connection& conn() { return *conn_; }

 private:
  std::unique_ptr<db::testing::TestDatabase> database_;
  std::unique_ptr<db::Connection> conn_;
};

}  // namespace kapro
