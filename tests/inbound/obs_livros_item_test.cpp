// "Imprime na OBS. dos Livros" of demo invoice 95001's first line in the item form: the supplier's
// ICMS figures open with the box, the situation takes its description, unticking clears and
// locks them, and a changed ICMS situation ticks or runs the box.
#include <functional>

#include "inbound/forms/U_Nota_Entrada_Detalhe_Item_Novo.h"
#include "inbound/item_entrada.h"
#include "tests/inbound/nota_entrada_fixture.h"

namespace kapro::nota_entrada_teste {
namespace {

class ObsLivros : public NotaEntrada {
 protected:
  // Changes demo invoice 95001's first line in the item form, running `passos` on it, then
  // drops the change.
  void NaLinha(
      const std::function<void(TF_Nota_Entrada_Detalhe_Item_Novo&, data::DataSet&)>& passos) {
    TF_Nota_Entrada_Detalhe_Novo& d = Abre(95001);
    ui::ModalRunner runner;
    runner.Then([&](QWidget* w) {
      auto* f = dynamic_cast<TF_Nota_Entrada_Detalhe_Item_Novo*>(w);
      ASSERT_NE(f, nullptr);
      passos(*f, d.Q_Item_Entrada);
      d.Q_Item_Entrada.Cancel();
      f->Close();
    });
    d.b_modifica_itemClick();
    EXPECT_TRUE(runner.Done());
  }
};

TEST_F(ObsLivros, CaixaAbreELimpaOsValoresDaNotaDoFornecedor) {
  NaLinha([&](TF_Nota_Entrada_Detalhe_Item_Novo& tela, data::DataSet& item) {
    auto* f = &tela;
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
  });
}

// A changed ICMS situation decides the box: leaving a taxed one runs its click (an unticked
// box clears its figures), entering one ticks it unless the item's rate was typed ("090" of a
// transfer), a first situation runs the click, a monophasic one leaves it alone.
TEST_F(ObsLivros, TrocaDeSituacaoMarcaOuRodaACaixa) {
  using entrada::ObsLivrosNaTroca;
  struct Caso {
    const char *antiga, *nova;
    bool digitada;
    ObsLivrosNaTroca esperado;
  } casos[] = {
      {"060", "000", false, ObsLivrosNaTroca::Marca},
      {"060", "020", true, ObsLivrosNaTroca::Desmarca},
      {"000", "060", false, ObsLivrosNaTroca::Clique},
      {"", "000", false, ObsLivrosNaTroca::Clique},
      {"000", "020", false, ObsLivrosNaTroca::Nada},
      {"060", "015", false, ObsLivrosNaTroca::Nada},
  };
  for (const Caso& c : casos)
    EXPECT_EQ(entrada::ObsLivrosNaTrocaDeSituacao(*conn_, c.antiga, c.nova, c.digitada), c.esperado)
        << c.antiga << " -> " << c.nova;

  NaLinha([&](TF_Nota_Entrada_Detalhe_Item_Novo& tela, data::DataSet& item) {
    auto* f = &tela;
    auto* valor = f->findChild<ui::DBEdit*>("DB_IMPRIME_OBS_VALOR_ICMS");
    ASSERT_NE(valor, nullptr);
    const auto troca = [&](const char* cst) {
      item.FieldByName("CODIGO_SITUACAO_TRIBUTARIA").SetAsString(cst);
      f->RecalculaImpostos("CODIGO_SITUACAO_TRIBUTARIA");
    };
    troca("000");
    item.FieldByName("IMPRIME_OBS_VALOR_ICMS").SetAsFloat(120);
    troca("060");
    EXPECT_EQ(item.FieldByName("IMPRIME_OBS_VALOR_ICMS").AsFloat(), 0);
    EXPECT_FALSE(valor->isEnabled());
    troca("000");
    EXPECT_EQ(item.FieldByName("IMPRIME_OBS_LIVROS").AsFloat(), 1);
    EXPECT_TRUE(valor->isEnabled() && f->dbCheckImprimeObsLivros->isEnabled());
  });
}

}  // namespace
}  // namespace kapro::nota_entrada_teste
