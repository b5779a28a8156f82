#pragma once
// The demo database in a folder of its own (with KAPRO_TEST_ON_SERVER=1 in a database of its own
// on the server), logged on as DEMO in company 1, with a fixed environment at the database's now
// whose temporary folder lies in that folder and recorded dialogs: what the billing desk's forms
// need to run offscreen.
#include <string>
#include <utility>

#include "tests/database/demo_do_dia.h"

namespace kapro::testing {

class MesaDemo : public database::testing::DemoDoDia {
 protected:
  explicit MesaDemo(std::string prefixo)
      : DemoDoDia({.Prefixo = std::move(prefixo),
                   .Arquivo = "base.db",
                   .DemoDoDia = false,
                   .Relogio = false,
                   .PastaTemporaria = true}) {}
};

}  // namespace kapro::testing
