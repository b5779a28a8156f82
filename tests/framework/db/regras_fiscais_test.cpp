#include "framework/db/regras_fiscais.h"

#include <QApplication>

#include "platform/data/data_source.h"
#include "platform/data/mem_table.h"
#include "platform/ui/db_controls.h"
#include "tests/framework/db/fixture.h"

namespace kapro {
namespace {

using RegrasFiscaisTest = DatabaseTest;

TEST_F(RegrasFiscaisTest, MonophasicSituationsAndSubstitutionCodes) {
  conn().ExecSQL(
      "CREATE TABLE KAPRO_FIS.SITUACAO_TRIBUTARIA (CODIGO_SITUACAO_TRIBUTARIA VARCHAR2(5), "
      "TRIBUTACAO_MONOFASICA NUMBER(1))");
  for (auto [codigo, flag] : {std::pair{"061", Variant(1)}, std::pair{"060", Variant(1)},
                              std::pair{"161", Variant::Null()}, std::pair{"02", Variant(1)}})
    conn().ExecSQL("INSERT INTO KAPRO_FIS.SITUACAO_TRIBUTARIA VALUES (:1, :2)", {codigo, flag});
  EXPECT_TRUE(SituacaoTributariaMonofasica(conn(), "061"));
  EXPECT_FALSE(SituacaoTributariaMonofasica(conn(), "060"));
  EXPECT_FALSE(SituacaoTributariaMonofasica(conn(), "161"));  // flag Null
  EXPECT_FALSE(SituacaoTributariaMonofasica(conn(), "02"));   // too short
  EXPECT_FALSE(SituacaoTributariaMonofasica(conn(), "999"));

  conn().ExecSQL(
      "INSERT INTO KAPRO_MAT.NATUREZA_OPERACAO (CODIGO_NATUREZA_OPERACAO, TIPO_NATUREZA, "
      "OPERACAO_ST_DIEF, OPERACAO_ST_DIEF_SEM) VALUES (5, 'DE', 'A1', 'B1')");
  EXPECT_EQ(BuscaOperacaoSTDief(conn(), "'DE','FE'", 10, 5).AsString(), "A1");
  EXPECT_EQ(BuscaOperacaoSTDief(conn(), "'DE'", 0, 5).AsString(), "B1");
  EXPECT_TRUE(BuscaOperacaoSTDief(conn(), "'FE'", 0, 5).IsNull());
}

TEST_F(RegrasFiscaisTest, DeferralFieldFollowsTheTaxSituation) {
  static int argc = 1;
  static char name[] = "test";
  static char* argv[] = {name, nullptr};
  if (!QApplication::instance()) new QApplication(argc, argv);
  conn().ExecSQL(
      "CREATE TABLE KAPRO_FIS.SITUACAO_TRIBUTARIA (CODIGO_SITUACAO_TRIBUTARIA VARCHAR2(5), "
      "DIFERIMENTO NUMBER(1))");
  conn().ExecSQL("INSERT INTO KAPRO_FIS.SITUACAO_TRIBUTARIA VALUES ('051', 1)");
  conn().ExecSQL("INSERT INTO KAPRO_FIS.SITUACAO_TRIBUTARIA VALUES ('000', 0)");
  data::MemTable item;
  item.AddFieldDef("PERCENTUAL_DIFERIMENTO", data::FieldType::Float);
  item.CreateDataSet();
  item.Append();
  item.FieldByName("PERCENTUAL_DIFERIMENTO").SetAsFloat(33);
  data::DataSource source(&item);
  ui::DBEdit edit("DBEdit1", nullptr);
  edit.SetDataSource(&source);
  edit.SetDataField("PERCENTUAL_DIFERIMENTO");

  HabilitaCampoDiferimento(conn(), "051", edit, -1);
  EXPECT_TRUE(edit.isEnabled());
  EXPECT_EQ(item.FieldByName("PERCENTUAL_DIFERIMENTO").AsFloat(), 33);
  HabilitaCampoDiferimento(conn(), "000", edit, -1);
  EXPECT_FALSE(edit.isEnabled());
  EXPECT_EQ(ui::ColorOf(&edit), ui::MenuColor());
  EXPECT_EQ(item.FieldByName("PERCENTUAL_DIFERIMENTO").AsFloat(), 0);
  HabilitaCampoDiferimento(conn(), "000", edit, 1);  // a known value needs no query
  EXPECT_TRUE(edit.isEnabled());
}

}  // namespace
}  // namespace kapro
