// The average unit cost of an inbound item along its chain of complementary invoices.
#include <gtest/gtest.h>

#include <memory>

#include "core/datetime.h"
#include "inbound/item_entrada.h"
#include "inbound/nota_entrada.h"
#include "platform/data/query.h"
#include "tests/framework/db/fixture.h"

namespace kapro::entrada {
namespace {

// Invoice 7801 buys 10 of material 95001 for 1,000.00 from supplier 9002; 7802 complements it
// with 200.00 and 7803 complements 7802 with 50.00 (no quantity); 7804 names 7801 too, but
// comes from supplier 9003 and is no part of the chain.
const char* const kCadeia[] = {
    "INSERT INTO KAPRO_MAT.CATEGORIA_NOTA_ENTRADA (SEQUENCIAL_CATEGORIA_ENTRADA, DESCRICAO, ATIVA) "
    "VALUES (7801, 'COMPRA', 1)",
    "INSERT INTO KAPRO_MAT.NOTA_ENTRADA (SEQUENCIAL_NOTA_ENTRADA, CODIGO_EMPRESA, "
    "CODIGO_FORNECEDOR, NOTA_ENTRADA, SERIE, NOTA_COMPLEMENTO, SERIE_COMPLEMENTO, DATA_EMISSAO, "
    "DATA_ENTRADA, TOTAL_PRODUTOS, ORIGEM, SITUACAO, SEQUENCIAL_CATEGORIA_ENTRADA, CODIGO_INDICE) "
    "SELECT 7801, 1, 9002, '501', '1', NULL, NULL, TO_DATE('02/03/2026', 'DD/MM/YYYY'), "
    "TO_DATE('03/03/2026', 'DD/MM/YYYY'), 1000, 'M', 'A', 7801, 1 FROM DUAL UNION ALL "
    "SELECT 7802, 1, 9002, '502', '1', 501, '1', TO_DATE('04/03/2026', 'DD/MM/YYYY'), "
    "TO_DATE('05/03/2026', 'DD/MM/YYYY'), 200, 'M', 'A', 7801, 1 FROM DUAL UNION ALL "
    "SELECT 7803, 1, 9002, '503', '1', 502, '1', TO_DATE('06/03/2026', 'DD/MM/YYYY'), "
    "TO_DATE('07/03/2026', 'DD/MM/YYYY'), 50, 'M', 'A', 7801, 1 FROM DUAL UNION ALL "
    "SELECT 7804, 1, 9003, '504', '1', 501, '1', TO_DATE('06/03/2026', 'DD/MM/YYYY'), "
    "TO_DATE('07/03/2026', 'DD/MM/YYYY'), 999, 'M', 'A', 7801, 1 FROM DUAL",
    "INSERT INTO KAPRO_MAT.ITEM_ENTRADA (SEQUENCIAL_ITEM_ENTRADA, SEQUENCIAL_NOTA_ENTRADA, "
    "CODIGO_MATERIAL, CODIGO_ALMOXARIFADO, QUANTIDADE_CONVERSAO, QUANTIDADE_UND, "
    "VALOR_UNITARIO_ITEM, VALOR_MERCADORIA) "
    "SELECT 7801, 7801, 95001, 951, 10, 10, 100, 1000 FROM DUAL UNION ALL "
    "SELECT 7802, 7802, 95001, 951, 0, 0, 0, 200 FROM DUAL UNION ALL "
    "SELECT 7803, 7803, 95001, 951, 0, 0, 0, 50 FROM DUAL UNION ALL "
    "SELECT 7804, 7804, 95001, 951, 0, 0, 0, 999 FROM DUAL",
};

class CustoCadeiaTest : public DatabaseTest {
 protected:
  void SetUp() override {
    DatabaseTest::SetUp();
    for (const char* sql : kCadeia) conn().ExecSQL(sql);
  }
  void TearDown() override {
    item_.reset();
    nota_.reset();
    DatabaseTest::TearDown();
  }
  // The header of invoice `chave` and its item, in edit.
  data::DataSet& Abre(double chave) {
    nota_ = std::make_unique<data::Query>(&conn());
    ParametrosLista(*nota_, kSqlNotaEntrada, 0, {}, TDateTime(), TDateTime(), chave);
    nota_->Open();
    item_ = std::make_unique<data::Query>(&conn());
    item_->SQL.SetText("SELECT * FROM KAPRO_MAT.ITEM_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA = :N");
    item_->SetCachedUpdates(true);
    item_->ParamByName("N").SetAsFloat(chave);
    item_->Open();
    item_->Edit();
    return *item_;
  }
  double Custo() {
    EXPECT_TRUE(RecalculaValores(conn(), *item_, *nota_).empty());
    return item_->FieldByName("VALOR_UNITARIO").AsFloat();
  }
  std::unique_ptr<data::Query> nota_, item_;
};

TEST_F(CustoCadeiaTest, ComplementosSomamNoCustoDaQuantidadeOriginal) {
  // (1,000.00 + 200.00 + 50.00) / 10 from any invoice of the chain.
  for (double nota : {7801.0, 7802.0, 7803.0}) {
    Abre(nota);
    EXPECT_DOUBLE_EQ(Custo(), 125) << nota;
  }
  // The invoice being edited counts with its values in memory: 11 x 100.00 on the original.
  Abre(7801).FieldByName("QUANTIDADE_CONVERSAO").SetAsFloat(11);
  item_->FieldByName("QUANTIDADE_UND").SetAsFloat(11);
  EXPECT_DOUBLE_EQ(Custo(), (1100.0 + 200 + 50) / 11);
}

TEST_F(CustoCadeiaTest, CadeiaEmLacoOuSemOMaterial) {
  // An original that names its last complement: the walk ends where it repeats, each invoice
  // counted once, over the quantity of the last one costed (7802's 0 counting as 1).
  conn().ExecSQL(
      "UPDATE KAPRO_MAT.NOTA_ENTRADA SET NOTA_COMPLEMENTO = 503, SERIE_COMPLEMENTO = "
      "'1' WHERE SEQUENCIAL_NOTA_ENTRADA = 7801");
  Abre(7802);
  EXPECT_DOUBLE_EQ(Custo(), 1250);
  // The original without the material: the complements' costs, 50.00 + 200.00, over 1.
  conn().ExecSQL(
      "UPDATE KAPRO_MAT.NOTA_ENTRADA SET NOTA_COMPLEMENTO = NULL WHERE "
      "SEQUENCIAL_NOTA_ENTRADA = 7801");
  conn().ExecSQL("DELETE FROM KAPRO_MAT.ITEM_ENTRADA WHERE SEQUENCIAL_ITEM_ENTRADA = 7801");
  Abre(7803);
  EXPECT_DOUBLE_EQ(Custo(), 250);
}

// Each invoice of the chain costs its own credits and freight: the original's ICMS 120.00, PIS
// 16.50 and COFINS 76.00 out of its 1,000.00, the first complement's ICMS 24.00 out of its
// 200.00 plus its 10.00 freight, the second's 50.00 as it is; 1,023.50 over the 10 units.
TEST_F(CustoCadeiaTest, CadaNotaDaCadeiaTiraSeusCreditos) {
  conn().ExecSQL(
      "UPDATE KAPRO_MAT.ITEM_ENTRADA SET CREDITA_ICMS = 1, ICMS = 12, VALOR_ICMS_NFE = 120, "
      "CREDITA_PIS = 1, VALOR_PIS_NFE = 16.5, CREDITA_COFINS = 1, VALOR_COFINS_NFE = 76 WHERE "
      "SEQUENCIAL_ITEM_ENTRADA = 7801");
  conn().ExecSQL(
      "UPDATE KAPRO_MAT.ITEM_ENTRADA SET CREDITA_ICMS = 1, ICMS = 12, VALOR_ICMS_NFE = 24, "
      "VALOR_FRETE = 10 WHERE SEQUENCIAL_ITEM_ENTRADA = 7802");
  for (double nota : {7801.0, 7803.0}) {
    Abre(nota);
    EXPECT_DOUBLE_EQ(Custo(), 102.35) << nota;
  }
}

}  // namespace
}  // namespace kapro::entrada
