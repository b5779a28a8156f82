#pragma once
// Databases for the tests of the connection layer: SQLite, or with KAPRO_TEST_ON_SERVER=1 a
// database of its own on the PostgreSQL server that KAPRO_TEST_PG names (a connection text
// such as postgresql://kapro@127.0.0.1:5432/postgres), dropped when the test ends.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/db/connection.h"

namespace kapro::db::testing {

// The server the tests run on, empty for SQLite.
inline std::string TestServer() {
  const char* on = std::getenv("KAPRO_TEST_ON_SERVER");
  if (!on || std::string(on) != "1") return {};
  const char* server = std::getenv("KAPRO_TEST_PG");
  if (!server || !*server) {
    ADD_FAILURE() << "KAPRO_TEST_ON_SERVER=1 needs KAPRO_TEST_PG naming the server";
    return {};
  }
  return server;
}

// The demo user's password in every test database: on a server the user is one role of the
// whole cluster, whose password each test database's loader sets again while others log on.
inline constexpr const char* kDemoPassword = "demo-senha";

inline bool OnServer() {
  return !TestServer().empty();
}

// Skips a test of what only the SQLite back end has (its files, its pragmas, its handle).
#define KAPRO_SQLITE_ONLY(why) \
  if (::kapro::db::testing::OnServer()) GTEST_SKIP() << "SQLite only: " << why

// The server's connection text `server` with another database.
inline std::string ServerTarget(const std::string& server, const std::string& database) {
  const size_t scheme = server.find("://");
  if (scheme == std::string::npos) return server + " dbname=" + database;
  const size_t slash = server.find('/', scheme + 3);
  const size_t query = server.find('?', scheme + 3);
  const std::string rest = query == std::string::npos ? "" : server.substr(query);
  return server.substr(0, std::min(slash, query)) + "/" + database + rest;
}

// The database a connection text of ServerTarget names.
inline std::string ServerDatabase(const std::string& target) {
  const size_t scheme = target.find("://");
  if (scheme == std::string::npos) return target.substr(target.rfind("dbname=") + 7);
  const size_t slash = target.find('/', scheme + 3);
  return target.substr(slash + 1, target.find('?', slash) - slash - 1);
}

// Has each INSERT or UPDATE (`evento`) of the table `tabela` run `antes` (a statement, or none)
// and then fail with "falha injetada" while `quando` holds (an SQL condition): a trigger named
// KAPRO.`nome`, on the server with its PL/pgSQL function of the same name. `antes` and `quando`
// name tables as both back ends read them inside a trigger (KAPRO.X, not mapped on the server).
inline void FalhaAoEscrever(Connection& c, const std::string& nome, const std::string& tabela,
                            const std::string& evento, const std::string& antes = {},
                            const std::string& quando = "1 = 1") {
  const std::string primeiro = antes.empty() ? "" : antes + "; ";
  if (!OnServer()) {
    c.ExecSQL("CREATE TRIGGER KAPRO." + nome + " BEFORE " + evento + " ON " + tabela + " BEGIN " +
              primeiro + "SELECT RAISE(ABORT, 'falha injetada') WHERE " + quando + "; END");
    return;
  }
  std::string corpo = "BEGIN " + primeiro + "IF " + quando +
                      " THEN RAISE EXCEPTION 'falha injetada'; END IF; RETURN NEW; END";
  for (size_t p = 0; (p = corpo.find('\'', p)) != std::string::npos; p += 2)
    corpo.insert(p, 1, '\'');
  c.ExecSQL("CREATE FUNCTION KAPRO." + nome + "() RETURNS TRIGGER LANGUAGE plpgsql AS '" + corpo +
            "'");
  c.ExecSQL("CREATE TRIGGER " + nome + " BEFORE " + evento + " ON " + tabela +
            " FOR EACH ROW EXECUTE FUNCTION KAPRO." + nome + "()");
}

// One test's database. On SQLite a file in the test folder (or ":memory:" when no second
// connection needs it).
class TestDatabase {
 public:
  explicit TestDatabase(const std::string& name, bool file = true) : server_(TestServer()) {
    if (server_.empty()) {
      // The process id keeps runs of other build folders on the same machine apart.
      path_ =
          file ? ::testing::TempDir() + name + "_" + std::to_string(getpid()) + ".db" : ":memory:";
      Remove();
      return;
    }
    static std::atomic<int> counter{0};
    name_ = "kapro_t" + std::to_string(getpid()) + "_" + std::to_string(counter++);
    Admin().ExecSQL("CREATE DATABASE " + name_);
    // The application role of a database made here (by erp-host init, a test) is its own: the
    // roles are the cluster's, and tests running at once give theirs other passwords.
    Admin().ExecSQL("ALTER DATABASE " + name_ + " SET kapro.app_role = " + name_ + "_role");
  }
  ~TestDatabase() {
    if (server_.empty()) {
      Remove();
      return;
    }
    try {
      Admin().ExecSQL("DROP DATABASE IF EXISTS " + name_ + " WITH (FORCE)");
      Admin().ExecSQL("DROP ROLE IF EXISTS " + name_ + "_role");
    } catch (const EDatabaseError& e) {
      ADD_FAILURE() << e.what();
    }
  }
  TestDatabase(const TestDatabase&) = delete;
  TestDatabase& operator=(const TestDatabase&) = delete;

  ConnectParams Params() const {
    ConnectParams params;
    params.Create = true;
    params.BusyTimeoutMs = 20000;
    params.Database = server_.empty() ? path_ : Target(name_);
    return params;
  }
  std::unique_ptr<Connection> Open() const { return Connection::Open(Params()); }

 private:
  std::string Target(const std::string& database) const { return ServerTarget(server_, database); }
  Connection& Admin() {
    if (!admin_) {
      ConnectParams params;
      params.Database = server_;
      admin_ = Connection::Open(params);
    }
    return *admin_;
  }
  void Remove() const {
    if (path_ == ":memory:") return;
    for (const char* suffix : {"", "-wal", "-shm"}) std::remove((path_ + suffix).c_str());
  }

  std::string server_;
  std::string path_;
  std::string name_;
  std::unique_ptr<Connection> admin_;
};

// Where a fixture has the loader create its database: the file `path`, or on the server a
// database of its own, which `server` keeps until the fixture ends.
inline std::string LoaderTarget(const std::string& path, std::unique_ptr<TestDatabase>& server) {
  if (!OnServer()) return path;
  server = std::make_unique<TestDatabase>("loader");
  return server->Params().Database;
}

inline std::string CurrentTestName() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  return std::string(info->test_suite_name()) + "_" + info->name();
}

class DbTest : public ::testing::Test {
 protected:
  TestDatabase db{CurrentTestName(), false};
  std::unique_ptr<Connection> conn = OpenTest();

  std::unique_ptr<Connection> OpenTest() {
    auto c = db.Open();
    c->SetClock([] { return EncodeDateTime({2024, 3, 15}, {10, 30, 0, 0}); });
    return c;
  }
  Variant Value(std::string_view sql, const std::vector<Variant>& params = {}) {
    return conn->SelectValue(sql, params);
  }
  std::string Text(std::string_view sql, const std::vector<Variant>& params = {}) {
    return Value(sql, params).AsString();
  }
};

}  // namespace kapro::db::testing
