// The billing desk opened on its Expedição or Romaneio page (as the host opens them) shows that
// page's tab in front even where the company's parameters hide it: the tab bar never sits over
// another page.
#include <gtest/gtest.h>

#include <string>

#include "billing/faturamento/U_Faturamento.h"
#include "framework/app/form_registry.h"
#include "platform/ui/modal.h"
#include "tests/billing/mesa_demo.h"

namespace kapro {
namespace {

class AbasFaturamento : public testing::MesaDemo {
 protected:
  AbasFaturamento() : MesaDemo("kapro-abas-faturamento") {}
};

TEST_F(AbasFaturamento, ThePageOpenedIsTheTabInFront) {
  const struct {
    const char* classe;
    const char* chave;
    const char* pagina;
  } casos[] = {{"TF_Faturamento_Expedicao", "SEQUENCIAL_PEDIDO=89104", "tbsExpedicao"},
               {"TF_Faturamento_Romaneio", "ROMANEIO=4200", "tbsRomaneio"}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.classe);
    ui::ModalRunner runner;
    runner.Then([&](QWidget* w) {
      auto& f = dynamic_cast<TF_Faturamento&>(*w);
      QWidget* frente = f.pgcPrincipal->currentWidget();
      ASSERT_NE(frente, nullptr);
      EXPECT_EQ(frente->objectName().toStdString(), c.pagina);
      EXPECT_TRUE(f.pgcPrincipal->isTabVisible(f.pgcPrincipal->currentIndex()));
      w->hide();
    });
    EXPECT_EQ(AbreFormRegistrado(*conn_, c.classe, {c.chave},
                                 [](const std::string& m) { ADD_FAILURE() << m; }),
              ResultadoAbertura::Aberto);
    EXPECT_TRUE(runner.Done());
  }
}

}  // namespace
}  // namespace kapro
