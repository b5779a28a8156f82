#pragma once
// The demo database of a test (with KAPRO_TEST_ON_SERVER=1 a database of its own on the server)
// opened as its owner, the session's user DEMO of company 1, as a desk's forms run offscreen.
#include <memory>

#include "platform/db/connection.h"
#include "tests/database/database_fixture.h"
#include "tests/framework/forms/qt_app.h"

namespace kapro::database::testing {

class DemoNaEmpresa : public DatabaseTest {
 protected:
  void SetUp() override {
    EnsureQtApp();
    DatabaseTest::SetUp();
    conn_ = Open();
    conn_->Session().User = "DEMO";
    conn_->Session().Company = 1;
  }
  // A fixture's forms go before this runs.
  void TearDown() override {
    conn_.reset();
    DatabaseTest::TearDown();
  }

  std::unique_ptr<db::Connection> conn_;
};

}  // namespace kapro::database::testing
