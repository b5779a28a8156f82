// The mapped items after their loading, on a fresh database: the stock quantity a material's
// conversion gives, and a category confirmed again.
#include "tests/inbound/importacao_fixture.h"

namespace kapro::entrada::importacao::teste {
namespace {

// The document's quantity times the material's factor for the document's unit, to three
// decimals; a unit without a conversion keeps the quantity.
TEST_F(Importacao, QuantidadeDeEstoqueDoMaterialEmTresDecimais) {
  const struct {
    const char* unidade;
    double quantidade, estoque;
  } casos[] = {{"cx", 2.5, 0.833}, {"CX", 7.25, 2.416}, {"KG", 2.5, 2.5}};
  conn_->ExecSQL(
      "UPDATE KAPRO_MAT.CONVERSAO_UNIDADE SET FATOR_CONVERSAO = 0.3333 WHERE CODIGO_MATERIAL = "
      "5002 AND UNIDADE_MEDIDA_CONVERSAO = 'CX'");
  for (const auto& c : casos) {
    TItemImportacao it;
    it.ProdutoPara = 5002;
    it.UnidadeMedida = c.unidade;
    it.ProdutoQtde = c.quantidade;
    CompletaMaterial(*conn_, it);
    EXPECT_DOUBLE_EQ(it.QuantidadeCompra, c.quantidade) << c.unidade;
    EXPECT_DOUBLE_EQ(it.QuantidadeConvertida, c.estoque) << c.unidade << " " << c.quantidade;
  }
}

// The PIS/COFINS rates a category's mapping proposed stay open while the same category is
// confirmed again, and close when another one is; the items are not mapped again.
TEST_F(Importacao, OutraCategoriaFechaAsAliquotasPisCofinsPropostas) {
  conn_->ExecSQL("INSERT INTO KAPRO_MAT.DEPARA_ST_PIS_COFINS VALUES (902, 1, '07', '70')");
  conn_->ExecSQL(
      "UPDATE KAPRO_FIS.SITUACAO_TRIBUTARIA_PIS_COFINS SET ALIQ_PIS_NAO_CUMULATIVO = 1.65, "
      "ALIQ_COFINS_NAO_CUMULATIVO = 7.6 WHERE CODIGO_SITUACAO_PIS_COFINS = '70'");
  TImportacao imp = NFeCarregada();
  MapeiaItens(*conn_, imp);
  ASSERT_TRUE(imp.permiteAlterarAliqPISCOFINS);
  const size_t itens = imp.Itens.size();
  TrocaCategoria(*conn_, imp, 1);
  EXPECT_TRUE(imp.permiteAlterarAliqPISCOFINS);
  TrocaCategoria(*conn_, imp, 2);
  EXPECT_FALSE(imp.permiteAlterarAliqPISCOFINS);
  EXPECT_EQ(imp.Categoria, 2);
  EXPECT_EQ(imp.Itens.size(), itens);
}

}  // namespace
}  // namespace kapro::entrada::importacao::teste
