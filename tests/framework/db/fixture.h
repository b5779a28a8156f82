#pragma once
// A new database file created by the loader with its demo data, opened with the routines.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include <unistd.h>

#include "database/loader.h"
#include "platform/db/connection.h"

namespace kapro {

class DatabaseTest : public testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps runs of other build folders on the same machine apart.
    path_ = testing::TempDir() + "framework_db_" +
            testing::UnitTest::GetInstance()->current_test_info()->name() + "_" +
            std::to_string(getpid()) + ".db";
    std::remove(path_.c_str());
    database::CreateOptions options;
    options.DemoPassword = "demo-test";
    database::CreateDatabase(path_, options);
    db::ConnectParams params;
    params.Database = path_;
    conn_ = database::OpenDatabase(params);
    conn_->Session().User = "DEMO";
    conn_->Session().Company = 1;
  }
  void TearDown() override {
    conn_.reset();
    for (const char* suffix : {"", "-wal", "-shm"}) std::remove((path_ + suffix).c_str());
  }
  db::Connection& conn() { return *conn_; }

 private:
  std::string path_;
  std::unique_ptr<db::Connection> conn_;
};

}  // namespace kapro
