#pragma once
// What the host's tests share besides running the host: the application of the tests that
// show windows in this process and the machine's tools.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <set>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include "core/digest.h"
#include "edoc/servidor_edoc_local.h"
#include "framework/app/U_Erro.h"
#include "host/capture.h"
#include "host/commands.h"
#include "host/database.h"
#include "host/library.h"
#include "host/sem_tela.h"
#include "platform/ui/form.h"
#include "platform/ui/modal.h"
#include "tests/collection/retornos_bancos.h"
#include "tests/collection/servico_falso.h"
#include "tests/host/host_runner.h"
#include "tests/platform/db/db_fixture.h"

namespace kapro::host {
namespace host_teste {

// The application of the tests that show windows in this process.
inline void EnsureApp() {
  static int argc = 1;
  static char name[] = "host_test";
  static char* argv[] = {name, nullptr};
  if (!QApplication::instance()) new QApplication(argc, argv);
}

// Runs a tool of the machine (poppler, zbar) and returns what it prints.
inline QString Ferramenta(const QString& programa, const QStringList& args) {
  QProcess process;
  process.start(programa, args);
  process.waitForFinished(60000);
  return QString::fromUtf8(process.readAllStandardOutput());
}

}  // namespace host_teste
}  // namespace kapro::host
