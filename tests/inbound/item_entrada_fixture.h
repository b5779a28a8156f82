/*
 * Runs the scenario's SQL on the test connection before each test and gives the tests two live
 * queries, an invoice header and its item, to hand to the inbound routines. Abre must come first:
 * the field readers and Recalcula dereference both queries without checking them. The routines
 * write their results to the item's row, where the tests read them back, and nothing here applies
 * those changes to the table. TearDown releases the queries before the base class ends the
 * database.
 */
#pragma once
// The demo database with the rows of the inbound item routines' tests: their categories, supplier,
// invoice 7701 and its item open for change.
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>
#include "core/datetime.h"
#include "core/format.h"
#include "inbound/bem_item_entrada.h"
#include "inbound/cabecalho_nota_entrada.h"
#include "inbound/distribuicao_item_entrada.h"
#include "inbound/item_entrada.h"
#include "inbound/lote_item_entrada.h"
#include "inbound/nota_entrada.h"
#include "platform/data/query.h"
#include "tests/framework/db/fixture.h"

namespace kapro::entrada {

// Category 7701 buys from supplier 9002 (SP) into company 1 (SP) with one rule per tax;
// category 7702 has none. Invoice 7701: products 1,000.00, expenses 10.00, discount 20.00.
const char* const kCenario[] = {
    "UPDATE KAPRO.CONFIG_KAPRO SET INICIO_IMPOSTO_ENTRADA_AUTO = TO_DATE('01/01/2026', "
    "'DD/MM/YYYY')",
    "INSERT INTO KAPRO_MAT.CATEGORIA_NOTA_ENTRADA (SEQUENCIAL_CATEGORIA_ENTRADA, DESCRICAO, ATIVA) "
    "VALUES (7701, 'COMPRA TESTE', 1)",
    "INSERT INTO KAPRO_MAT.CATEGORIA_NOTA_ENTRADA (SEQUENCIAL_CATEGORIA_ENTRADA, DESCRICAO, ATIVA) "
    "VALUES (7702, 'COMPRA SEM REGRA', 1)",
    "INSERT INTO KAPRO_FIS.PARAMETRO_IMP_ENT_ICMS (ID_PARAMETRO_IMP_ENT_ICMS, "
    "SEQUENCIAL_CATEGORIA_ENTRADA, UF_ORIGEM, UF_DESTINO, ID_CLASSIFICACAO_FISCAL, "
    "CODIGO_NATUREZA_OPERACAO, CODIGO_SITUACAO_TRIBUTARIA, ALIQUOTA, ALIQUOTA_REDUCAO, "
    "CREDITA_ICMS) VALUES (7701, 7701, 'SP', 'SP', 4590, 1101, '020', 12, 10, 1)",
    "INSERT INTO KAPRO_FIS.PARAMETRO_IMP_ENT_IPI (ID_PARAMETRO_IMP_ENT_IPI, "
    "SEQUENCIAL_CATEGORIA_ENTRADA, CODIGO_SITUACAO_TRIBUTARIA, ALIQUOTA, CREDITA_IPI) VALUES "
    "(7711, 7701, '00', 5, 1)",
    "INSERT INTO KAPRO_FIS.PARAMETRO_IMP_ENT_PISCOFINS (ID_PARAMETRO_IMP_ENT_PISCOFINS, "
    "SEQUENCIAL_CATEGORIA_ENTRADA, CODIGO_BASE_CREDITO, CODIGO_TIPO_CREDITO, "
    "CODIGO_SITUACAO_TRIBUTARIA, ALIQUOTA_PIS, ALIQUOTA_COFINS, CREDITA_PIS, CREDITA_COFINS) "
    "VALUES (7721, 7701, '01', '101', '50', 1.65, 7.6, 1, 1)",
    "INSERT INTO KAPRO_MAT.NOTA_ENTRADA (SEQUENCIAL_NOTA_ENTRADA, CODIGO_EMPRESA, "
    "CODIGO_FORNECEDOR, NOTA_ENTRADA, SERIE, DATA_EMISSAO, DATA_ENTRADA, TOTAL_PRODUTOS, FRETE, "
    "DESPESAS_ACESSORIAS, DESCONTOS, ORIGEM, SITUACAO, SEQUENCIAL_CATEGORIA_ENTRADA, "
    "CODIGO_INDICE) VALUES (7701, 1, 9002, '7701', '1', TO_DATE('02/03/2026', 'DD/MM/YYYY'), "
    "TO_DATE('03/03/2026', 'DD/MM/YYYY'), 1000, 50, 10, 20, 'M', 'A', 7701, 1)",
    "INSERT INTO KAPRO_MAT.ITEM_ENTRADA (SEQUENCIAL_ITEM_ENTRADA, SEQUENCIAL_NOTA_ENTRADA, "
    "CODIGO_MATERIAL, CODIGO_ALMOXARIFADO, QUANTIDADE_CONVERSAO, QUANTIDADE_UND, "
    "VALOR_UNITARIO_ITEM, VALOR_FRETE) VALUES (7701, 7701, 95001, 951, 10, 10, 100, 50)",
};

class ItemEntradaTest : public DatabaseTest {
 protected:
  void SetUp() override {
    DatabaseTest::SetUp();
    // The array's order matters: the categories come before the rules, invoice and item that carry
    // their codes. The rules start on 1 January 2026 and the invoice is issued on 2 March, so it
    // falls under them. Its one item is 10 x 100.00 = 1,000.00 with freight 50.00, the header's
    // product total and freight in full.
    for (const char* sql : kCenario) conn().ExecSQL(sql);
  }
  void TearDown() override {
    // Both queries were built on conn(), so they go while the connection is still there; a test
    // that never called Abre resets null pointers, which does nothing.
    item_.reset();
    nota_.reset();
    DatabaseTest::TearDown();
  }
  // The list's header row of invoice `chave` and its item, the item in edit.
  void Abre(double chave) {
    nota_ = std::make_unique<data::Query>(&conn());
    ParametrosLista(*nota_, kSqlNotaEntrada, 0, {}, TDateTime(), TDateTime(), chave);
    nota_->Open();
    // A failed ASSERT returns from Abre only, not from the test: with no such invoice, item_ stays
    // as it was, null on a first call.
    ASSERT_FALSE(nota_->IsEmpty());
    item_ = std::make_unique<data::Query>(&conn());
    // The constant columns give the row fields that the tables joined here do not supply, and the
    // CASTs fix their type and size, which a bare NULL or 0 would leave open. The LEFT JOIN keeps
    // an item whose material has no fiscal classification; an item without its material is
    // dropped.
    item_->SQL.SetText(
        "SELECT I.*, M.DESCRICAO NOME_MATERIAL, M.ID_CLASSIFICACAO_FISCAL, CF.CODIGO_NCM, "
        "CAST(NULL AS VARCHAR2(10)) CODIGO_PRODUTO_ANP, CAST(0 AS NUMBER(15, 2)) "
        "PREV_TOTAL_PRINCIPAL, "
        "CAST(0 AS NUMBER(15, 2)) PREV_TOTAL_ADICIONAL, CAST(0 AS NUMBER(15, 2)) PREV_TOTAL_GERAL "
        "FROM KAPRO_MAT.ITEM_ENTRADA I JOIN "
        "KAPRO_MAT.MATERIAL M ON M.CODIGO_MATERIAL = I.CODIGO_MATERIAL LEFT JOIN "
        "KAPRO_FIS.CLASSIFICACAO_FISCAL CF ON CF.ID_CLASSIFICACAO_FISCAL = "
        "M.ID_CLASSIFICACAO_FISCAL WHERE I.SEQUENCIAL_NOTA_ENTRADA = :N ORDER BY "
        "I.SEQUENCIAL_ITEM_ENTRADA");
    item_->SetCachedUpdates(true);
    item_->ParamByName("N").SetAsFloat(chave);
    item_->Open();
    ASSERT_FALSE(item_->IsEmpty());
    // Open leaves the cursor on the first row, the lowest SEQUENCIAL_ITEM_ENTRADA, and that is the
    // row put in edit for the routines to write to.
    item_->Edit();
  }
  // Supplier `fornecedor` a Simples Nacional manufacturer, and category 7701's ICMS rule for
  // such suppliers (4 %).
  void SimplesFabricante(double fornecedor) {
    conn().ExecSQL(
        "UPDATE KAPRO_VEN.ENTIDADE SET SIMPLES_NACIONAL = 1, NATUREZA_ESTABELECIMENTO = 2 WHERE "
        "ID_ENTIDADE = (SELECT ID_ENTIDADE FROM KAPRO_MAT.FORNECEDOR WHERE CODIGO_FORNECEDOR = "
        ":F)",
        {Variant(fornecedor)});
    // This rule shares category, states and classification with rule 7701, and adds the supplier's
    // nature and tax regime, which 7701 leaves null. The rate tells which one was taken: 4 here,
    // 12 there. The rule does not depend on `fornecedor`, and its fixed id 7703 means one call per
    // test.
    conn().ExecSQL(
        "INSERT INTO KAPRO_FIS.PARAMETRO_IMP_ENT_ICMS (ID_PARAMETRO_IMP_ENT_ICMS, "
        "SEQUENCIAL_CATEGORIA_ENTRADA, UF_ORIGEM, UF_DESTINO, NATUREZA_ESTABELECIMENTO, "
        "ENQUADRAMENTO_ESTABELECIMENTO, ID_CLASSIFICACAO_FISCAL, CODIGO_NATUREZA_OPERACAO, "
        "CODIGO_SITUACAO_TRIBUTARIA, ALIQUOTA, CREDITA_ICMS) VALUES (7703, 7701, 'SP', 'SP', 2, "
        "2, 4590, 1101, '000', 4, 1)");
  }
  double F(const char* c) { return item_->FieldByName(c).AsFloat(); }
  std::string S(const char* c) { return item_->FieldByName(c).AsString(); }
  void Recalcula() {
    // The first calculation must return an empty result, or the ASSERT leaves before the situation
    // step. The situations of all taxes are then checked, and the values are computed again over
    // whatever that step left in the item; the second result is not looked at.
    ASSERT_TRUE(RecalculaValores(conn(), *item_, *nota_).empty());
    VerificaSituacao(conn(), *item_, *nota_, FlagsSituacao::TodosImpostos(*item_));
    RecalculaValores(conn(), *item_, *nota_);
  }

  std::unique_ptr<data::Query> nota_, item_;
};

}  // namespace kapro::entrada
