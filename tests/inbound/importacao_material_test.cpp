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
  TImportacao imp;
  imp.CodigoEmpresa = 1;
  for (const auto& c : casos) {
    TItemImportacao it;
    it.ProdutoPara = 5002;
    it.UnidadeMedida = c.unidade;
    it.ProdutoQtde = c.quantidade;
    CompletaMaterial(*conn_, imp, it);
    EXPECT_DOUBLE_EQ(it.QuantidadeCompra, c.quantidade) << c.unidade;
    EXPECT_DOUBLE_EQ(it.QuantidadeConvertida, c.estoque) << c.unidade << " " << c.quantidade;
  }
}

// The unit a material is received in: the document's when the material converts to it, else the
// material's own; direct application and warehouse from the material, or from the listed order
// that buys it.
TEST_F(Importacao, MaterialCompletadoPelaUnidadeEPelasOrdensListadas) {
  for (const char* sql :
       {"INSERT INTO KAPRO_MAT.ALMOXARIFADO (CODIGO_ALMOXARIFADO, CODIGO_EMPRESA, NOME) VALUES "
        "(951, 1, 'CENTRAL')",
        "INSERT INTO KAPRO_MAT.ALMOXARIFADO (CODIGO_ALMOXARIFADO, CODIGO_EMPRESA, NOME) VALUES "
        "(953, 1, 'MANUTENCAO')",
        "INSERT INTO KAPRO_MAT.ALMOXARIFADO (CODIGO_ALMOXARIFADO, CODIGO_EMPRESA, NOME) VALUES "
        "(960, 2, 'FILIAL')",
        "UPDATE KAPRO_MAT.ORDEM_COMPRA SET CODIGO_EMPRESA = 1",
        "INSERT INTO KAPRO_MAT.ITEM_COMPRA (ID_ITEM_COMPRA, ANO_ORDEM_COMPRA, "
        "NUMERO_ORDEM_COMPRA, CODIGO_MATERIAL, TIPO_APLICACAO, CODIGO_ALMOXARIFADO) VALUES (10, "
        "2026, 55, 5002, 'E', 953)",
        "INSERT INTO KAPRO_MAT.SOLICITACAO_COMPRA (ID_SOLICITACAO_COMPRA, ID_ITEM_COMPRA, "
        "CODIGO_MATERIAL, TIPO) VALUES (10, 10, 5002, 1)"})
    conn_->ExecSQL(sql);
  // Packaging 5002: direct application by itself, converting to CX.
  const struct {
    const char* nome;
    const char* unidade;
    double almoxarifadoMaterial;
    int direta;  // -1: no order listed; 2: a direct order, the previous generation
    const char* unidadeMaterial;
    int aplicacao;
    double almoxarifado;
  } casos[] = {
      {"sem ordem, almoxarifado de outra empresa", "cx", 960, -1, "CX", 1, 951},
      {"sem ordem, unidade sem conversão", "KG", 951, -1, "UN", 1, 951},
      {"ordem direta: o item é de estoque", "CX", 951, 1, "CX", 0, 953},
      {"ordem direta, almoxarifado do material de outra empresa", "CX", 960, 1, "CX", 0, 0},
      {"ordem pela solicitação de estoque", "CX", 951, 0, "CX", 0, 951},
      // The previous generation keeps the material's own warehouse for a direct order.
      {"geração anterior, ordem direta", "CX", 951, 2, "CX", 0, 951},
  };
  for (const auto& c : casos) {
    conn_->ExecSQL(
        "UPDATE KAPRO_MAT.MATERIAL SET CODIGO_ALMOXARIFADO = :A WHERE CODIGO_MATERIAL "
        "= 5002",
        {Variant(c.almoxarifadoMaterial)});
    conn_->ExecSQL("UPDATE KAPRO_MAT.ORDEM_COMPRA SET DIRETA = :D",
                   {Variant(c.direta > 0 ? 1 : 0)});
    TImportacao imp;
    imp.CodigoEmpresa = 1;
    imp.GeracaoAnterior = c.direta == 2;
    if (c.direta >= 0) imp.OrdensCompra = {"2026/55"};
    TItemImportacao it;
    it.ProdutoPara = 5002;
    it.UnidadeMedida = c.unidade;
    CompletaMaterial(*conn_, imp, it);
    EXPECT_EQ(it.UnidadeMaterial, c.unidadeMaterial) << c.nome;
    EXPECT_EQ(it.AplicacaoDireta, c.aplicacao) << c.nome;
    EXPECT_EQ(it.CodigoAlmoxarifado, c.almoxarifado) << c.nome;
  }
}

