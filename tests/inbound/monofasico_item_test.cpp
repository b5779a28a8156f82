// The ad rem rates a monophasic fuel item loads when its situation, reduction or destination
// share changes: from the fuel table at the entry date (the item's own reduction, deferral and
// retention), or from the product's ICMS group for a customer return; what each situation does
// not use is cleared.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

#include "inbound/item_entrada.h"
#include "inbound/nota_entrada.h"
#include "platform/data/query.h"
#include "tests/framework/db/fixture.h"

namespace kapro::entrada {
namespace {

// Demo invoice 95001 (entered yesterday) and its line of material 95001, the fuel product
// 9561 (ANP 320102001), ad rem 1.50 and blend 12 % in force today; category 7751 is a return.
const char* const kCenario[] = {
    "INSERT INTO KAPRO_FIS.SITUACAO_TRIBUTARIA (CODIGO_SITUACAO_TRIBUTARIA, DESCRICAO, "
    "CODIGO_TIPO_TRIBUTACAO, TRIBUTACAO_MONOFASICA) SELECT S, 'Monofásica', 1, 1 FROM (SELECT "
    "'002' S FROM DUAL UNION ALL SELECT '015' FROM DUAL UNION ALL SELECT '053' FROM DUAL UNION "
    "ALL SELECT '061' FROM DUAL) WHERE S NOT IN (SELECT CODIGO_SITUACAO_TRIBUTARIA FROM "
    "KAPRO_FIS.SITUACAO_TRIBUTARIA)",
    "UPDATE KAPRO_FIS.SITUACAO_TRIBUTARIA SET TRIBUTACAO_MONOFASICA = 1 WHERE "
    "CODIGO_SITUACAO_TRIBUTARIA IN ('002', '015', '053', '061')",
    "INSERT INTO KAPRO_VEN.PRODUTO (CODIGO_PRODUTO, SEQUENCIAL_PRODUTO, NOME, UNIDADE_MEDIDA, "
    "CODIGO_MATERIAL, CODIGO_PRODUTO_ANP, INDICE_MISTURA, SEQUENCIAL_GRUPO_ICMS) VALUES (9561, "
    "9561, 'OLEO DIESEL B', 'L', 95001, '320102001', 10, 9561)",
    "INSERT INTO KAPRO_FIS.COMBUSTIVEIS_TRIB_MONOFASIC (ID_COMBUSTIVEL_TRIB_MONOFASIC, "
    "CODIGO_PRODUTO_ANP, ADREM_ICMS, INDICE_MISTURA, DATA_INICIO, DATA_FIM) VALUES (1, "
    "'320102001', 0.9, 5, TRUNC(SYSDATE) - 400, TRUNC(SYSDATE) - 30)",
    "INSERT INTO KAPRO_FIS.COMBUSTIVEIS_TRIB_MONOFASIC (ID_COMBUSTIVEL_TRIB_MONOFASIC, "
    "CODIGO_PRODUTO_ANP, ADREM_ICMS, INDICE_MISTURA, DATA_INICIO) VALUES (2, '320102001', 1.5, "
    "12, TRUNC(SYSDATE) - 29)",
    "INSERT INTO KAPRO_MAT.CATEGORIA_NOTA_ENTRADA (SEQUENCIAL_CATEGORIA_ENTRADA, DESCRICAO, "
    "ATIVA, SOLICITAR_BOLETIM_OCORRENCIA) VALUES (7751, 'DEVOLUCAO COMBUSTIVEL', 1, 1)",
    "INSERT INTO KAPRO_VEN.ITEM_GRUPO_ICMS (SEQUENCIAL_ITEM_GRUPO_ICMS, SEQUENCIAL_GRUPO_ICMS, "
    "DESTINO, CODIGO_SITUACAO_TRIBUTARIA, ALIQUOTA, ADREMICMSRET, REDUCAO, MOTREDADREM, "
    "ICMS_DIFERIDO, ALIQUOTA_DESTINO) VALUES (9561, 9561, 7, '015', 2, 0.4, 25, 1, 0, 60)",
    "UPDATE KAPRO_MAT.ESTADO SET CODIGO_REGIAO_UF = 7 WHERE UF = 'SP'",
};

class Monofasico : public DatabaseTest {
 protected:
  void SetUp() override {
    DatabaseTest::SetUp();
    for (const char* sql : kCenario) conn().ExecSQL(sql);
  }
  // The queries go before the connection.
  void TearDown() override {
    item_ = nullptr;
    nota_ = nullptr;
    DatabaseTest::TearDown();
  }
  // The header of invoice 95001 and its first line in edit, situation `cst`, with every
  // monophasic field at `resto`.
  void Abre(const std::string& cst, double resto) {
    nota_ = std::make_unique<data::Query>(&conn());
    ParametrosLista(*nota_, kSqlNotaEntrada, 0, {}, TDateTime(), TDateTime(), 95001);
    nota_->Open();
    ASSERT_FALSE(nota_->IsEmpty());
    item_ = std::make_unique<data::Query>(&conn());
    item_->SQL.SetText(
        "SELECT * FROM KAPRO_MAT.ITEM_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA = 95001 ORDER BY "
        "SEQUENCIAL_ITEM_ENTRADA");
    item_->SetCachedUpdates(true);
    item_->Open();
    item_->Edit();
    item_->FieldByName("CODIGO_SITUACAO_TRIBUTARIA").SetAsString(cst);
    for (const char* c : {"QBCMONORETEN", "ADREMICMSRETEN", "VICMSMONORETEN", "QBCMONORET",
                          "ADREMICMSRET", "VICMSMONORET", "VICMSMONOOP", "VICMSMONODIF",
                          "PERCENTUAL_INDICE_MISTURA", "PERCENTUAL_DESTINO"})
      item_->FieldByName(c).SetAsFloat(resto);
  }
  void Poe(std::initializer_list<std::pair<const char*, double>> valores) {
    for (auto [c, v] : valores) item_->FieldByName(c).SetAsFloat(v);
  }
  double F(const char* c) { return item_->FieldByName(c).AsFloat(); }
  using Valores = std::initializer_list<std::pair<const char*, double>>;
  void Confere(Valores esperados) {
    for (auto [c, v] : esperados) EXPECT_DOUBLE_EQ(F(c), v) << c;
  }
  // The line in situation `cst` with `digitados` typed loads its rates and holds `esperados`.
  void Carrega(const std::string& cst, Valores digitados, Valores esperados) {
    SCOPED_TRACE(cst);
    Abre(cst, 5);
    Poe(digitados);
    CarregaTributacaoMonofasica(conn(), *item_, *nota_);
    Confere(esperados);
  }

