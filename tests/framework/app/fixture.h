#pragma once
// A Qt application, a temporary folder and a database the library's components open by
// themselves, with the routines a test registers.
#include <QApplication>
#include <QTemporaryDir>
#include <memory>
#include <string>

#include "framework/app/library_database.h"
#include "platform/db/connection.h"

namespace kapro::testing {

inline void EnsureQtApp() {
  static int argc = 1;
  static char name[] = "app_tests";
  static char* argv[] = {name, nullptr};
  if (!QApplication::instance()) new QApplication(argc, argv);
}

// Every connection a LibraryDatabase opens goes to one file of a temporary folder, and
// `prepare` runs on it first (tables, routines).
struct TempDatabase {
  QTemporaryDir dir;
  std::string path = dir.filePath("kapro.db").toStdString();
  std::function<void(db::Connection&)> prepare;

  TempDatabase() {
    LibraryDatabase::SetOpener([this](const db::ConnectParams& params) {
      db::ConnectParams own = params;
      own.Database = path;
      own.Create = true;
      auto connection = db::Connection::Open(own);
      if (prepare) prepare(*connection);
      return connection;
    });
  }
  ~TempDatabase() {
    LibraryDatabase::SetOpener([](const db::ConnectParams& p) { return db::Connection::Open(p); });
  }
};

}  // namespace kapro::testing
