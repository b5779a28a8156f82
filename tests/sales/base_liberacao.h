#pragma once
// The order entry demo with its price releases (database/demo/demo_pedidos_liberacao.sql), the
// session's user in company 1 and an application for the forms.
#include <QApplication>

#include "tests/sales/base_digitacao.h"

namespace kapro::teste {

class BaseLiberacao : public BaseDigitacao {
 protected:
  BaseLiberacao() {
    for (const std::string& c : db::SplitStatements(ReadFileBytes(
             fs::path(KAPRO_SOURCE_DIR) / "database/demo/demo_pedidos_liberacao.sql")))
      conn->ExecSQL(c);
    UsuarioDaEmpresa();
    static int argc = 1;
    static char nome[] = "test_sales";
    static char* argv[] = {nome, nullptr};
    if (!QApplication::instance()) new QApplication(argc, argv);
  }
};

}  // namespace kapro::teste
