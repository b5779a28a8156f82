#pragma once
// A Qt application, and databases for the frames: the tables and stand-ins of the database's
// routines that the frames call, each call written to a log.
#include <QApplication>
#include <QTemporaryDir>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "core/format.h"
#include "database/loader.h"
#include "framework/app/library_database.h"
#include "platform/db/connection.h"
#include "tests/database/create_test_database.h"
#include "tests/platform/db/db_fixture.h"

namespace kapro::testing {

inline void EnsureQtApp() {
  static int argc = 1;
  static char name[] = "app_tests";
  static char* argv[] = {name, nullptr};
  if (!QApplication::instance()) new QApplication(argc, argv);
}

inline db::RoutineSpec Spec(db::RoutineBody body) {
  db::RoutineSpec spec;
  spec.Body = std::move(body);
  return spec;
}

inline constexpr const char* kRolePassword = "K4PR0TESTEROLE";

// Stand-ins of the routines of the session set-up and of the error translation; every call
// goes to `log` ("nls", "empresa=5", "erro:<message>").
inline void PrepareSession(db::Connection& c, std::vector<std::string>& log) {
  c.RegisterRoutine("KAPRO.SET_NLS_PARAMETERS", Spec([&log](db::RoutineCall&) -> Variant {
                      log.push_back("nls");
                      return {};
                    }));
  c.RegisterRoutine("KAPRO.PKG_KAPRO.SET_EMPRESA", Spec([&log](db::RoutineCall& call) -> Variant {
                      log.push_back("empresa=" + FloatToStr(call.Arg(0).AsFloat()));
                      return {};
                    }));
}

// A new database in a temporary folder (with KAPRO_TEST_ON_SERVER=1 a database of its own on
// the server; role password kRolePassword, demo data). Every connection a LibraryDatabase
// opens goes to it, and `prepare` runs on it first.
struct TempDatabase {
  QTemporaryDir dir;
  std::unique_ptr<db::testing::TestDatabase> server;  // on a server: its database
  std::string path = db::testing::LoaderTarget(dir.filePath("kapro.db").toStdString(), server);
  std::function<void(db::Connection&)> prepare;

  TempDatabase() {
    database::CreateOptions options;
    options.RolePassword = kRolePassword;
    options.DemoPassword = db::testing::kDemoPassword;
    database::testing::CreateTestDatabase(path, options);
    LibraryDatabase::SetOpener([this](const db::ConnectParams& params) {
      db::ConnectParams own = params;
      own.Database = path;
      auto connection = database::OpenDatabase(own);
      if (prepare) prepare(*connection);
      return connection;
    });
  }
  ~TempDatabase() { LibraryDatabase::SetOpener(database::OpenDatabase); }
  std::unique_ptr<db::Connection> OpenHost() {
    db::ConnectParams params;
    params.Database = path;
    auto connection = database::OpenDatabase(params);
    if (prepare) prepare(*connection);
    return connection;
  }
};

// Sets the role password setting for the lifetime of the object.
struct RolePasswordSetting {
  explicit RolePasswordSetting(const char* value) { setenv("KAPRO_ROLE_PASSWORD", value, 1); }
  ~RolePasswordSetting() { unsetenv("KAPRO_ROLE_PASSWORD"); }
};

}  // namespace kapro::testing
