#pragma once
// The forms' host entries called as erp-host calls them: the library loaded in the test over a
// fresh demo, offscreen, handed the session.
#include <gtest/gtest.h>

#include <QFileInfo>
#include <functional>
#include <string>
#include <vector>

#include "edoc/servidor_edoc_local.h"
#include "host/commands.h"
#include "host/library.h"
#include "tests/host/host_runner.h"

namespace kapro::host {

class FormulariosDemo : public HostTest {
 protected:
  using LinhaFn = void (*)(const char*, void*);
  using AbrirFn = int (*)(const char*, const char* const*, int, LinhaFn, void*);

  // A line a host entry reports, kept in the std::vector<std::string> at `destino`.
  static void Guarda(const char* linha, void* destino) {
    static_cast<std::vector<std::string>*>(destino)->push_back(linha);
  }

  // Runs what `prepara` gives in `biblioteca` on a fresh demo, the company sending through a
  // local e-document server (or, without `servidor`, through a port nothing listens on).
  void NaDemo(const char* biblioteca, bool servidor,
              const std::function<Corpo(const HostLibrary&)>& prepara) {
    ASSERT_EQ(RunHost({"init", db, "--demo"}).code, 0);
    qputenv("KAPRO_ROLE_PASSWORD", "R0LE-HOST-TESTE");
    qputenv("KAPRO_DB_PASSWORD", db::testing::kDemoPassword);
    edoc::ServidorEdocLocal edoc;
    ApontaServidorEdoc(servidor ? edoc.Porta() : 1);
    CallOptions o;
    const std::string arquivo =
        HostLibrary::Resolve(biblioteca, QFileInfo(KAPRO_HOST_EXE).path().toStdString());
    SemTela(o, db.toStdString(), arquivo.c_str());
    NaBiblioteca(o, prepara);
  }
};

}  // namespace kapro::host
