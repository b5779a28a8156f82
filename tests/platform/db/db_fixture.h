#pragma once
// An in-memory database with a fixed clock, for the tests of the connection layer.
#include <gtest/gtest.h>

#include <memory>

#include "platform/db/connection.h"

namespace kapro::db::testing {

inline std::unique_ptr<Connection> OpenMemory() {
  ConnectParams params;
  params.Database = ":memory:";
  params.Create = true;
  auto conn = Connection::Open(params);
  conn->SetClock([] { return EncodeDateTime({2024, 3, 15}, {10, 30, 0, 0}); });
  return conn;
}

class DbTest : public ::testing::Test {
 protected:
  std::unique_ptr<Connection> conn = OpenMemory();

  Variant Value(std::string_view sql, const std::vector<Variant>& params = {}) {
    return conn->SelectValue(sql, params);
  }
  std::string Text(std::string_view sql, const std::vector<Variant>& params = {}) {
    return Value(sql, params).AsString();
  }
};

}  // namespace kapro::db::testing
