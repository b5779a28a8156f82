// The user's e-document printer preference: loaded for the user's entity, the company's list
// in the combo with the stored printer chosen, the printer the server is told, and the row
// written once when the form closes.
#include <gtest/gtest.h>

#include "edoc/preferencias_impressao.h"
#include "framework/db/helpers.h"
#include "tests/edoc/base_edoc.h"

namespace kapro::teste {
namespace {

class PreferenciasImpressao : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { EnsureQtApp(); }
  void SetUp() override {
    // The demo user's employee stands for the entity 9390.
    base.Conn->ExecSQL(
        "UPDATE KAPRO_RH.FUNCIONARIO SET ID_ENTIDADE = 9390 WHERE UPPER(USERNAME) = UPPER(:U)",
        {Variant(UsuarioBanco(*base.Conn))});
    base.Conn->Commit();
  }
  // The only row: flag, printer and entity.
  std::string Linha() {
    EXPECT_EQ(base.Valor("SELECT COUNT(*) FROM KAPRO.USUARIO_PREFERENCIAS"), "1");
    return base.Valor(
        "SELECT UTILIZA_IMPRESSAO_EDOC || '|' || NVL(IMPRESSORA, '-') || '|' || ID_ENTIDADE FROM "
        "KAPRO.USUARIO_PREFERENCIAS");
  }

  BaseEdoc base;
  QCheckBox check;
  QComboBox combo;
};

TEST_F(PreferenciasImpressao, AUserWithoutARowGetsOneUncheckedOnClosing) {
  TPreferenciasImpressaoEdoc p(*base.Conn, check, combo, "A;B");
  p.carregarPreferenciasImpressao();
  EXPECT_FALSE(check.isChecked());
  EXPECT_TRUE(combo.isHidden());
  EXPECT_EQ(p.impressoraEscolhida(), "");
  p.gravarPreferenciasImpressao();
  EXPECT_EQ(Linha(), "0|-|9390");
}

TEST_F(PreferenciasImpressao, TheStoredPrinterIsChosenAndTheFirstMeansTheServersDefault) {
  base.Conn->ExecSQL(
      "INSERT INTO KAPRO.USUARIO_PREFERENCIAS (ID_USUARIO_PREFERENCIAS, UTILIZA_IMPRESSAO_EDOC, "
      "IMPRESSORA, ID_ENTIDADE) VALUES (1, 1, 'EXPEDICAO 02', 9390)");
  base.Conn->Commit();
  TPreferenciasImpressaoEdoc p(*base.Conn, check, combo, " FATURAMENTO ; ;EXPEDICAO 02;");
  p.carregarPreferenciasImpressao();
  EXPECT_TRUE(check.isChecked());
  EXPECT_FALSE(combo.isHidden());
  ASSERT_EQ(combo.count(), 2);
  EXPECT_EQ(combo.itemText(0).toStdString(), "FATURAMENTO");
  // The blank piece of the list takes no place in the combo.
  EXPECT_EQ(combo.currentIndex(), 1);
  EXPECT_EQ(p.impressoraEscolhida(), "EXPEDICAO 02");

  combo.setCurrentIndex(0);
  EXPECT_EQ(p.impressoraEscolhida(), "");
  p.gravarPreferenciasImpressao();
  EXPECT_EQ(Linha(), "1|FATURAMENTO|9390");

  check.setChecked(false);
  p.CheckUtilizaImpressaoEdocClick();
  EXPECT_EQ(combo.count(), 0);
  EXPECT_TRUE(combo.isHidden());
  p.gravarPreferenciasImpressao();
  EXPECT_EQ(Linha(), "0|-|9390");
}

}  // namespace
}  // namespace kapro::teste
