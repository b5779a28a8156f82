#pragma once
// Running erp-host from a test: its environment with a test database's settings, offscreen
// unless a display is named, and the database of a test.
#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>
#include <utility>
#include <vector>

#include "tests/platform/db/db_fixture.h"

namespace kapro::host {

struct Result {
  int code = -1;
  bool crashed = true;
  QString out, err;
};

using Settings = std::vector<std::pair<QString, QString>>;

// The environment of erp-host with the settings of a test database (and any further settings
// given), offscreen unless `display` names an X display.
inline QProcessEnvironment HostEnvironment(const QString& rolePassword,
                                           const Settings& settings = {},
                                           const QString& display = {}) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  if (display.isEmpty()) {
    env.insert("QT_QPA_PLATFORM", "offscreen");
  } else {
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.insert("DISPLAY", display);
  }
  env.insert("KAPRO_ROLE_PASSWORD", rolePassword);
  env.insert("KAPRO_DB_PASSWORD", db::testing::kDemoPassword);
  for (const auto& [name, value] : settings) env.insert(name, value);
  return env;
}

inline Result Finished(QProcess& process) {
  return {process.exitCode(), process.exitStatus() == QProcess::CrashExit,
          QString::fromUtf8(process.readAllStandardOutput()),
          QString::fromUtf8(process.readAllStandardError())};
}

// Runs erp-host with the settings of a test database (and any further settings given), in
// `folder` when one is named; an init else in the temporary folder, where a server's demo
// leaves its components' folder.
inline Result RunHost(const QStringList& args, const QString& rolePassword = "R0LE-HOST-TESTE",
                      const Settings& settings = {}, const QString& folder = {}) {
  QProcess process;
  process.setProcessEnvironment(HostEnvironment(rolePassword, settings));
  if (!folder.isEmpty())
    process.setWorkingDirectory(folder);
  else if (!args.isEmpty() && args.front() == "init")
    process.setWorkingDirectory(QDir::tempPath());
  process.start(KAPRO_HOST_EXE, args);
  // A run that does not end is a failure (a running process's exit code reads 0); a loaded
  // machine under the sanitizers takes minutes over a demo.
  if (!process.waitForFinished(300000)) {
    process.kill();
    process.waitForFinished();
    Result r = Finished(process);
    r.code = -1;
    r.err += "erp-host did not finish within 5 minutes";
    return r;
  }
  return Finished(process);
}

// The database of a test: a file in its folder, or with KAPRO_TEST_ON_SERVER=1 the connection
// text of an empty database of its own on the server.
struct HostTest : ::testing::Test {
  QTemporaryDir dir;
  std::unique_ptr<kapro::db::testing::TestDatabase> server;
  QString db = QString::fromStdString(
      kapro::db::testing::LoaderTarget(dir.filePath("kapro.db").toStdString(), server));

  // Points the demo's company at a local e-document server listening on `porta`.
  void ApontaServidorEdoc(int porta) {
    ASSERT_EQ(RunHost({"sql", db,
                       "UPDATE KAPRO_NFE.PARAMETROS SET XML_PORTA = " + QString::number(porta) +
                           " WHERE CODIGO_EMPRESA = 1"})
                  .code,
              0);
  }
};

}  // namespace kapro::host
