// A mapped material completed on a fresh database: the stock quantity the conversion gives.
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

}  // namespace
}  // namespace kapro::entrada::importacao::teste
