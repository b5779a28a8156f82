// The server's refusals as the operator reads them: Portuguese, in the embedded back end's words
// where it refuses the same fault, else a sentence of the system's with the server's text after
// "Detalhe:".
#include <gtest/gtest.h>

#include <string>

#include "platform/db/pg_values.h"
#include "tests/platform/db/db_fixture.h"

namespace kapro::db {
namespace {

// Shared by the table test and by the fixture test below. It words both directions of a broken
// reference, a missing parent and a parent still in use, so one text serves both.
constexpr const char* kReferencia =
    "O registro referencia outro que não existe, ou é referenciado por outro registro";

// Builds the errors from literal states and messages through pg::ServerError, so it uses no
// connection and no fixture.
TEST(ServerErrors, EachClassOfRefusalIsWordedInPortuguese) {
  const struct {
    // The state is the SQLSTATE. Schema and constraint are the names the server reports beside its
    // message, empty when there are none. With kapro_mat and ux_nota the text names
    // KAPRO_MAT.UX_NOTA; with both empty the name comes from the quotes in the message and stays
    // unqualified, UX_NOTA.
    const char *state, *message, *schema, *constraint;
    // Several states may share a code: 22P02 and 22003 both give -1722. For P0001 the code comes
    // from the message: "ORA-20001: Título já baixado" gives -20001 and loses its prefix, while
    // the same text without a prefix gives 0.
    int code;
    // The state alone does not settle the text. Under 57014 only the message tells a timeout from
    // a user's cancel, and under 42803 a message that quotes no column falls back to a general
    // sentence with the server's text after it.
    const char* text;
  } casos[] = {
      {"42803",
       "column \"t.nome\" must appear in the GROUP BY clause or be used in an aggregate function",
       "", "", -979, "A coluna T.NOME precisa estar no GROUP BY ou numa função de agregação"},
      {"42803", "aggregate functions are not allowed in WHERE", "", "", -979,
       "Uso inválido de agrupamento ou de função de agregação.\nDetalhe: aggregate functions are "
       "not allowed in WHERE"},
      {"22P02", "invalid input syntax for type numeric: \"abc\"", "", "", -1722,
       "Número inválido: abc"},
      {"22P02", "invalid input syntax for type bigint: \"1,5\"", "", "", -1722,
       "Número inválido: 1,5"},
      {"22P02", "invalid input syntax for type date: \"31/02\"", "", "", -1722,
       "Valor inválido para o tipo date: 31/02"},
      {"22003", "value \"99999999999\" is out of range for type integer", "", "", -1722,
       "Número fora do intervalo permitido: 99999999999"},
      {"22003", "numeric field overflow", "", "", -1722,
       "Número maior que o permitido pela coluna"},
      {"23505", "duplicate key value violates unique constraint \"ux_nota\"", "kapro_mat",
       "ux_nota", -1, "unique constraint (KAPRO_MAT.UX_NOTA) violated"},
      {"23505", "duplicate key value violates unique constraint \"ux_nota\"", "", "", -1,
       "unique constraint (UX_NOTA) violated"},
      {"23503",
       "insert or update on table \"filho\" violates foreign key constraint \"filho_pai_fkey\"",
       "kapro_fin", "filho_pai_fkey", -2291, kReferencia},
      {"23514", "new row for relation \"titulo\" violates check constraint \"ck_valor\"",
       "kapro_fin", "ck_valor", -2290, "Valor não permitido pela regra KAPRO_FIN.CK_VALOR"},
      {"40P01", "deadlock detected", "", "", -60,
       "A transação entrou em impasse com outra conexão; o comando não foi executado"},
      {"40001", "could not serialize access due to concurrent update", "", "", -8177,
       "A transação conflitou com outra conexão; o comando não foi executado"},
      {"55P03", "could not obtain lock on row in relation \"titulo\"", "", "", -54,
       "Outra conexão ocupou os registros por mais tempo que a espera permitida; o comando não "
       "foi executado"},
      {"57014", "canceling statement due to statement timeout", "", "", -1013,
       "O comando foi cancelado: passou do tempo limite"},
      {"57014", "canceling statement due to user request", "", "", -1013,
       "O comando foi cancelado"},
      {"55000", "currval of sequence \"seq_nota\" is not yet defined in this session", "", "",
       -8002, "A sequência SEQ_NOTA ainda não tem valor nesta sessão"},
      {"28P01", "password authentication failed for user \"x\"", "", "", -1017,
       "usuário/senha inválidos; logon negado"},
      // A routine's own refusal is the system's text already.
      {"P0001", "Título já baixado", "", "", 0, "Título já baixado"},
      {"P0001", "ORA-20001: Título já baixado", "", "", -20001, "Título já baixado"},
  };
  for (const auto& c : casos) {
    // States repeat in the table, so the trace needs the message too to tell which row failed.
    SCOPED_TRACE(std::string(c.state) + " " + c.message);
    // ServerError returns the error instead of throwing it, so its parts can be checked without a
    // try block.
    const EDatabaseError e =
        pg::ServerError(c.state, c.message, "SELECT 1", false, c.schema, c.constraint);
    EXPECT_EQ(e.Code(), c.code);
    EXPECT_EQ(std::string(e.what()), c.text);
    // The statement travels in its own field; the exact match on what() above shows that it is not
    // mixed into the text.
    EXPECT_EQ(e.Statement(), "SELECT 1");
  }
}

// Any other refusal: the system's sentence for its class, then the server's text.
TEST(ServerErrors, OtherRefusalsLeadWithASentenceAndKeepTheServersDetail) {
  const struct {
    // The sentence is held without its final period, which the comparison adds before "Detalhe:".
    // 42501 and 42P10 begin alike yet expect different sentences, so the first two characters do
    // not always decide. An empty state stands for a failure that came with no SQLSTATE, here a
    // lost connection.
    const char *state, *message, *frase;
  } casos[] = {
      {"42501", "permission denied for table titulo", "Sem permissão para o comando"},
      {"25P02", "current transaction is aborted, commands ignored until end of transaction block",
       "A transação foi interrompida por um erro anterior e precisa ser desfeita"},
      {"42P10", "for SELECT DISTINCT, ORDER BY expressions must appear in select list",
       "O comando SQL não é válido"},
      {"22001", "value too long for type character varying(3)", "Valor inválido no comando"},
      {"23P01", "conflicting key value violates exclusion constraint \"ex\"",
       "O comando fere uma regra de integridade dos dados"},
      {"53100", "could not extend file",
       "O servidor do banco de dados está sem recursos para o comando"},
      {"XX000", "cache lookup failed for type 0", "O servidor do banco de dados recusou o comando"},
      {"", "server closed the connection unexpectedly",
       "A conexão com o servidor do banco de dados falhou"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.state);
    // The message goes in with a line break at its end, as libpq hands messages over, and the
    // expected text has none: the conversion has to trim it.
    const EDatabaseError e =
        pg::ServerError(c.state, std::string(c.message) + "\n", "SELECT 1", false);
    // None of these states has a code of its own, so callers can tell them apart only by the text.
    EXPECT_EQ(e.Code(), 0);
    EXPECT_EQ(std::string(e.what()), std::string(c.frase) + ".\nDetalhe: " + c.message);
  }
}

// A parent and a child table with one row each, the child's row pointing at the parent's. Both
// tests depend on exactly these rows.
class ServerRefusals : public testing::DbTest {
 protected:
  // This override does not call the base SetUp, yet uses conn at once, so conn has to exist by the
  // time the fixture is constructed.
  void SetUp() override {
    conn->ExecSQL("CREATE TABLE KAPRO_FIN.PAI (ID NUMBER(10) PRIMARY KEY, NOME VARCHAR2(20))");
    // VALOR holds five digits, two of them decimals, so 999.99 is the largest value and the 1000
    // of the last test overflows it. PAI has to exist first for the REFERENCES clause.
    conn->ExecSQL(
        "CREATE TABLE KAPRO_FIN.FILHO (ID NUMBER(10) PRIMARY KEY, ID_PAI NUMBER(10) REFERENCES "
        "KAPRO_FIN.PAI (ID), VALOR NUMBER(5,2))");
    conn->ExecSQL("INSERT INTO KAPRO_FIN.PAI (ID, NOME) VALUES (1, 'A')");
    conn->ExecSQL("INSERT INTO KAPRO_FIN.FILHO (ID, ID_PAI) VALUES (1, 1)");
  }
};

// A broken reference, either way, in the same words on both back ends; nothing changes.
TEST_F(ServerRefusals, ABrokenReferenceIsWordedAlikeByBothBackEnds) {
  // No parent 99 exists, and parent 1 is still used by child 1. Both statements run on one
  // connection, so a refusal must also leave it usable for the next statement and for the counts.
  for (const char* sql : {"INSERT INTO KAPRO_FIN.FILHO (ID, ID_PAI) VALUES (2, 99)",
                          "DELETE FROM KAPRO_FIN.PAI WHERE ID = 1"}) {
    SCOPED_TRACE(sql);
    try {
      conn->ExecSQL(sql);
      // Records the failure without throwing, so the handler below does not catch it and the loop
      // goes on to the next statement.
      ADD_FAILURE() << "the reference was broken";
    } catch (const EDatabaseError& e) {
      EXPECT_EQ(std::string(e.what()), kReferencia);
    }
  }
  // An insert that got through would make this 2, and a delete that got through would make the
  // next count 0.
  EXPECT_EQ(Value("SELECT COUNT(*) FROM KAPRO_FIN.FILHO").AsInteger(), 1);
  EXPECT_EQ(Value("SELECT COUNT(*) FROM KAPRO_FIN.PAI").AsInteger(), 1);
}

// What only the server refuses (the embedded back end runs these statements): Portuguese too.
TEST_F(ServerRefusals, WhatOnlyTheServerRefusesIsPortuguese) {
  // GTEST_SKIP returns from the test body, so the cases below never reach the embedded back end.
  if (!testing::OnServer()) GTEST_SKIP() << "the embedded back end takes these statements";
  // The first case also checks that the column is named with its table, in capitals, though the
  // query wrote just ID.
  const struct {
    const char* sql;
    const char* text;
  } casos[] = {
      {"SELECT ID, NOME FROM KAPRO_FIN.PAI GROUP BY NOME",
       "A coluna PAI.ID precisa estar no GROUP BY ou numa função de agregação"},
      {"UPDATE KAPRO_FIN.FILHO SET VALOR = 1000 WHERE ID = 1",
       "Número maior que o permitido pela coluna"},
      {"SELECT DISTINCT NOME FROM KAPRO_FIN.PAI ORDER BY ID",
       "O comando SQL não é válido.\nDetalhe: for SELECT DISTINCT, ORDER BY expressions must "
       "appear in select list"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.sql);
    try {
      conn->ExecSQL(c.sql);
      ADD_FAILURE() << "the server took it";
    } catch (const EDatabaseError& e) {
      EXPECT_EQ(std::string(e.what()), c.text);
      // The error must carry the statement exactly as the caller passed it to ExecSQL.
      EXPECT_EQ(e.Statement(), c.sql);
    }
  }
}

}  // namespace
}  // namespace kapro::db