  std::unique_ptr<data::Query> nota_, item_;
};

TEST_F(Monofasico, TabelaDeCombustiveisNaDataDeEntrada) {
  // 002: the ad rem of the rate in force at the entry date, every monophasic field cleared.
  Carrega(
      "002", {{"ICMS", 12}, {"MOTREDADREM", 1}},
      {{"ICMS", 1.5}, {"QBCMONORETEN", 0}, {"PERCENTUAL_INDICE_MISTURA", 0}, {"MOTREDADREM", 9}});

  // 015, reduction 10 %: 1.50 - 0.15 = 1.35; the retention ad rem rounded to 4 places, the blend
  // of the table, the item's share and reason; what the retained ICMS uses is cleared, the
  // retention's quantity stays.
  Carrega("015",
          {{"REDUCAO_ICMS", 10},
           {"ADREMICMSRETEN", 0.95123},
           {"PERCENTUAL_DESTINO", 40},
           {"MOTREDADREM", 1}},
          {{"ICMS", 1.35},
           {"ADREMICMSRETEN", 0.9512},
           {"REDUCAO_ICMS", 10},
           {"PERCENTUAL_INDICE_MISTURA", 12},
           {"PERCENTUAL_DESTINO", 40},
           {"MOTREDADREM", 1},
           {"QBCMONORET", 0},
           {"ADREMICMSRET", 0},
           {"VICMSMONORET", 0},
           {"VICMSMONOOP", 0},
           {"QBCMONORETEN", 5}});

  // 053: the rate with the item's reduction and deferral.
  Carrega("053", {{"REDUCAO_ICMS", 0}, {"ICMS_DIFERIDO", 30}},
          {{"ICMS", 1.5}, {"ICMS_DIFERIDO", 30}, {"VICMSMONOOP", 0}});

  // 061 without automatic entry taxes: the retained ad rem is the table's; the retained
  // quantity and ICMS stay.
  conn().ExecSQL("UPDATE KAPRO.CONFIG_KAPRO SET INICIO_IMPOSTO_ENTRADA_AUTO = NULL");
  Carrega("061", {{"ICMS", 12}, {"MOTREDADREM", 1}},
          {{"ICMS", 0},
           {"ADREMICMSRET", 1.5},
           {"MOTREDADREM", 9},
           {"QBCMONORET", 5},
           {"VICMSMONORET", 5},
           {"ADREMICMSRETEN", 0},
           {"PERCENTUAL_DESTINO", 0}});

  // A situation that is not monophasic: no ad rem rate; an item not in edit keeps its values.
  Carrega("000", {}, {{"ICMS", 0}, {"QBCMONORET", 0}});
  Abre("002", 5);
  item_->Post();
  CarregaTributacaoMonofasica(conn(), *item_, *nota_);
  EXPECT_DOUBLE_EQ(F("QBCMONORETEN"), 5);
}

TEST_F(Monofasico, DevolucaoPeloGrupoDeIcmsDoProduto) {
  // The return's customer 5611 is in SP, region 7: ad rem 2.00 less 25 % = 1.50; the retention
  // ad rem is the group's rate; its reason, share and the product's blend.
  conn().ExecSQL(
      "UPDATE KAPRO_MAT.NOTA_ENTRADA SET SEQUENCIAL_CATEGORIA_ENTRADA = 7751, CODIGO_CLIENTE = "
      "5611 WHERE SEQUENCIAL_NOTA_ENTRADA = 95001");
  Carrega("015", {{"REDUCAO_ICMS", 0}, {"PERCENTUAL_DESTINO", 40}},
          {{"ICMS", 1.5},
           {"ADREMICMSRETEN", 2},
           {"REDUCAO_ICMS", 25},
           {"MOTREDADREM", 1},
           {"PERCENTUAL_DESTINO", 60},
           {"PERCENTUAL_INDICE_MISTURA", 10}});

  // 061: the group's retained ad rem; a situation the group lacks gives 0 (002: no row).
  Carrega("061", {}, {{"ADREMICMSRET", 0}});
  conn().ExecSQL(
      "UPDATE KAPRO_VEN.ITEM_GRUPO_ICMS SET CODIGO_SITUACAO_TRIBUTARIA = '061' WHERE "
      "SEQUENCIAL_ITEM_GRUPO_ICMS = 9561");
  Carrega("061", {}, {{"ADREMICMSRET", 0.4}});
}

}  // namespace
}  // namespace kapro::entrada
