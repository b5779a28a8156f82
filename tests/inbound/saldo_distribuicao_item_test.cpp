// The balance of an inbound item's financial distribution on the demo database: what a new line
// proposes (by material over every warehouse, less the item's share of the invoice discount,
// rounded by the database) and what a line may take (by material and warehouse, with IPI and
// ST, without the discount).
#include "inbound/distribuicao_item_entrada.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

#include "platform/data/query.h"
#include "tests/framework/db/fixture.h"

namespace kapro::entrada {
namespace {

// Invoice 7801: products 1.000,00 less a discount of 0,05. Material 95001 comes twice: item
// 7801 (warehouse 951: 500,00, expenses 10,00, freight 20,00, IPI 15,00, ST 5,00) and item 7802
// (warehouse 952: 500,00). Lines: 100,00 on warehouse 951, 200,00 on 952.
const char* const kNota[] = {
    "INSERT INTO KAPRO_MAT.NOTA_ENTRADA (SEQUENCIAL_NOTA_ENTRADA, CODIGO_EMPRESA, "
    "CODIGO_FORNECEDOR, NOTA_ENTRADA, SERIE, TOTAL_PRODUTOS, VALOR_SERVICO, DESCONTOS, ORIGEM, "
    "SITUACAO, CODIGO_INDICE) VALUES (7801, 1, 9002, '7801', '1', 1000, 0, 0.05, 'M', 'A', 1)",
    "INSERT INTO KAPRO_MAT.ITEM_ENTRADA (SEQUENCIAL_ITEM_ENTRADA, SEQUENCIAL_NOTA_ENTRADA, "
    "CODIGO_MATERIAL, CODIGO_ALMOXARIFADO, VALOR_MERCADORIA, VALOR_TOTAL, DESPESAS_ACESSORIAS, "
    "VALOR_FRETE, VALOR_IPI, VALOR_ICMS_ST) VALUES (7801, 7801, 95001, 951, 500, 500, 10, 20, 15, "
    "5)",
    "INSERT INTO KAPRO_MAT.ITEM_ENTRADA (SEQUENCIAL_ITEM_ENTRADA, SEQUENCIAL_NOTA_ENTRADA, "
    "CODIGO_MATERIAL, CODIGO_ALMOXARIFADO, VALOR_MERCADORIA, VALOR_TOTAL) VALUES (7802, 7801, "
    "95001, 952, 500, 500)",
    "INSERT INTO KAPRO_MAT.OBJETO_CUSTO_ITEM_ENTRADA (ID_OBJETO_CUSTO_ITEM_ENTRADA, "
    "SEQUENCIAL_NOTA_ENTRADA, CODIGO_MATERIAL, CODIGO_ALMOXARIFADO, CODIGO_EMPENHO, VALOR) VALUES "
    "(7801, 7801, 95001, 951, 7001, 100)",
    "INSERT INTO KAPRO_MAT.OBJETO_CUSTO_ITEM_ENTRADA (ID_OBJETO_CUSTO_ITEM_ENTRADA, "
    "SEQUENCIAL_NOTA_ENTRADA, CODIGO_MATERIAL, CODIGO_ALMOXARIFADO, CODIGO_EMPENHO, VALOR) VALUES "
    "(7802, 7801, 95001, 952, 7001, 200)",
};

class SaldoDistribuicaoItem : public DatabaseTest {
 protected:
  void SetUp() override {
    DatabaseTest::SetUp();
    for (const char* sql : kNota) conn().ExecSQL(sql);
    Abre();
  }
  void TearDown() override {
    linha_.reset();
    item_.reset();
    DatabaseTest::TearDown();
  }
  // Item 7801 as stored, and its lines.
  void Abre() {
    item_ = std::make_unique<data::Query>(&conn());
    item_->SQL.SetText("SELECT * FROM KAPRO_MAT.ITEM_ENTRADA WHERE SEQUENCIAL_ITEM_ENTRADA = 7801");
    item_->Open();
    linha_ = std::make_unique<data::Query>(&conn());
    linha_->SQL.SetText(kSqlObjetoCustoEmpenho);
    linha_->SetCachedUpdates(true);
    // The lines of the item's material and warehouse on its invoice.
    for (auto [parametro, coluna] : {std::pair{"MATERIAL", "CODIGO_MATERIAL"},
                                     {"ALMOXARIFADO", "CODIGO_ALMOXARIFADO"},
                                     {"SEQUENCIAL_NOTA_ENTRADA", "SEQUENCIAL_NOTA_ENTRADA"}})
      linha_->ParamByName(parametro).SetValue(item_->FieldByName(coluna).AsVariant());
    linha_->Open();
  }
  // The refusal of a new line of `valor` on item 7801.
  std::string Checa(double valor) {
    linha_->Insert();
    linha_->FieldByName("ID_OBJETO_CUSTO_ITEM_ENTRADA").SetAsFloat(-1);
    linha_->FieldByName("VALOR").SetAsFloat(valor);
    const std::string recusa = ChecaLinhaDistribuicao(conn(), *item_, *linha_, {});
    linha_->Cancel();
    return recusa;
  }
  std::unique_ptr<data::Query> item_, linha_;
};

// Proposed: the item's share of the discount is 0,05 × (500 × 100 / 1.000) / 100 = 0,025,
// 0,03 by the database's rounding; 500 + 10 + 20 − 0,03 = 529,97, less the 300,00 of both
// warehouses: 229,97. With a discount on another item there is no share: 230,00.
TEST_F(SaldoDistribuicaoItem, ProporPeloMaterialMenosODesconto) {
  const SaldoDistribuicao s = TotalCusto(conn(), *item_);
  EXPECT_DOUBLE_EQ(s.Distribuido, 300);
  EXPECT_DOUBLE_EQ(s.ADistribuir, 229.97);
  conn().ExecSQL(
      "UPDATE KAPRO_MAT.ITEM_ENTRADA SET VALOR_DESCONTO_ITEM = 1 WHERE SEQUENCIAL_ITEM_ENTRADA = "
      "7802");
  EXPECT_DOUBLE_EQ(TotalCusto(conn(), *item_).ADistribuir, 230);
}

// A line may take 500 + 10 + 15 + 20 + 5 less the 100,00 of its own warehouse: 450,00, the cent
// above refused; the 200,00 of the other warehouse and the discount do not count.
TEST_F(SaldoDistribuicaoItem, LinhaAteOSaldoDoAlmoxarifado) {
  EXPECT_EQ(Checa(450), "");
  EXPECT_EQ(Checa(450.01), "Valor maior que saldo a ser Distribuído!!!");
}

}  // namespace
}  // namespace kapro::entrada
