// "Imprime na OBS. dos Livros" of demo invoice 95001's first line in the item form: the supplier's
// ICMS figures open with the box, the situation takes its description, and unticking clears
// and locks them.
#include "inbound/forms/U_Nota_Entrada_Detalhe_Item_Novo.h"
#include "tests/inbound/nota_entrada_fixture.h"

namespace kapro::nota_entrada_teste {
namespace {

using ObsLivros = NotaEntrada;

TEST_F(ObsLivros, CaixaAbreELimpaOsValoresDaNotaDoFornecedor) {
  TF_Nota_Entrada_Detalhe_Novo& d = Abre(95001);
  ui::ModalRunner runner;
  runner.Then([&](QWidget* w) {
    auto* f = dynamic_cast<TF_Nota_Entrada_Detalhe_Item_Novo*>(w);
    ASSERT_NE(f, nullptr);
    data::DataSet& item = d.Q_Item_Entrada;
    auto* cst = f->findChild<ui::DBEdit*>("DB_IMPRIME_OBS_CST_ICMS_NOTA");
    auto* valor = f->findChild<ui::DBEdit*>("DB_IMPRIME_OBS_VALOR_ICMS");
    ASSERT_TRUE(cst != nullptr && valor != nullptr);
    // Unticked when the line opens: the figures and the search are locked.
    EXPECT_FALSE(cst->isEnabled() || valor->isEnabled() || f->b_cst_obsicms->isEnabled());

    f->dbCheckImprimeObsLivros->click();
    EXPECT_EQ(item.FieldByName("IMPRIME_OBS_LIVROS").AsFloat(), 1);
    EXPECT_TRUE(cst->isEnabled() && valor->isEnabled() && f->b_cst_obsicms->isEnabled());
    item.FieldByName("IMPRIME_OBS_CST_ICMS_NOTA").SetAsString("000");
    item.FieldByName("IMPRIME_OBS_ALIQUOTA_ICMS").SetAsFloat(12);
    item.FieldByName("IMPRIME_OBS_VALOR_ICMS").SetAsFloat(120);
    f->DBEditCSTOBSExit();
    EXPECT_EQ(item.FieldByName("DESC_CST_OBS_ICMS").AsString(), "Tributada integralmente");

    // Unticked again: the figures go back to 0, the situation to none, and lock.
    f->dbCheckImprimeObsLivros->click();
    EXPECT_EQ(item.FieldByName("IMPRIME_OBS_LIVROS").AsFloat(), 0);
    EXPECT_TRUE(item.FieldByName("IMPRIME_OBS_CST_ICMS_NOTA").IsNull());
    EXPECT_EQ(item.FieldByName("IMPRIME_OBS_ALIQUOTA_ICMS").AsFloat(), 0);
    EXPECT_EQ(item.FieldByName("IMPRIME_OBS_VALOR_ICMS").AsFloat(), 0);
    EXPECT_FALSE(cst->isEnabled() || valor->isEnabled());
    item.Cancel();
    f->Close();
  });
  d.b_modifica_itemClick();
  EXPECT_TRUE(runner.Done());
}

}  // namespace
}  // namespace kapro::nota_entrada_teste