// A learned material that is now blocked is cleared with a message while the other lines are
// completed; a hidden import stops on it.
TEST_F(Importacao, MaterialBloqueadoLimpoComAvisoNaMontagem) {
  conn_->ExecSQL("UPDATE KAPRO_MAT.MATERIAL SET SITUACAO = 'B' WHERE CODIGO_MATERIAL = 5002");
  conn_->ExecSQL(
      "INSERT INTO KAPRO_MAT.MATERIAL_FORNECEDOR (SEQUENCIAL_MATERIAL_FORNECEDOR, "
      "CODIGO_FORNECEDOR, CODIGO_MATERIAL, DESCRICAO, CODIGO_UNIDADE_MEDIDA, "
      "CODIGO_MATERIAL_FORNECEDOR) VALUES (901, 100, 5001, 'CARNE BOVINA', 'KG', 'ABC-100')");
  {
    ui::RecordingDialogs dialogos;
    ui::ScopedDialogs escopo(dialogos);
    TImportacao imp = NFeCarregada();
    MapeiaItens(*conn_, imp);
    ASSERT_EQ(dialogos.Messages().size(), 1u);
    EXPECT_EQ(dialogos.Messages()[0].text, "Material não existe ou está bloqueado!");
    std::string linhas;
    for (const TItemImportacao& it : imp.Itens)
      linhas += it.ProdutoDe + "=" + FormatFloat("0", it.ProdutoPara) + "/" +
                it.DescricaoProdutoPara + " ";
    EXPECT_EQ(linhas, "200=0/ 300=0/ ABC-100=5001/CARNE BOVINA ");
  }
  TImportacao oculta = NFeCarregada();
  oculta.ImportacaoAutomatica = true;
  EXPECT_EQ(ErroDoMapeamento(oculta), "Material não existe ou está bloqueado!");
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

// A line marked "Agrupar Qtde" joins its material's item after the unmarked ones and gives it
// its own quantity: the 10 boxes of the first line (120 units), with the 300.00 of both lines.
TEST_F(Importacao, LinhaAgrupadaDaAQuantidadeAoItem) {
  TImportacao imp = NFePreparada();
  for (TItemImportacao& it : imp.Itens)
    if (it.ProdutoDe == "200") it.AgruparMaterial = true;
  const double nota = Grava(*conn_, imp, kHoje);
  EXPECT_EQ(Linhas("ITEM_ENTRADA",
                   "QUANTIDADE, QUANTIDADE_UND, QUANTIDADE_CONVERSAO, VALOR_UNITARIO, "
                   "VALOR_UNITARIO_ITEM, VALOR_MERCADORIA, VALOR_DESCONTO_ITEM",
                   "1",
                   "CODIGO_MATERIAL = 5002 AND SEQUENCIAL_NOTA_ENTRADA = " +
                       std::to_string(static_cast<long long>(nota))),
            "ITEM_ENTRADA|QUANTIDADE=120|QUANTIDADE_UND=120|QUANTIDADE_CONVERSAO=10|VALOR_UNITARIO="
            "2.5|VALOR_UNITARIO_ITEM=30|VALOR_MERCADORIA=290|VALOR_DESCONTO_ITEM=10\n");
}

}  // namespace
}  // namespace kapro::entrada::importacao::teste
