// The inbound invoice list on a desk of 1366 px: each of its pages fits, so no command on the
// right (the invoices' "Pesquisar") is cut off.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "framework/app/form_registry.h"
#include "inbound/forms/U_Nota_Entrada_Novo.h"
#include "platform/ui/modal.h"
#include "tests/database/database_fixture.h"
#include "tests/framework/forms/qt_app.h"

namespace kapro {
namespace {

class ListaNotaEntradaTela : public database::testing::SessaoDemoTest {
 protected:
  void SetUp() override {
    EnsureQtApp();
    SessaoDemoTest::SetUp();
  }
};

TEST_F(ListaNotaEntradaTela, EveryPageFitsTheDesk) {
  ui::ModalRunner runner;
  runner.Then([&](QWidget* w) {
    auto& lista = dynamic_cast<TF_Nota_Entrada_Novo&>(*w);
    for (int i = 0; i < lista.pgPrincipal->count(); ++i) {
      QWidget* pagina = lista.pgPrincipal->widget(i);
      EXPECT_LE(pagina->minimumSizeHint().width(), 1340) << pagina->objectName().toStdString();
    }
    w->hide();
  });
  EXPECT_EQ(AbreFormRegistrado(*conn, "TF_Nota_Entrada_Novo", {"ABA=0"},
                               [](const std::string& m) { ADD_FAILURE() << m; }),
            ResultadoAbertura::Aberto);
  EXPECT_TRUE(runner.Done());
}

}  // namespace
}  // namespace kapro
