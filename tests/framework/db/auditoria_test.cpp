#include "framework/db/auditoria.h"

#include "tests/framework/db/fixture.h"

namespace kapro {
namespace {

using AuditoriaTest = DatabaseTest;

int64_t LogRows(db::Connection& conn) {
  return conn.SelectValue("SELECT COUNT(*) FROM KAPRO.LOG_KAPRO").AsInteger();
}

// The flag is never reset once a browse form was created, so its state at load is seen in a
// new process that runs this test alone, whatever the order of the others.
TEST_F(AuditoriaTest, NothingIsWrittenBeforeABrowseFormWasCreated) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        if (FormListaCriado()) std::_Exit(1);
        conn().ExecSQL("UPDATE KAPRO.CONFIG_KAPRO SET ATIVA_LOG_AUDITORIA = 0");
        conn().Session().User = "DEMO";
        std::string log = "x";
        GravaLogAuditoria(conn(), log, "insert", "F_Nota_Faturada");
        std::_Exit(LogRows(conn()) == 0 ? 0 : 2);
      },
      testing::ExitedWithCode(0), "");
}

TEST_F(AuditoriaTest, WritesOnlyWhenSwitchedOnForAUserAfterABrowseForm) {
  std::string log = "VALOR: 1 -> 2";
  conn().ExecSQL("UPDATE KAPRO.CONFIG_KAPRO SET ATIVA_LOG_AUDITORIA = 1");
  MarcaFormListaCriado();
  GravaLogAuditoria(conn(), log, "update", "F_Nota_Faturada");
  EXPECT_EQ(LogRows(conn()), 0);

  conn().ExecSQL("UPDATE KAPRO.CONFIG_KAPRO SET ATIVA_LOG_AUDITORIA = 0");
  conn().Session().User = "KAPRO";
  GravaLogAuditoria(conn(), log, "update", "F_Nota_Faturada");
  EXPECT_EQ(LogRows(conn()), 0);

  conn().Session().User = "DEMO";
  // In the caller's transaction the row joins it: a rollback takes both back.
  conn().StartTransaction();
  conn().ExecSQL("INSERT INTO KAPRO_VEN.ENTIDADE (ID_ENTIDADE) VALUES (1)");
  GravaLogAuditoria(conn(), log, "update", "F_Nota_Faturada");
  EXPECT_TRUE(conn().InTransaction());
  conn().Rollback();
  EXPECT_EQ(conn()
                .SelectValue("SELECT COUNT(*) FROM KAPRO_VEN.ENTIDADE WHERE ID_ENTIDADE = 1")
                .AsInteger(),
            0);
  EXPECT_EQ(LogRows(conn()), 0);
  GravaLogAuditoria(conn(), log, "update", "F_Nota_Faturada");
  auto row = conn().Prepare("SELECT USUARIO, FORM, ACTION, OBSERVACAO FROM KAPRO.LOG_KAPRO");
  row->Execute();
  ASSERT_TRUE(row->Next());
  EXPECT_EQ(row->AsString(0), "DEMO");
  EXPECT_EQ(row->AsString(1), "F_Nota_Faturada");
  EXPECT_EQ(row->AsString(2), "update");
  EXPECT_EQ(row->AsString(3), log);
}

}  // namespace
}  // namespace kapro
