/*
 * Runs the database's package routines from both sides: through SQL on a connection of its own per
 * test, and, for the error text, directly through routines::MensagemErro. State set by SQL is read
 * back from the C++ session and the reverse, so the two views must stay one. The invoice test
 * first bills a load list, then spoils the stored codes with punctuation and only then writes the
 * NF-e, because that last step is where the codes are cleaned.
 */
#include <gtest/gtest.h>

#include "database/routines/routines.h"
#include "tests/database/database_fixture.h"

namespace kapro::database {
namespace {

using DatabaseRoutines = testing::DatabaseTest;

// The company goes in by SQL and is read from Session() and by SQL again; the NO_UPDATE flag goes
// the other way, from Session() to the package's getter. Only one flag is raised, so a getter
// wired to a neighbouring flag would show up as a wrong 0 or 1.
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
  // The session starts from a different format on purpose: TO_CHAR without a mask gives 05/03/2024
  // only if SET_NLS_PARAMETERS puts day, month and year back in that order.
  conn->Session().DateFormat = "YYYY-MM-DD";
  conn->ExecSQL("BEGIN KAPRO.SET_NLS_PARAMETERS; END;");
  EXPECT_EQ(
      conn->SelectValue("SELECT TO_CHAR(TO_DATE('05/03/2024', 'DD/MM/YYYY')) FROM DUAL").AsString(),
      "05/03/2024");
}

// USER is resolved by the database, so the accepted call holds for whatever login the test
// connects with, while a bound name that differs from it must raise.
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

// The NF-e item keeps the digits alone of the codes typed with punctuation: NCM, CFOP and ICMS
// situation of a billed item (load list 3401's), and also the IPI, PIS and COFINS situations of
// an item typed on a standalone invoice (5511's); a code without digits is none.
TEST_F(DatabaseRoutines, TheNfeItemKeepsTheDigitsOfItsCodes) {
  auto conn = Open();
  conn->ExecSQL("BEGIN KAPRO_VEN.PKG_NOTA_SAIDA.FATURAMENTO(:R, :D); END;",
                {Variant(3401), Variant(conn->SysDate())});
  // The invoice exists only after FATURAMENTO has run, so its number is looked up by the order and
  // reused for both the update and the check.
  const Variant faturada = conn->SelectValue(
      "SELECT SEQUENCIAL_NOTA_SAIDA FROM KAPRO_MAT.NOTA_SAIDA WHERE SEQUENCIAL_PEDIDO = 340101");
  conn->ExecSQL(
      "UPDATE KAPRO_VEN.PRODUTO SET CLASSIFICACAO_FISCAL = '1601.00.00' WHERE CODIGO_PRODUTO = "
      "4001");
  conn->ExecSQL(
      "UPDATE KAPRO_VEN.ITEM_SAIDA_PRODUTO SET CODIGO_NATUREZA_OPERACAO = '5.101', "
      "CODIGO_SITUACAO_TRIBUTARIA = '0.0' WHERE SEQUENCIAL_NOTA_SAIDA = :N",
      {faturada});
  conn->ExecSQL(
      "UPDATE KAPRO_MAT.ITEM_NOTA_SERVICO SET CODIGO_SITUACAO_TRIBUTARIA = '0.00', "
      "SITUACAO_TRIBUTARIA_IPI = '5.3', SITUACAO_TRIBUTARIA_PIS = '0-1', "
      "SITUACAO_TRIBUTARIA_COFINS = '-' WHERE SEQUENCIAL_NOTA_SAIDA = 5511");
  // NCM | CFOP | origin | ICMS situation, then a typed item's IPI | PIS | COFINS situations.
  struct Caso {
    Variant Nota;
    const char* Item;
    // How many columns of the query are compared: 4 stops after the ICMS situation, 7 goes on
    // through IPI, PIS and COFINS.
    int Colunas;
  };
  // '5.101' becomes 5101 and '5.3' becomes 53. '0.0' and '0.00' both end as origin 0 and situation
  // 000. The second text ends in a bar because the COFINS situation '-' has no digit and is stored
  // as NULL.
  const Caso casos[] = {{faturada, "16010000|5101|0|000", 4},
                        {Variant(5511), "16010000|5101|0|000|53|01|", 7}};
  for (const Caso& c : casos) {
    conn->ExecSQL("BEGIN KAPRO_NFE.PKG_NOTA_FISCAL.GRAVA_NFE_NOTA_SAIDA(:N); END;", {c.Nota});
    auto q = conn->Prepare(
        "SELECT I.NCM, I.CFOP, I.ORIGEM_MERCADORIA, I.CST_ICMS, I.CST_IPI, I.CST_PIS, "
        "I.CST_COFINS FROM KAPRO_NFE.ITEM_NOTA I JOIN KAPRO_MAT.NOTA_SAIDA S ON "
        "S.ID_NOTA_FISCAL = I.ID_NOTA_FISCAL WHERE S.SEQUENCIAL_NOTA_SAIDA = :N");
    q->SetParam("N", c.Nota);
    q->Execute();
    ASSERT_TRUE(q->Next()) << c.Nota.AsString();
    std::string item;
    for (int k = 0; k < c.Colunas; ++k)
      item += (k ? "|" : "") + (q->IsNull(k) ? "" : q->AsString(k));
    EXPECT_EQ(item, c.Item) << c.Nota.AsString();
    // Each invoice must yield exactly one item, or the comparison above would have covered only
    // the first.
    EXPECT_FALSE(q->Next());
  }
}

// The application text runs from after the ORA-20nnn code, wherever it stands in the message, up
// to the first stack line. A line break inside the text stays, as in "Linha um\nLinha dois". Codes
// outside the application range, such as ORA-00001, and messages without a code come back whole.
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
  // The package call and the DELETE go as one block, so the zero below is the result of the two
  // together.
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
