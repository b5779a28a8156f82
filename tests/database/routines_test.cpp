#include <gtest/gtest.h>

#include "database/routines/routines.h"
#include "tests/database/database_fixture.h"

namespace kapro::database {
namespace {

using DatabaseRoutines = testing::DatabaseTest;

TEST_F(DatabaseRoutines, PkgKaproKeepsTheSessionCompanyAndFlags) {
  auto conn = Open();
  auto st = conn->Prepare("BEGIN KAPRO.PKG_KAPRO.SET_EMPRESA(:empresa); END;");
  st->SetParam("empresa", 5.0);
  st->Execute();
  EXPECT_EQ(conn->Session().Company, 5);
  EXPECT_EQ(conn->SelectValue("select KAPRO.PKG_KAPRO.Get_Empresa EMPRESA from dual").AsInteger(),
            5);
  conn->Session().NoUpdate = true;
  auto flags = conn->Prepare(
      "SELECT NVL(kapro.pkg_kapro.get_NO_INSERT,0) NO_INSERT, NVL(kapro.pkg_kapro.get_NO_UPDATE,0) "
      "NO_UPDATE, "
      "NVL(kapro.pkg_kapro.get_NO_DELETE,0) NO_DELETE from DUAL");
  flags->Execute();
  ASSERT_TRUE(flags->Next());
  EXPECT_EQ(flags->AsInteger(0), 0);
  EXPECT_EQ(flags->AsInteger(1), 1);
  EXPECT_EQ(flags->AsInteger(2), 0);
  conn->Session().DateFormat = "YYYY-MM-DD";
  conn->ExecSQL("BEGIN KAPRO.SET_NLS_PARAMETERS; END;");
  EXPECT_EQ(
      conn->SelectValue("SELECT TO_CHAR(TO_DATE('05/03/2024', 'DD/MM/YYYY')) FROM DUAL").AsString(),
      "05/03/2024");
}

TEST_F(DatabaseRoutines, SetUsuarioTakesOnlyTheSessionUser) {
  auto conn = Open();
  EXPECT_NO_THROW(conn->ExecSQL("BEGIN KAPRO.PKG_KAPRO.SET_USUARIO(USER); END;"));
  EXPECT_THROW(conn->ExecSQL("BEGIN KAPRO.PKG_KAPRO.SET_USUARIO(:U); END;", {Variant("OUTRO")}),
               std::exception);
}

TEST_F(DatabaseRoutines, SoNumeroKeepsTheDigits) {
  auto conn = Open();
  EXPECT_EQ(conn->SelectValue("SELECT KAPRO.SO_NUMERO('11.222.333/0001-81') FROM DUAL").AsString(),
            "11222333000181");
  EXPECT_TRUE(conn->SelectValue("SELECT KAPRO.SO_NUMERO('abc') FROM DUAL").IsNull());
}

TEST(MensagemErro, ShowsTheApplicationTextWithoutTheErrorStack) {
  struct Case {
    const char* message;
    const char* shown;
  };
  const Case cases[] = {
      {"ORA-20001: Pedido já fechado!\nORA-06512: at \"KAPRO_VEN.PKG_PEDIDO\", line 10\nORA-06512: "
       "at line 1",
       "Pedido já fechado!"},
      {"ORA-20001: Linha um\nLinha dois\nORA-06512: at line 1", "Linha um\nLinha dois"},
      {"Erro geral ORA-20999:Sem espaço", "Sem espaço"},
      {"ORA-00001: unique constraint (KAPRO.PK) violated",
       "ORA-00001: unique constraint (KAPRO.PK) violated"},
      {"Divisão por zero!", "Divisão por zero!"},
  };
  for (const Case& c : cases) EXPECT_EQ(routines::MensagemErro(c.message), c.shown) << c.message;
}

TEST_F(DatabaseRoutines, MensagemErroFromSql) {
  auto conn = Open();
  EXPECT_EQ(conn->SelectValue("select KAPRO.pkg_erro.mensagem_erro(:1) mensagem from dual",
                              {Variant("ORA-20001: Texto\nORA-06512: at line 1")})
                .AsString(),
            "Texto");
  EXPECT_TRUE(conn->SelectValue("select KAPRO.pkg_erro.MENSAGEM_PKG(:mensagem) mensagem from dual",
                                {Variant("")})
                  .IsNull());
}

TEST_F(DatabaseRoutines, ZeraInconsistenciaClearsTheList) {
  auto conn = Open();
  // Another session's list is its own.
  auto outra = Open();
  outra->ExecSQL(
      "INSERT INTO KAPRO_FIS.INCONSISTENCIA_CONTABILIZACAO (CODIGO_EMPRESA, DESCRICAO_ERRO) VALUES "
      "(2, 'y')");
  conn->ExecSQL(
      "INSERT INTO KAPRO_FIS.INCONSISTENCIA_CONTABILIZACAO (CODIGO_EMPRESA, DESCRICAO_ERRO) VALUES "
      "(1, 'x')");
  conn->ExecSQL(
      "BEGIN   KAPRO_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia;   DELETE "
      "KAPRO_FIS.INCONSISTENCIA_CONTABILIZACAO; END;");
  EXPECT_EQ(
      conn->SelectValue("SELECT COUNT(*) FROM KAPRO_FIS.INCONSISTENCIA_CONTABILIZACAO").AsInteger(),
      0);
  EXPECT_EQ(outra->SelectValue("SELECT COUNT(*) FROM KAPRO_FIS.INCONSISTENCIA_CONTABILIZACAO")
                .AsInteger(),
            1);
}

}  // namespace
}  // namespace kapro::database
