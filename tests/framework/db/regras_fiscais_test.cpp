/*
 * Checks two fiscal look-ups against rows the test inserts itself: whether a tax situation code is
 * monophasic, and which substitution operation code belongs to a nature of operation.
 */
#include "framework/db/regras_fiscais.h"

#include "tests/framework/db/fixture.h"

namespace kapro {
namespace {

using RegrasFiscaisTest = DatabaseTest;

TEST_F(RegrasFiscaisTest, MonophasicSituationsAndSubstitutionCodes) {
  // The demo's own rows of these codes give way to the cases.
  conn().ExecSQL(
      "DELETE FROM KAPRO_FIS.SITUACAO_TRIBUTARIA WHERE CODIGO_SITUACAO_TRIBUTARIA IN ('061', "
      "'060', '161', '02')");
  // Code 060 carries the flag and is still refused below, so the flag alone does not decide: the
  // code must fit as well.
  for (auto [codigo, flag] : {std::pair{"061", Variant(1)}, std::pair{"060", Variant(1)},
                              std::pair{"161", Variant::Null()}, std::pair{"02", Variant(1)}})
    conn().ExecSQL(
        "INSERT INTO KAPRO_FIS.SITUACAO_TRIBUTARIA (CODIGO_SITUACAO_TRIBUTARIA, "
        "TRIBUTACAO_MONOFASICA) VALUES (:1, :2)",
        {codigo, flag});
  EXPECT_TRUE(SituacaoTributariaMonofasica(conn(), "061"));
  EXPECT_FALSE(SituacaoTributariaMonofasica(conn(), "060"));
  EXPECT_FALSE(SituacaoTributariaMonofasica(conn(), "161"));  // flag Null
  EXPECT_FALSE(SituacaoTributariaMonofasica(conn(), "02"));   // too short
  EXPECT_FALSE(SituacaoTributariaMonofasica(conn(), "999"));

  conn().ExecSQL(
      "INSERT INTO KAPRO_MAT.NATUREZA_OPERACAO (CODIGO_NATUREZA_OPERACAO, TIPO_NATUREZA, "
      "OPERACAO_ST_DIEF, OPERACAO_ST_DIEF_SEM) VALUES (5, 'DE', 'A1', 'B1')");
  // The third argument picks the column: 10 reads OPERACAO_ST_DIEF, 0 reads OPERACAO_ST_DIEF_SEM.
  // The types are a quoted SQL list; nature 5 is of type DE, so a list with FE alone finds
  // nothing.
  EXPECT_EQ(BuscaOperacaoSTDief(conn(), "'DE','FE'", 10, 5).AsString(), "A1");
  EXPECT_EQ(BuscaOperacaoSTDief(conn(), "'DE'", 0, 5).AsString(), "B1");
  EXPECT_TRUE(BuscaOperacaoSTDief(conn(), "'FE'", 0, 5).IsNull());
}

}  // namespace
}  // namespace kapro
