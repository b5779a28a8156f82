// The freight links of CT-e 95004 (entered today, as 95003 of supplier 9002): a link is chosen
// by the supplier and the invoice number; a number the supplier has twice is picked in a search.
#include "tests/inbound/nota_entrada_fixture.h"

namespace kapro::nota_entrada_teste {
namespace {

TEST_F(NotaEntrada, LigacaoDeFretePorFornecedorENumero) {
  TF_Nota_Entrada_Detalhe_Novo& d = Abre(95004);
  data::Query& links = d.Q_Frete_Nota;
  // The link to invoice `numero` of 9002, stored by `grava`.
  auto liga = [&](const char* numero,
                  const std::function<void(TF_Nota_Entrada_Frete_Novo&)>& grava) {
    ui::ModalRunner runner;
    runner.Then([&](QWidget* w) {
      auto* f = dynamic_cast<TF_Nota_Entrada_Frete_Novo*>(w);
      ASSERT_NE(f, nullptr);
      EXPECT_FALSE(f->b_Nota->isEnabled());
      links.FieldByName("CODIGO_FORNECEDOR").SetAsFloat(9002);
      f->DBEdit1Exit();
      EXPECT_EQ(links.FieldByName("RAZAO_SOCIAL").AsString(), "EMBALAGENS PAULISTA S.A.");
      EXPECT_TRUE(f->b_Nota->isEnabled());
      links.FieldByName("NOTA_ENTRADA").SetAsString(numero);
      grava(*f);
    });
    d.b_add_freteClick();
    EXPECT_TRUE(runner.Done());
  };
  liga("18751", [](TF_Nota_Entrada_Frete_Novo& f) { f.B_GravaClick(); });
  ASSERT_TRUE(links.Locate("SEQUENCIAL_NOTA_RATEADA", {Variant(95003)}));
  EXPECT_EQ(links.FieldByName("ESPECIE").AsString() + " " +
                links.FieldByName("NOTA_ENTRADA").AsString() + " " +
                links.FieldByName("RAZAO_SOCIAL").AsString(),
            "NFE 18751 EMBALAGENS PAULISTA S.A.");
  EXPECT_EQ(Numero("SELECT COUNT(*) FROM KAPRO_MAT.FRETE_NOTA_ENTRADA WHERE "
                   "SEQUENCIAL_NOTA_ENTRADA = 95004 AND SEQUENCIAL_NOTA_RATEADA = 95003"),
            1);
  // The same number in another series: told, then picked among the two.
  Exec(
      "INSERT INTO KAPRO_MAT.NOTA_ENTRADA (SEQUENCIAL_NOTA_ENTRADA, CODIGO_EMPRESA, "
      "CODIGO_FORNECEDOR, NOTA_ENTRADA, SERIE, ESPECIE, DATA_EMISSAO, DATA_ENTRADA, SITUACAO, "
      "SEQUENCIAL_CATEGORIA_ENTRADA) VALUES (95099, 1, 9002, '18751', '2', 'NFE', TRUNC(SYSDATE), "
      "TRUNC(SYSDATE), 'A', 9501)");
  std::vector<double> oferecidas;
  liga("18751", [&](TF_Nota_Entrada_Frete_Novo& f) {
    ui::ModalRunner pesquisa;
    pesquisa.Then([&](QWidget* w) {
      auto* p = dynamic_cast<SearchDialogBase*>(w);
      ASSERT_NE(p, nullptr);
      data::Query& q = p->Query;
      for (q.First(); !q.Eof(); q.Next())
        oferecidas.push_back(q.FieldByName("Sequencial").AsFloat());
      ASSERT_TRUE(q.Locate("Sequencial", {Variant(95099)}));
      p->B_OK->Click();
    });
    f.B_GravaClick();
    EXPECT_TRUE(pesquisa.Done());
  });
  EXPECT_EQ(UltimaMensagem(),
            "Existe  mais de uma Nota de Entrada com o Número 18751 cadastrada para este "
            "Fornecedor\rPor favor clique em OK e selecione a Nota desejada");
  std::sort(oferecidas.begin(), oferecidas.end());
  EXPECT_EQ(oferecidas, (std::vector<double>{95003, 95099}));
  EXPECT_EQ(Numero("SELECT COUNT(*) FROM KAPRO_MAT.FRETE_NOTA_ENTRADA WHERE "
                   "SEQUENCIAL_NOTA_ENTRADA = 95004 AND SEQUENCIAL_NOTA_RATEADA = 95099"),
            1);
}

// A number 9002 has no invoice of, or one that is no number, links nothing.
TEST_F(NotaEntrada, LigacaoDeFreteSemNotaDoNumero) {
  TF_Nota_Entrada_Detalhe_Novo& d = Abre(95004);
  data::Query& links = d.Q_Frete_Nota;
  const double antes = Numero(
      "SELECT COUNT(*) FROM KAPRO_MAT.FRETE_NOTA_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA = "
      "95004");
  for (const char* numero : {"99999", "18A51"}) {
    SCOPED_TRACE(numero);
    ui::ModalRunner runner;
    runner.Then([&](QWidget* w) {
      auto& f = dynamic_cast<TF_Nota_Entrada_Frete_Novo&>(*w);
      links.FieldByName("CODIGO_FORNECEDOR").SetAsFloat(9002);
      f.DBEdit1Exit();
      links.FieldByName("NOTA_ENTRADA").SetAsString(numero);
      EXPECT_ANY_THROW(f.B_GravaClick());
      EXPECT_TRUE(links.FieldByName("SEQUENCIAL_NOTA_RATEADA").IsNull());
      // Left without storing what the failed save kept.
      dialogs_.Answer(ui::ModalResult::No);
      w->close();
    });
    d.b_add_freteClick();
    EXPECT_TRUE(runner.Done());
  }
  EXPECT_EQ(Numero("SELECT COUNT(*) FROM KAPRO_MAT.FRETE_NOTA_ENTRADA WHERE "
                   "SEQUENCIAL_NOTA_ENTRADA = 95004"),
            antes);
}

}  // namespace
}  // namespace kapro::nota_entrada_teste
