/*
 * Checks the small database helpers that the rest of the framework builds on: reading
 * configuration and company data, drawing sequence numbers, looking up fields by key, filling the
 * CLAUSULA_IN table, switching marked parts of a query's text on and off, and telling whether a
 * record was changed. Each test works on a new demo database, with the user DEMO and company 1 in
 * its session. Much of what is checked is the answer when a row, a column or a sequence does not
 * exist, which differs from helper to helper.
 */
#include "framework/db/helpers.h"

#include "core/exceptions.h"
#include "framework/db/clausula_in.h"
#include "framework/db/sql_text.h"
#include "tests/framework/db/fixture.h"

namespace kapro {
namespace {

using HelpersTest = DatabaseTest;

TEST_F(HelpersTest, ConfigurationRowAndSession) {
  // The column's name is matched without regard to case. An unknown column is a database error,
  // whereas a table without its row, as after the deletion below, gives Null.
  EXPECT_EQ(LeConfiguracao(conn(), "ativa_log_auditoria").AsInteger(), 0);
  EXPECT_THROW(LeConfiguracao(conn(), "NAO_EXISTE"), EDatabaseError);
  conn().ExecSQL("DELETE FROM KAPRO.CONFIG_KAPRO");
  EXPECT_TRUE(LeConfiguracao(conn(), "ativa_log_auditoria").IsNull());

  // A fixed clock makes the server's date exact; the fraction .75 is 18:00.
  conn().SetClock([] { return TDateTime(45500.75); });
  EXPECT_EQ(DataServidor(conn()), TDateTime(45500.75));
  EXPECT_EQ(EmpresaAtual(conn()).AsInteger(), 1);
  EXPECT_EQ(UsuarioBanco(conn()), "DEMO");
  EXPECT_EQ(NomeBaseDados(conn()), "KAPRODEMO");
  // Company 0 means all companies, and one that does not exist gives an empty name rather than an
  // error.
  EXPECT_EQ(RazaoSocialEmpresa(conn(), 0), "<Todas>");
  EXPECT_EQ(RazaoSocialEmpresa(conn(), 1), "FRIGORIFICO DEMONSTRACAO LTDA");
  EXPECT_EQ(RazaoSocialEmpresa(conn(), 9), "");
  EXPECT_EQ(RamoAtividadeEmpresa(conn(), 1), "FRIG");
  EXPECT_EQ(LogotipoEmpresa(conn()), "");
  // No row for entity 5 yet, which reads as not active.
  EXPECT_EQ(EntidadeAtiva(conn(), 5), 0);
  conn().ExecSQL("INSERT INTO KAPRO_VEN.ENTIDADE (ID_ENTIDADE, ATIVA) VALUES (5, 1)");
  EXPECT_EQ(EntidadeAtiva(conn(), 5), 1);
  // The ORA-20001 prefix and the stack line after it are dropped, leaving the text meant for the
  // user.
  EXPECT_EQ(TraduzMensagemErro(conn(), "ORA-20001: Pedido fechado\nORA-06512: at line 3"),
            "Pedido fechado");
}

TEST_F(HelpersTest, ACodeWithNoRowCountsAsAnInactiveEntity) {
  for (const char* sql :
       {"INSERT INTO KAPRO_VEN.ENTIDADE (ID_ENTIDADE, ATIVA) VALUES (78001, 1)",
        "INSERT INTO KAPRO_VEN.ENTIDADE (ID_ENTIDADE, ATIVA) VALUES (78002, 0)",
        "INSERT INTO KAPRO_FIN.CLIENTE (CODIGO_CLIENTE, RAZAO_SOCIAL, ID_ENTIDADE) "
        "VALUES (78001, 'ATIVO', 78001)",
        "INSERT INTO KAPRO_FIN.CLIENTE (CODIGO_CLIENTE, RAZAO_SOCIAL, ID_ENTIDADE) "
        "VALUES (78002, 'INATIVO', 78002)",
        "INSERT INTO KAPRO_FIN.CLIENTE (CODIGO_CLIENTE, RAZAO_SOCIAL) "
        "VALUES (78003, 'SEM ENTIDADE')",
        "INSERT INTO KAPRO_FIN.CLIENTE (CODIGO_CLIENTE, RAZAO_SOCIAL, ID_ENTIDADE) "
        "VALUES (78004, 'ENTIDADE SEM CADASTRO', 78099)"}) {
    conn().ExecSQL(sql);
  }
  const struct {
    double codigo;
    bool inativa;
  } casos[] = {{78001, false}, {78002, true}, {78003, false}, {78004, true}, {99999, true}};
  // Client 78003 has no entity, so nothing makes it inactive. Client 78004 names entity 78099,
  // which has no row, and 99999 is no client at all: both count as inactive.
  for (const auto& c : casos) {
    EXPECT_EQ(
        EntidadeCadastroInativa(conn(), "KAPRO_FIN.CLIENTE", "CODIGO_CLIENTE", Variant(c.codigo)),
        c.inativa)
        << c.codigo;
  }
}

TEST_F(HelpersTest, ProximoSequencialNamesAMissingSequence) {
  // The blanks around the name are trimmed, so this call and the next draw from the same sequence.
  EXPECT_EQ(ProximoSequencial(conn(), " KAPRO.SQ_PREFERENCIA_USUARIO "), 1);
  EXPECT_EQ(ProximoSequencial(conn(), "KAPRO.SQ_PREFERENCIA_USUARIO"), 2);
  try {
    ProximoSequencial(conn(), "  KAPRO.SQ_NAO_EXISTE ");
    FAIL();
  } catch (const EDatabaseError&) {
    // This handler has to stand before the one for Exception, its base class, or a raw database
    // error would be caught there and show up as a mere difference of text.
    FAIL() << "the database's error must be replaced";
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(), "Sequence KAPRO.SQ_NAO_EXISTE não existe!");
  }
  // A name from configuration that is more than a name never becomes SQL text.
  const std::string injected =
      "KAPRO.SQ_PREFERENCIA_USUARIO.NEXTVAL + 100 SEQUENCIAL, KAPRO.SQ_PREFERENCIA_USUARIO";
  EXPECT_THROW(ProximoSequencial(conn(), injected), Exception);
  // The next number is 3, so the refused name above drew none.
  EXPECT_EQ(ProximoSequencial(conn(), "KAPRO.SQ_PREFERENCIA_USUARIO"), 3);
}

TEST_F(HelpersTest, BuscaValorCampoWithAndWithoutCondition) {
  const char* table = "KAPRO_FIS.EMPRESA";
  // The key may come as an integer, a floating-point number or a text; each finds company 1.
  EXPECT_EQ(BuscaValorCampo(conn(), table, "RAMO_ATIVIDADE", "CODIGO_EMPRESA", "", 1).AsString(),
            "FRIG");
  EXPECT_EQ(BuscaValorCampo(conn(), table, "UF", "CODIGO_EMPRESA", "", 1.0).AsString(), "SP");
  EXPECT_EQ(BuscaValorCampo(conn(), table, "UF", "CODIGO_EMPRESA", "", "1").AsString(), "SP");
  EXPECT_EQ(BuscaValorCampo(conn(), table, "UF", "CODIGO_EMPRESA", "UF = 'SP'", 1).AsString(),
            "SP");
  // The extra condition is added to the key's: company 1 exists, but not in RJ, so the result is
  // Null, as it is for a company without a row.
  EXPECT_TRUE(BuscaValorCampo(conn(), table, "UF", "CODIGO_EMPRESA", "UF = 'RJ'", 1).IsNull());
  EXPECT_TRUE(BuscaValorCampo(conn(), table, "UF", "CODIGO_EMPRESA", "", 2).IsNull());
  // The key is a bound value: a text that looks like SQL is only a value.
  EXPECT_TRUE(BuscaValorCampo(conn(), table, "UF", "NOME_FANTASIA", "", "x' OR '1'='1").IsNull());

  auto values =
      BuscaValoresCampos(conn(), table, "UF, LOGOTIPO, CODIGO_EMPRESA", "CODIGO_EMPRESA", "", 1);
  ASSERT_TRUE(values);
  ASSERT_EQ(values->Count(), 3);
  EXPECT_EQ((*values)[0].Name(), "UF");
  EXPECT_EQ((*values)[0].AsString(), "SP");
  EXPECT_FALSE((*values)[1].IsNull());  // Null column: an empty text
  EXPECT_EQ((*values)[1].AsString(), "");
  EXPECT_EQ((*values)[2].AsString(), "1");
  // A missing row gives an empty pointer, which tells it apart from a row whose columns are Null.
  EXPECT_FALSE(BuscaValoresCampos(conn(), table, "UF", "CODIGO_EMPRESA", "", 3));
}

TEST_F(HelpersTest, ClausulaInChoosesTheColumnByType) {
  LimpaClausulaIn(conn(), 0);
  InsereClausulaIn(conn(), 0, 5);
  InsereClausulaIn(conn(), 0, TDateTime(45352));  // 1 March 2024
  InsereClausulaIn(conn(), 0, "ABC");
  InsereClausulaIn(conn(), 0, 2.5);
  // A row under another key, there to show at the end that clearing key 0 leaves it alone.
  InsereClausulaIn(conn(), 1, 7);
  // Null, an unassigned value and a boolean have no column to go to and must be refused.
  for (const Variant& invalid : {Variant::Null(), Variant(), Variant(true)}) {
    try {
      InsereClausulaIn(conn(), 0, invalid);
      FAIL() << invalid.TypeName();
    } catch (const Exception& e) {
      EXPECT_STREQ(e.what(), "Tipo de dado inválido!");
    }
  }
  // ROWID gives the rows in the order of insertion. Four rows also prove that the refused values
  // left none behind.
  auto q = AbreConsulta(conn(),
                        "SELECT NUMERO, DATA, CARACTER FROM KAPRO.CLAUSULA_IN WHERE CHAVE = 0 "
                        "ORDER BY ROWID");
  ASSERT_EQ(q->RecordCount(), 4);
  EXPECT_EQ(q->FieldByName("NUMERO").AsInteger(), 5);
  q->Next();
  EXPECT_TRUE(q->FieldByName("NUMERO").IsNull());
  EXPECT_EQ(q->FieldByName("DATA").AsDateTime(), TDateTime(45352));
  q->Next();
  EXPECT_EQ(q->FieldByName("CARACTER").AsString(), "ABC");
  q->Next();
  EXPECT_DOUBLE_EQ(q->FieldByName("NUMERO").AsFloat(), 2.5);
  LimpaClausulaIn(conn(), 0);
  EXPECT_EQ(conn().SelectValue("SELECT COUNT(*) FROM KAPRO.CLAUSULA_IN").AsInteger(), 1);
}

TEST_F(HelpersTest, AtivaCriterioSQLRoundTrip) {
  data::Query q(&conn());
  q.SQL.Add("SELECT CODIGO_EMPRESA FROM KAPRO_FIS.EMPRESA WHERE 1 = 1");
  q.SQL.Add("/*A(I)*/ AND CODIGO_EMPRESA = :p /*A(F)*/");
  q.SQL.Add("/*B(I)*/ AND UF = :uf /*B(F)*/ /*A(I)*/ AND 2 = 2 /*A(F)*/");
  const std::string original = q.SQL.Text();
  // Set before the text changes, since rebuilding the parameters must not lose the value; it is
  // read again after the query has been opened.
  q.ParamByName("uf").SetAsString("SP");
  // Switching criterion A off joins its pair of markers and the text between them into a single
  // comment marked (R). Each colon inside is doubled, so ":p" becomes "::p" and is not taken for a
  // parameter. Both places where A occurs change, while B stays active.
  AtivaCriterioSQL(q, {"A"}, false);
  EXPECT_EQ(q.SQL[1], "/*A(R) AND CODIGO_EMPRESA = ::p A(R)*/");
  EXPECT_EQ(q.SQL[2], "/*B(I)*/ AND UF = :uf /*B(F)*/ /*A(R) AND 2 = 2 A(R)*/");
  EXPECT_EQ(q.ParamCount(), 1);  // the commented ":p" is no parameter
  q.Open();
  // With A off, the state is the one filter left, so the count must equal that of a plain query by
  // state.
  EXPECT_EQ(
      q.RecordCount(),
      conn().SelectValue("SELECT COUNT(*) FROM KAPRO_FIS.EMPRESA WHERE UF = 'SP'").AsInteger());
  EXPECT_EQ(q.ParamByName("uf").AsString(), "SP");
  AtivaCriterioSQL(q, {"A"}, true);
  EXPECT_EQ(q.SQL.Text(), original);
  // Switched off and on in different orders, the criteria must still give back the original text
  // to the letter.
  AtivaCriterioSQL(q, {"B", "A"}, false);
  AtivaCriterioSQL(q, {"A", "B"}, true);
  EXPECT_EQ(q.SQL.Text(), original);

  SubstituiMarcadorSQL(q, "/*A(I)*/", "/*X*/");
  EXPECT_EQ(q.SQL[2], "/*B(I)*/ AND UF = :uf /*B(F)*/ /*X*/ AND 2 = 2 /*A(F)*/");
  // A marker that is not in the text changes nothing.
  SubstituiMarcadorSQL(q, "/*NADA*/", "x");
  EXPECT_EQ(q.SQL[0], "SELECT CODIGO_EMPRESA FROM KAPRO_FIS.EMPRESA WHERE 1 = 1");
}

TEST_F(HelpersTest, RegistroAlteradoAndAtualizaConsulta) {
  // No query, a closed one and one merely being browsed all count as unchanged.
  EXPECT_FALSE(RegistroAlterado(nullptr));
  conn().ExecSQL("INSERT INTO KAPRO_VEN.ENTIDADE (ID_ENTIDADE, NOME) VALUES (1, 'A')");
  conn().ExecSQL("INSERT INTO KAPRO_VEN.ENTIDADE (ID_ENTIDADE, NOME) VALUES (2, 'B')");
  data::Query q(&conn());
  q.SQL.Add("SELECT ID_ENTIDADE, NOME FROM KAPRO_VEN.ENTIDADE ORDER BY ID_ENTIDADE");
  q.SetCachedUpdates(true);
  EXPECT_FALSE(RegistroAlterado(&q));
  q.Open();
  q.Next();
  EXPECT_FALSE(RegistroAlterado(&q));
  q.Edit();
  EXPECT_FALSE(RegistroAlterado(&q));
  // Writing the value the field already had is no change: values are compared, not assignments.
  q.FieldByName("NOME").SetAsString("B");  // the same text
  EXPECT_FALSE(RegistroAlterado(&q));
  q.FieldByName("NOME").SetAsString("C");
  EXPECT_TRUE(RegistroAlterado(&q));
  q.Cancel();
  q.Insert();
  // A new record counts as changed once a field holds something, not by being inserted.
  EXPECT_FALSE(RegistroAlterado(&q));  // all Null
  q.FieldByName("NOME").SetAsString("D");
  EXPECT_TRUE(RegistroAlterado(&q));
  q.Cancel();

  // Changed behind the open query's back; AtualizaConsulta must read the new name and return to
  // the record with ID 2, not to the first.
  conn().ExecSQL("UPDATE KAPRO_VEN.ENTIDADE SET NOME = 'Novo' WHERE ID_ENTIDADE = 2");
  AtualizaConsulta(q);
  EXPECT_EQ(q.FieldByName("ID_ENTIDADE").AsInteger(), 2);
  EXPECT_EQ(q.FieldByName("NOME").AsString(), "Novo");
}

}  // namespace
}  // namespace kapro
