/*
 * Runs three rule functions against a test database: each test writes the rows a rule reads, calls
 * the rule, and checks the answer, the exception or the state of the control it was given. The
 * fixture routes message boxes into a recorder, so a test can count them and read them in the
 * order they were raised.
 */
#include "framework/forms/regras_avisos.h"

#include "core/exceptions.h"
#include "platform/data/data_source.h"
#include "platform/data/mem_table.h"
#include "platform/ui/db_controls.h"
#include "platform/ui/recording_dialogs.h"
#include "tests/framework/db/fixture.h"
#include "tests/framework/forms/qt_app.h"

namespace kapro {
namespace {

class RegrasAvisosTest : public DatabaseTest {
 protected:
  // The recorder is declared before the scope that refers to it, so it is built first and
  // destroyed last.
  ui::RecordingDialogs dialogs;
  ui::ScopedDialogs scope{dialogs};
};

TEST_F(RegrasAvisosTest, CategoriaPedidoAtivaWarnsForUnknownAndInactive) {
  conn().ExecSQL(
      "INSERT INTO KAPRO_VEN.CATEGORIA_PEDIDO (SEQUENCIAL_CATEGORIA_PEDIDO, ATIVA) VALUES (1, 1)");
  conn().ExecSQL(
      "INSERT INTO KAPRO_VEN.CATEGORIA_PEDIDO (SEQUENCIAL_CATEGORIA_PEDIDO, ATIVA) VALUES (2, 0)");
  // Codes 0 and 3 both lack a row, but only 3 is refused: zero passes without a message, as if no
  // category had been given.
  EXPECT_TRUE(CategoriaPedidoAtiva(conn(), 0));
  EXPECT_TRUE(CategoriaPedidoAtiva(conn(), 1));
  EXPECT_TRUE(dialogs.Messages().empty());
  EXPECT_FALSE(CategoriaPedidoAtiva(conn(), 2));
  EXPECT_FALSE(CategoriaPedidoAtiva(conn(), 3));
  ASSERT_EQ(dialogs.Messages().size(), 2u);
  EXPECT_EQ(dialogs.Messages()[0].text, "Atenção! Esta categoria está desativada!");
  EXPECT_EQ(dialogs.Messages()[0].icon, ui::MsgIcon::Error);
  EXPECT_EQ(dialogs.Messages()[1].text, "Categoria não cadastrada!");
  EXPECT_EQ(dialogs.Messages()[1].caption, "Atenção");
}

TEST_F(RegrasAvisosTest, CTeRightComesFromTheEmployeeRow) {
  VerificaPermissaoManifestarCTe(conn());  // Null counts as allowed
  // Without a WHERE clause this reaches the session user's row whatever its name is.
  conn().ExecSQL("UPDATE KAPRO_RH.FUNCIONARIO SET CTE_PERMITIR_FATURAR = 0");
  EXPECT_THROW(VerificaPermissaoManifestarCTe(conn()), EAbort);
  ASSERT_EQ(dialogs.Messages().size(), 1u);
  EXPECT_NE(dialogs.Messages()[0].text.find("sub-aba \"CTe\""), std::string::npos);
  conn().Session().User = "OUTRO";  // no employee row
  EXPECT_THROW(VerificaPermissaoManifestarCTe(conn()), EAbort);
}

TEST_F(RegrasAvisosTest, DeferralFieldFollowsTheTaxSituation) {
  EnsureQtApp();
  // Any rows already stored for the two codes go first, so the inserts below decide what the rule
  // reads.
  conn().ExecSQL(
      "DELETE FROM KAPRO_FIS.SITUACAO_TRIBUTARIA WHERE CODIGO_SITUACAO_TRIBUTARIA IN ('051', "
      "'000')");
  conn().ExecSQL(
      "INSERT INTO KAPRO_FIS.SITUACAO_TRIBUTARIA (CODIGO_SITUACAO_TRIBUTARIA, DIFERIMENTO) "
      "VALUES ('051', 1)");
  conn().ExecSQL(
      "INSERT INTO KAPRO_FIS.SITUACAO_TRIBUTARIA (CODIGO_SITUACAO_TRIBUTARIA, DIFERIMENTO) "
      "VALUES ('000', 0)");
  data::MemTable item;
  item.AddFieldDef("PERCENTUAL_DIFERIMENTO", data::FieldType::Float);
  item.CreateDataSet();
  item.Append();
  // Starting from 33 rather than zero lets the checks tell a value that was kept from one that was
  // cleared.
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
  // Code 000 disabled the edit a moment ago; passing 1 in place of -1 overrides the table and
  // enables it again.
  HabilitaCampoDiferimento(conn(), "000", edit, 1);  // a known value needs no query
  EXPECT_TRUE(edit.isEnabled());
}

}  // namespace
}  // namespace kapro
