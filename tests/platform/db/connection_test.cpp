#include <gtest/gtest.h>

#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "platform/db/auth.h"
#include "platform/db/batch.h"
#include "platform/db/plans.h"
#include "tests/platform/db/db_fixture.h"

namespace kapro::db {
namespace {

class ConnectionTest : public testing::DbTest {
 protected:
  void SetUp() override {
    conn->ExecSQL(
        "CREATE TABLE KAPRO_FIN.TITULO (ID NUMBER(10) PRIMARY KEY, NOME VARCHAR2(40) NOT NULL, "
        "VENCIMENTO DATE, VALOR NUMBER(15,2), OBS VARCHAR2(100))");
    conn->ExecSQL(
        "INSERT INTO KAPRO_FIN.TITULO (ID, NOME, VENCIMENTO, VALOR) VALUES (1, 'Abc', :d, 10.5)",
        {Variant(EncodeDate(2024, 3, 1))});
  }

  int64_t Count(std::string_view where = "1 = 1") {
    return Value("SELECT COUNT(*) FROM KAPRO_FIN.TITULO WHERE " + std::string(where)).AsInteger();
  }
};

TEST_F(ConnectionTest, ReadsTypedColumnsWithUpperCaseNamesAndQuotedAliasesAsWritten) {
  auto st = conn->Prepare(
      "select id, nome, vencimento, valor, obs, sysdate \"Data\", 1 + 1 dois from "
      "kapro_fin.titulo");
  st->Execute();
  ASSERT_TRUE(st->Next());
  const std::vector<std::pair<std::string, FieldType>> expected = {
      {"ID", FieldType::Integer},
      {"NOME", FieldType::String},
      {"VENCIMENTO", FieldType::Date},
      {"VALOR", FieldType::Float},
      {"OBS", FieldType::String},
      {"Data", FieldType::Date},
      // The server types a sum of whole literals as whole; SQLite, which types an expression by
      // its first value, takes any number an expression gives as NUMBER.
      {"DOIS", testing::OnServer() ? FieldType::Integer : FieldType::Float}};
  ASSERT_EQ(st->ColumnCount(), static_cast<int>(expected.size()));
  for (int i = 0; i < st->ColumnCount(); ++i) {
    EXPECT_EQ(st->ColumnAt(i).Name, expected[static_cast<size_t>(i)].first);
    EXPECT_EQ(st->ColumnAt(i).Type, expected[static_cast<size_t>(i)].second) << i;
  }
  EXPECT_EQ(st->ColumnAt(1).Size, 40);
  // A whole first value never makes a later row's fraction a whole number.
  auto mixed = conn->Prepare("SELECT 6087 V FROM DUAL UNION ALL SELECT 6087.2 FROM DUAL");
  mixed->Execute();
  ASSERT_TRUE(mixed->Next());
  EXPECT_EQ(mixed->ColumnAt(0).Type, FieldType::Float);
  ASSERT_TRUE(mixed->Next());
  EXPECT_DOUBLE_EQ(mixed->AsFloat(0), 6087.2);
  EXPECT_EQ(st->AsInteger(0), 1);
  EXPECT_EQ(st->AsDateTime(2), EncodeDate(2024, 3, 1));
  EXPECT_EQ(st->Value(2).Type(), VarType::Date);
  EXPECT_DOUBLE_EQ(st->AsFloat(3), 10.5);
  EXPECT_TRUE(st->IsNull(4));
  EXPECT_EQ(st->AsString(4), "");
  EXPECT_EQ(st->AsFloat(4), 0);
  EXPECT_EQ(st->AsDateTime(5), EncodeDateTime({2024, 3, 15}, {10, 30, 0, 0}));
  EXPECT_EQ(st->FindColumn("data"), 5);
  EXPECT_EQ(st->FindColumn("nada"), -1);
  EXPECT_FALSE(st->Next());
}

TEST_F(ConnectionTest, DateArithmeticAndComparisonsWorkOnDayCounts) {
  EXPECT_EQ(conn->SelectValue("SELECT COUNT(*) FROM KAPRO_FIN.TITULO WHERE VENCIMENTO + 1 = :d",
                              {Variant(EncodeDate(2024, 3, 2))})
                .AsInteger(),
            1);
  EXPECT_EQ(Value("SELECT SYSDATE - VENCIMENTO FROM KAPRO_FIN.TITULO").AsFloat(), 14.4375);
}

TEST_F(ConnectionTest, CachedStatementSeesColumnsAddedLater) {
  const char* sql = "SELECT * FROM KAPRO_FIN.TITULO";
  for (int vez = 0; vez < 2; ++vez) {  // prepared on the server at the second run
    auto st = conn->Prepare(sql);
    st->Execute();
    EXPECT_EQ(st->ColumnCount(), 5);
  }
  conn->ExecSQL("ALTER TABLE KAPRO_FIN.TITULO ADD COLUMN CGC VARCHAR2(20)");
  auto st = conn->Prepare(sql);
  st->Execute();
  ASSERT_TRUE(st->Next());
  ASSERT_EQ(st->ColumnCount(), 6);
  EXPECT_EQ(st->ColumnAt(5).Name, "CGC");
  EXPECT_TRUE(st->IsNull(5));
}

TEST_F(ConnectionTest, CommentOnlyStatementIsANoOp) {
  for (const char* sql : {"/* nothing to do */", "-- nothing\n", "  \n", ";"}) {
    auto st = conn->Prepare(sql);
    EXPECT_NO_THROW(st->Execute()) << sql;
    EXPECT_EQ(st->RowsAffected(), 0);
    EXPECT_FALSE(st->Next());
  }
}

TEST_F(ConnectionTest, NamedParameterUsedTwiceIsOneValue) {
  auto st = conn->Prepare(
      "SELECT COUNT(*) FROM KAPRO_FIN.TITULO WHERE ID = :ID AND :id = 1 AND ID = :Id");
  ASSERT_EQ(st->ParamCount(), 1);
  st->SetParam("id", 1);
  st->Execute();
  ASSERT_TRUE(st->Next());
  EXPECT_EQ(st->AsInteger(0), 1);
}

TEST_F(ConnectionTest, DoubleColonAndColonsInLiteralsAndCommentsAreNoParameters) {
  auto st =
      conn->Prepare("SELECT ':x' || ID /* :y and ::z */ FROM KAPRO_FIN.TITULO WHERE ID = :w -- :v");
  EXPECT_EQ(st->ParamCount(), 1);
  EXPECT_EQ(st->ParamName(0), "w");
  st->SetParam("w", 1);
  st->Execute();
  ASSERT_TRUE(st->Next());
  EXPECT_EQ(st->AsString(0), ":x1");
}

TEST_F(ConnectionTest, LikeIsCaseSensitive) {
  EXPECT_EQ(Count("NOME LIKE 'Ab%'"), 1);
  EXPECT_EQ(Count("NOME LIKE 'ab%'"), 0);
  EXPECT_EQ(Count("UPPER(NOME) LIKE 'AB%'"), 1);
}

TEST_F(ConnectionTest, EmptyTextBindsAsNull) {
  conn->ExecSQL("UPDATE KAPRO_FIN.TITULO SET OBS = :o", {Variant("")});
  EXPECT_EQ(Count("OBS IS NULL"), 1);
  EXPECT_THROW(
      conn->ExecSQL("INSERT INTO KAPRO_FIN.TITULO (ID, NOME) VALUES (2, :n)", {Variant("")}),
      EDatabaseError);
  conn->ExecSQL("UPDATE KAPRO_FIN.TITULO SET OBS = :o", {Variant()});
  EXPECT_EQ(Count("OBS IS NULL"), 1);
}

// A statement that writes reads its texts in place from its own values: a value replaced, the
// statement destroyed and its SQL prepared again by another, each write keeps what it was given.
TEST_F(ConnectionTest, TextsWrittenInPlaceOutliveNoStep) {
  const std::string sql = "INSERT INTO KAPRO_FIN.TITULO (ID, NOME, OBS) VALUES (:ID, :NOME, :OBS)";
  auto insere = conn->Prepare(sql);
  for (int id = 2; id <= 3; ++id) {
    insere->SetParam("ID", Variant(id));
    insere->SetParam("NOME", Variant(std::string(30, static_cast<char>('a' + id))));
    insere->SetParam("OBS", Variant(std::string(90, static_cast<char>('A' + id))));
    insere->Execute();
  }
  insere->SetParam("NOME", Variant("curto"));
  insere.reset();
  auto outra = conn->Prepare(sql);
  outra->SetParam("ID", Variant(4));
  outra->SetParam("NOME", Variant(std::string(40, 'z')));
  outra->Execute();
  EXPECT_EQ(Value("SELECT NOME || '/' || OBS FROM KAPRO_FIN.TITULO WHERE ID = 3").AsString(),
            std::string(30, 'd') + "/" + std::string(90, 'D'));
  EXPECT_EQ(Value("SELECT NOME FROM KAPRO_FIN.TITULO WHERE ID = 4").AsString(),
            std::string(40, 'z'));
  EXPECT_EQ(Count("ID = 4 AND OBS IS NULL"), 1);
}

TEST_F(ConnectionTest, FailuresCarryTheStatementAndTheDatabaseMessage) {
  struct Case {
    std::string sql;
    std::vector<Variant> params;
    std::string message;  // SQLite's, in Portuguese
    std::string server;   // the server's
  };
  const std::vector<Case> cases = {
      {"SELEC * FROM KAPRO_FIN.TITULO",
       {},
       "Erro de sintaxe no comando SQL perto de \"SELEC\"",
       "Erro de sintaxe no comando SQL perto de \"SELEC\""},
      {"SELECT * FROM KAPRO_FIN.NADA",
       {},
       "Tabela não encontrada: KAPRO_FIN.NADA",
       "Tabela não encontrada: KAPRO_FIN.NADA"},
      {"SELECT NADA FROM KAPRO_FIN.TITULO",
       {},
       "Coluna não encontrada: NADA",
       "Coluna não encontrada: NADA"},
      {"INSERT INTO KAPRO_FIN.TITULO (ID, NOME) VALUES (:id, 'x')",
       {Variant(1)},
       "unique constraint (KAPRO_FIN.TITULO_PKEY) violated",
       "unique constraint (KAPRO_FIN.TITULO_PKEY) violated"},
      {"INSERT INTO KAPRO_FIN.TITULO (ID) VALUES (:id)",
       {Variant(7)},
       "Campo obrigatório não informado: KAPRO_FIN.TITULO.NOME",
       "Campo obrigatório não informado: KAPRO_FIN.TITULO.NOME"},
  };
  for (const Case& c : cases) {
    try {
      conn->ExecSQL(c.sql, c.params);
      ADD_FAILURE() << c.sql;
    } catch (const EDatabaseError& e) {
      EXPECT_NE(std::string(e.what()).find(testing::OnServer() ? c.server : c.message),
                std::string::npos)
          << e.what();
      EXPECT_EQ(e.Statement(), c.sql);
    }
  }
  auto st = conn->Prepare("SELECT * FROM KAPRO_FIN.TITULO WHERE ID = :id");
  try {
    st->SetParam("codigo", 1);
    ADD_FAILURE();
  } catch (const EDatabaseError& e) {
    EXPECT_NE(std::string(e.what()).find("codigo"), std::string::npos);
    EXPECT_EQ(e.Statement(), st->Sql());
  }
}

TEST_F(ConnectionTest, AFailedTransactionCanBeRolledBackWhole) {
  conn->StartTransaction();
  EXPECT_TRUE(conn->InTransaction());
  conn->ExecSQL("INSERT INTO KAPRO_FIN.TITULO (ID, NOME) VALUES (2, 'b')");
  EXPECT_THROW(conn->ExecSQL("INSERT INTO KAPRO_FIN.TITULO (ID, NOME) VALUES (1, 'dup')"),
               EDatabaseError);
  EXPECT_TRUE(conn->InTransaction());
  conn->Rollback();
  EXPECT_FALSE(conn->InTransaction());
  EXPECT_EQ(Count(), 1);
  {
    Transaction guard(*conn);
    conn->ExecSQL("INSERT INTO KAPRO_FIN.TITULO (ID, NOME) VALUES (3, 'c')");
  }
  EXPECT_EQ(Count(), 1) << "the guard rolls back when not committed";
  {
    Transaction guard(*conn);
    conn->ExecSQL("INSERT INTO KAPRO_FIN.TITULO (ID, NOME) VALUES (3, 'c')");
    guard.Commit();
  }
  EXPECT_EQ(Count(), 2);
}

// Inside a transaction a statement that fails, whether the database refuses its text or its
// run, undoes only itself: what ran before and after it stays, and the transaction goes on.
TEST_F(ConnectionTest, AFailedStatementInsideATransactionUndoesOnlyItself) {
  Transaction tx(*conn);
  conn->ExecSQL("INSERT INTO KAPRO_FIN.TITULO (ID, NOME) VALUES (2, 'b')");
  for (const char* sql :
       {"INSERT INTO KAPRO_FIN.TITULO (ID, NOME) VALUES (1, 'dup')",
        "UPDATE KAPRO_FIN.TITULO SET NOME = NULL", "SELECT * FROM KAPRO_FIN.NADA",
        "UPDATE KAPRO_FIN.TITULO SET VALOR = TO_NUMBER('x')", "SELEC 1 FROM DUAL"}) {
    for (int vez = 0; vez < 3; ++vez)  // once as it is, then prepared, then reused
      EXPECT_THROW(conn->ExecSQL(sql), EDatabaseError) << sql;
    EXPECT_TRUE(conn->InTransaction()) << sql;
  }
  auto leitura = conn->PrepareReadOnly("SELECT TO_NUMBER('x') FROM DUAL");
  EXPECT_THROW(
      {
        leitura->Execute();
        leitura->Next();
      },
      EDatabaseError);
  conn->ExecSQL("INSERT INTO KAPRO_FIN.TITULO (ID, NOME) VALUES (3, 'c')");
  tx.Commit();
  EXPECT_EQ(Count(), 3);
  EXPECT_EQ(Count("NOME IS NULL"), 0);
}

// Batched writes go with the next statement that waits: it and the commit see them, a rollback
// drops them, and one that fails is raised naming it, the writes before it kept and the ones after
// it not run. The embedded back end runs each at once, to the same rows.
TEST_F(ConnectionTest, BatchedWritesRunInOrderAndAFailureNamesItsWrite) {
  const char* const insere = "INSERT INTO KAPRO_FIN.TITULO (ID, NOME, VALOR) VALUES (:I, 'b', :V)";
  {
    Transaction tx(*conn);
    // Past the batch's limit; a Null the server cannot type (retyped as a text) amid them, and an
    // update of a row inserted before it in the same batch.
    for (int i = 2; i <= 301; ++i) ExecBatched(*conn, insere, {Variant(i), Variant(i)});
    ExecBatched(*conn, "UPDATE KAPRO_FIN.TITULO SET OBS = 'n' WHERE ID = 301 AND :X IS NULL",
                {Variant::Null()});
    ExecBatched(*conn, "UPDATE KAPRO_FIN.TITULO SET VALOR = VALOR + 1 WHERE ID = 301");
    EXPECT_EQ(Count(), 301);
    EXPECT_EQ(Text("SELECT OBS || VALOR FROM KAPRO_FIN.TITULO WHERE ID = 301"), "n302");
    ExecBatched(*conn, insere, {Variant(400), Variant(1)});
    tx.Commit();
  }
  EXPECT_EQ(Count(), 302);
  {
    Transaction tx(*conn);
    ExecBatched(*conn, insere, {Variant(401), Variant(1)});
  }  // rolled back
  EXPECT_EQ(Count("ID = 401"), 0);
  Transaction tx(*conn);
  try {
    ExecBatched(*conn, insere, {Variant(500), Variant(1)});
    ExecBatched(*conn, insere, {Variant(1), Variant(1)});
    ExecBatched(*conn, insere, {Variant(501), Variant(1)});
    conn->ExecSQL("UPDATE KAPRO_FIN.TITULO SET OBS = 'x'");
    ADD_FAILURE() << "the key written twice was not refused";
  } catch (const EDatabaseError& e) {
    EXPECT_EQ(e.Code(), kUniqueKeyCode);
    EXPECT_EQ(e.Statement(), insere);
  }
  EXPECT_TRUE(conn->InTransaction());
  EXPECT_EQ(Count("ID >= 500"), 1);
  EXPECT_EQ(Count("OBS = 'x'"), 0);
  ExecBatched(*conn, insere, {Variant(502), Variant(1)});
  SendBatch(*conn);
  tx.Commit();
  EXPECT_EQ(Count("ID >= 500"), 2);
}

// The count of round trips: on the server batched writes travel with the statement after them
// (one round trip for all), and the transaction's start and end are one each; on SQLite every
// statement run counts.
TEST_F(ConnectionTest, RoundTripsCountWhatWaitsForTheDatabase) {
  const char* const insere = "INSERT INTO KAPRO_FIN.TITULO (ID, NOME, VALOR) VALUES (:I, 'b', :V)";
  conn->StartTransaction();
  const uint64_t antes = conn->RoundTrips();
  for (int i = 2; i <= 4; ++i) ExecBatched(*conn, insere, {Variant(i), Variant(i)});
  EXPECT_EQ(Count(), 4);
  EXPECT_EQ(conn->RoundTrips() - antes, testing::OnServer() ? 1u : 4u);
  const uint64_t fim = conn->RoundTrips();
  conn->Commit();
  EXPECT_EQ(conn->RoundTrips() - fim, testing::OnServer() ? 1u : 0u);
}

// Rows of three values go 300 a statement; up to 32 after them go in one statement, more in
// statements of powers of two rows (40: 32 and 8), each row with its own values.
TEST_F(ConnectionTest, RowsPastTheLastFullStatementGoInFewStatements) {
  struct Caso {
    int depois;
    uint64_t comandos;
    const char* soma;
  };
  // The sums of the values of the rows after the first 300 (ids 302 on), by hand.
  for (const Caso& c : {Caso{7, 2, "n308|1067,5"}, Caso{40, 3, "n341|6430"}}) {
    conn->ExecSQL("DELETE FROM KAPRO_FIN.TITULO WHERE ID > 1");
    std::vector<std::vector<Variant>> linhas;
    for (int i = 2; i <= 301 + c.depois; ++i)
      linhas.push_back({Variant(i), Variant("n" + std::to_string(i)), Variant(i * 0.5)});
    Transaction tx(*conn);
    const uint64_t antes = conn->StatementsRun();
    ExecBatchedRows(*conn, "INSERT INTO KAPRO_FIN.TITULO (ID, NOME, VALOR) VALUES ", "(:I, :N, :V)",
                    linhas);
    SendBatch(*conn);
    EXPECT_EQ(conn->StatementsRun() - antes, c.comandos) << c.depois;
    tx.Commit();
    EXPECT_EQ(Count(), 301 + c.depois);
    EXPECT_EQ(Text("SELECT NOME || '|' || TO_CHAR(VALOR) FROM KAPRO_FIN.TITULO WHERE ID = 301"),
              "n301|150,5");
    EXPECT_EQ(Text("SELECT MAX(NOME) || '|' || TO_CHAR(SUM(VALOR)) FROM KAPRO_FIN.TITULO WHERE "
                   "ID >= 302"),
              c.soma)
        << c.depois;
  }
}

// On the server the transaction's start travels with its first statement and its last writes
// with COMMIT; a transaction that sent nothing costs none.
TEST_F(ConnectionTest, ATransactionOpensWithItsFirstStatementAndClosesWithItsLastWrites) {
  const char* const insere = "INSERT INTO KAPRO_FIN.TITULO (ID, NOME, VALOR) VALUES (:I, 'b', :V)";
  const uint64_t inicio = conn->RoundTrips();
  conn->StartTransaction();
  EXPECT_TRUE(conn->InTransaction());
  conn->Rollback();
  EXPECT_FALSE(conn->InTransaction());
  if (testing::OnServer()) {
    EXPECT_EQ(conn->RoundTrips() - inicio, 0u);
  }
  conn->StartTransaction();
  EXPECT_EQ(Count(), 1);
  if (testing::OnServer()) {
    EXPECT_EQ(conn->RoundTrips() - inicio, 1u);
  }
  ExecBatched(*conn, insere, {Variant(2), Variant(2)});
  ExecBatched(*conn, insere, {Variant(3), Variant(3)});
  const uint64_t escritas = conn->RoundTrips();
  conn->Commit();
  EXPECT_FALSE(conn->InTransaction());
  EXPECT_EQ(conn->RoundTrips() - escritas, testing::OnServer() ? 1u : 0u);
  EXPECT_EQ(Count(), 3);
}

// A last write that fails with COMMIT fails the commit and leaves none of the transaction.
TEST_F(ConnectionTest, ALastWriteFailingWithTheCommitLeavesNothing) {
  const char* const insere = "INSERT INTO KAPRO_FIN.TITULO (ID, NOME, VALOR) VALUES (:I, 'b', :V)";
  {
    Transaction tx(*conn);
    ExecBatched(*conn, insere, {Variant(2), Variant(2)});
    try {
      ExecBatched(*conn, insere, {Variant(1), Variant(1)});  // the fixture's row
      tx.Commit();
      FAIL() << "the commit succeeded";
    } catch (const EDatabaseError& e) {
      EXPECT_EQ(e.Code(), kUniqueKeyCode);
    }
  }
  EXPECT_FALSE(conn->InTransaction());
  EXPECT_EQ(Count(), 1);
}

// Writes sent ahead are read by the next request: their rows are there for it, and a failure
// of one is raised there, the writes before it kept, those after it not run; a rollback lets
// them go unread.
TEST_F(ConnectionTest, WritesSentAheadAreReadByTheNextRequest) {
  const char* const insere = "INSERT INTO KAPRO_FIN.TITULO (ID, NOME, VALOR) VALUES (:I, 'b', :V)";
  {
    Transaction tx(*conn);
    ExecBatched(*conn, insere, {Variant(2), Variant(2)});
    SendBatchAhead(*conn);
    EXPECT_EQ(Count(), 2);
    try {
      ExecBatched(*conn, insere, {Variant(3), Variant(3)});
      ExecBatched(*conn, insere, {Variant(1), Variant(1)});  // the fixture's row
      ExecBatched(*conn, insere, {Variant(4), Variant(4)});
      SendBatchAhead(*conn);
      Count();
      FAIL() << "the key written twice was not refused";
    } catch (const EDatabaseError& e) {
      EXPECT_EQ(e.Code(), kUniqueKeyCode);
    }
    EXPECT_EQ(Count(), 3);
    EXPECT_EQ(Count("ID = 4"), 0);
    tx.Commit();
  }
  {
    Transaction tx(*conn);
    ExecBatched(*conn, insere, {Variant(5), Variant(5)});
    SendBatchAhead(*conn);
  }
  EXPECT_FALSE(conn->InTransaction());
  EXPECT_EQ(Count(), 3);
}

// Copied rows are stored as their INSERT stores them: texts with the copy's separators and
// escape, Nulls and empty texts, dates (before 2000 too, with milliseconds),
// amounts rounded to the column (negative, many digits, zero, a carry), a number into a text
// column (which the server's copy would read otherwise, so it goes as an INSERT there) and a
// text into a number column (read by the column's type, so the rows go in the copy's text).
TEST_F(ConnectionTest, CopiedRowsAreStoredAsTheirInsertStoresThem) {
  const std::string insere =
      "INSERT INTO KAPRO_FIN.TITULO (ID, NOME, VENCIMENTO, VALOR, OBS) VALUES ";
  const std::string linha = "(:I, :N, :D, :V, :O)";
  const auto data = [](int ano, int mes, int dia, int hora, int minuto, int segundo, int ms) {
    return Variant(EncodeDateTime({ano, mes, dia}, {hora, minuto, segundo, ms}));
  };
  const Variant dia = data(2026, 12, 28, 13, 5, 7, 0);
  const std::vector<std::vector<Variant>> linhas = {
      {Variant(0), Variant("tab\there"), dia, Variant(10.005), Variant("a\\b\nc\rd\\N")},
      {Variant(1), Variant("x"), Variant::Null(), Variant::Null(), Variant("")},
      {Variant(2), Variant("\\."), dia, Variant(static_cast<long long>(7)), Variant("z")},
      {Variant(3), Variant("neg"), data(1999, 12, 31, 23, 59, 59, 400), Variant(-10.005),
       Variant("ção")},
      {Variant(4), Variant("big"), data(1950, 6, 15, 10, 0, 0, 0), Variant(1234567890123.45),
       Variant("b")},
      {Variant(5), Variant("tiny"), data(2000, 1, 1, 0, 0, 0, 0), Variant(0.004), Variant("t")},
      {Variant(6), Variant("zero"), dia, Variant(0.0), Variant("0")},
      {Variant(7), Variant("carry"), dia, Variant(99.995), Variant("-3")},
      {Variant(8), Variant("whole"), dia, Variant(static_cast<long long>(-123456789012)),
       Variant("w")}};
  const std::vector<std::string> esperado = {"tab\there|28/12/2026 13:05:07|10,01|a\\b\nc\rd\\N",
                                             "x|-|-|-",
                                             "\\.|28/12/2026 13:05:07|7|z",
                                             "neg|31/12/1999 23:59:59|-10,01|ção",
                                             "big|15/06/1950 10:00:00|1234567890123,45|b",
                                             "tiny|01/01/2000 00:00:00|0|t",
                                             "zero|28/12/2026 13:05:07|0|0",
                                             "carry|28/12/2026 13:05:07|100|-3",
                                             "whole|28/12/2026 13:05:07|-123456789012|w"};
  const auto comId = [&](int base) {
    std::vector<std::vector<Variant>> rows = linhas;
    for (auto& r : rows) r[0] = Variant(base + r[0].AsInteger());
    return rows;
  };
  std::vector<std::vector<Variant>> numeroNoTexto = comId(20), textoNoNumero = comId(40);
  numeroNoTexto[2][4] = Variant(12.5);
  textoNoNumero[2][3] = Variant("12.5");
  Transaction tx(*conn);
  const uint64_t antes = conn->RoundTrips();
  ExecCopiedRows(*conn, insere, linha, comId(10));
  // On the server the copy waits for its answer, as no batched write does.
  EXPECT_GT(conn->RoundTrips(), antes);
  ExecCopiedRows(*conn, insere, linha, numeroNoTexto);
  ExecCopiedRows(*conn, insere, linha, textoNoNumero);
  ExecBatchedRows(*conn, insere, linha, comId(70));
  tx.Commit();
  const std::string colunas =
      "SELECT NOME || '|' || NVL(TO_CHAR(VENCIMENTO, 'DD/MM/YYYY HH24:MI:SS'), '-') || '|' || "
      "NVL(TO_CHAR(VALOR), '-') || '|' || NVL(OBS, '-') FROM KAPRO_FIN.TITULO WHERE ID = :I";
  for (int base : {10, 20, 40, 70})
    for (int k = 0; k < static_cast<int>(esperado.size()); ++k) {
      std::string esperada = esperado[static_cast<size_t>(k)];
      if (base == 20 && k == 2) esperada = "\\.|28/12/2026 13:05:07|7|12.5";
      if (base == 40 && k == 2) esperada = "\\.|28/12/2026 13:05:07|12,5|z";
      EXPECT_EQ(Text(colunas, {Variant(base + k)}), esperada) << base + k;
    }
}

// A long text (a return's whole file) is read back as written; the server keeps it compressed
// by lz4, which costs it several times less than its default.
TEST_F(ConnectionTest, ALongTextIsReadBackAsWritten) {
  conn->ExecSQL("CREATE TABLE KAPRO_FIN.ARQUIVO (ID NUMBER(10) PRIMARY KEY, TEXTO CLOB)");
  std::string texto;
  for (int k = 0; k < 20000; ++k)
    texto += "1" + std::to_string(100000 + k) + std::string(30, ' ') + "RETORNO\r\n";
  conn->ExecSQL("INSERT INTO KAPRO_FIN.ARQUIVO (ID, TEXTO) VALUES (1, :T)", {Variant(texto)});
  EXPECT_EQ(Text("SELECT TEXTO FROM KAPRO_FIN.ARQUIVO WHERE ID = 1"), texto);
  if (testing::OnServer()) {
    EXPECT_EQ(Text("SELECT PG_COLUMN_COMPRESSION(TEXTO) FROM KAPRO_FIN.ARQUIVO WHERE ID = 1"),
              "lz4");
  }
}

// Bytes are stored as they are, by a statement or a copy: backslashes (which a text would
// read as the bytes' escapes) and a long file alike, and a text column keeps the same text.
TEST_F(ConnectionTest, BytesWithBackslashesAreStoredAsTheyAre) {
  conn->ExecSQL("CREATE TABLE KAPRO_FIN.ARQUIVO (ID NUMBER(10), DADOS BLOB, NOME VARCHAR2(40))");
  const std::string longo = std::string(3000, '0') + "\\" + std::string(3000, ' ');
  const std::vector<std::string> valores = {"a\\b", "\\x41", "a\\\\b", "\\", longo, "sem"};
  const std::string insere = "INSERT INTO KAPRO_FIN.ARQUIVO (ID, DADOS, NOME) VALUES ";
  Transaction tx(*conn);
  std::vector<std::vector<Variant>> copiadas;
  for (size_t k = 0; k < valores.size(); ++k) {
    const Variant nome(valores[k].size() > 40 ? std::string("longo") : valores[k]);
    conn->ExecSQL(insere + "(:I, :D, :N)",
                  {Variant(static_cast<int>(k)), Variant(valores[k]), nome});
    copiadas.push_back({Variant(static_cast<int>(100 + k)), Variant(valores[k]), nome});
  }
  ExecCopiedRows(*conn, insere, "(:I, :D, :N)", copiadas);
  tx.Commit();
  for (int base : {0, 100})
    for (size_t k = 0; k < valores.size(); ++k) {
      const std::vector<Variant> id = {Variant(base + static_cast<int>(k))};
      EXPECT_EQ(Text("SELECT DADOS FROM KAPRO_FIN.ARQUIVO WHERE ID = :I", id), valores[k])
          << base + k;
      EXPECT_EQ(Text("SELECT NOME FROM KAPRO_FIN.ARQUIVO WHERE ID = :I", id),
                valores[k].size() > 40 ? "longo" : valores[k])
          << base + k;
    }
  // A long text or one with a backslash whose type the statement leaves open is a text.
  for (const std::string& texto : {longo, std::string("a\\b")}) {
    EXPECT_EQ(Text("SELECT :P FROM DUAL", {Variant(texto)}), texto);
    EXPECT_EQ(Text("SELECT '<' || :P || '>' FROM DUAL", {Variant(texto)}), "<" + texto + ">");
  }
}

// A copy waits: the writes batched before it go first, and a failure, theirs or its own, is
// raised at once, none of its rows stored, the transaction going on.
TEST_F(ConnectionTest, ACopyThatFailsStoresNoneOfItsRows) {
  const char* const insere = "INSERT INTO KAPRO_FIN.TITULO (ID, NOME, VALOR) VALUES ";
  const char* const linha = "(:I, :N, :V)";
  Transaction tx(*conn);
  ExecBatched(*conn, "UPDATE KAPRO_FIN.TITULO SET OBS = 'antes' WHERE ID = 1");
  try {
    ExecCopiedRows(
        *conn, insere, linha,
        {{Variant(2), Variant("b"), Variant(1)}, {Variant(3), Variant::Null(), Variant(1)}});
    ADD_FAILURE() << "a row without its name was stored";
  } catch (const EDatabaseError& e) {
    EXPECT_TRUE(e.Statement().starts_with(insere)) << e.Statement();
  }
  EXPECT_TRUE(conn->InTransaction());
  EXPECT_EQ(Count(), 1);
  EXPECT_EQ(Count("OBS = 'antes'"), 1);
  try {
    ExecBatched(*conn, "INSERT INTO KAPRO_FIN.TITULO (ID, NOME) VALUES (1, 'dup')");
    ExecCopiedRows(*conn, insere, linha, {{Variant(4), Variant("d"), Variant(1)}});
    ADD_FAILURE() << "the key written twice was not refused";
  } catch (const EDatabaseError& e) {
    EXPECT_EQ(e.Code(), kUniqueKeyCode);
  }
  ExecCopiedRows(*conn, insere, linha, {{Variant(5), Variant("e"), Variant(2)}});
  tx.Commit();
  EXPECT_EQ(Count(), 2);
  EXPECT_EQ(Count("ID = 4"), 0);
}

// Several tables' copies go on the server in one round trip; a failure keeps the tables before
// the failing one and stores none of its rows or of those after it.
TEST_F(ConnectionTest, CopiesOfSeveralTablesGoTogetherAndStopAtTheOneThatFails) {
  conn->ExecSQL("CREATE TABLE KAPRO_FIN.ARQUIVO (ID NUMBER(10) PRIMARY KEY, NOME VARCHAR2(40))");
  const std::string titulos = "INSERT INTO KAPRO_FIN.TITULO (ID, NOME, VALOR) VALUES ",
                    arquivos = "INSERT INTO KAPRO_FIN.ARQUIVO (ID, NOME) VALUES ",
                    linhaTitulo = "(:I, :N, :V)", linhaArquivo = "(:I, :N)",
                    constante = "(:I, 'c')";  // not a copy: the INSERT, in its place
  const auto arquivosGuardados = [&] {
    return Value("SELECT COUNT(*) FROM KAPRO_FIN.ARQUIVO").AsInteger();
  };
  const std::vector<std::vector<Variant>> doisTitulos = {{Variant(2), Variant("b"), Variant(1)},
                                                         {Variant(3), Variant("c"), Variant(2)}},
                                          umArquivo = {{Variant(1), Variant("x")}},
                                          outroArquivo = {{Variant(2)}}, nenhum = {};
  Transaction tx(*conn);
  ExecCopiedRows(*conn, {{titulos, linhaTitulo, doisTitulos},
                         {arquivos, linhaArquivo, nenhum},
                         {arquivos, linhaArquivo, umArquivo}});
  EXPECT_EQ(Count(), 3);
  EXPECT_EQ(arquivosGuardados(), 1);
  // The second table's row repeats the key: the first's rows stay, the third's are not stored.
  try {
    ExecCopiedRows(*conn, {{titulos, linhaTitulo, {{Variant(4), Variant("d"), Variant(1)}}},
                           {arquivos, linhaArquivo, umArquivo},
                           {titulos, linhaTitulo, {{Variant(5), Variant("e"), Variant(1)}}}});
    ADD_FAILURE() << "the key written twice was not refused";
  } catch (const EDatabaseError& e) {
    EXPECT_EQ(e.Code(), kUniqueKeyCode);
    EXPECT_TRUE(e.Statement().starts_with(arquivos)) << e.Statement();
  }
  EXPECT_TRUE(conn->InTransaction());
  EXPECT_EQ(Count("ID = 4"), 1);
  EXPECT_EQ(Count("ID = 5"), 0);
  // A table the copy cannot take goes by its INSERT between the copies, in order: its row is
  // there before the third table's copy reads it as a repeated key.
  try {
    ExecCopiedRows(*conn, {{titulos, linhaTitulo, {{Variant(6), Variant("f"), Variant(1)}}},
                           {arquivos, constante, outroArquivo},
                           {arquivos, linhaArquivo, {{Variant(2), Variant("d")}}}});
    ADD_FAILURE() << "the key written twice was not refused";
  } catch (const EDatabaseError& e) {
    EXPECT_EQ(e.Code(), kUniqueKeyCode);
  }
  const uint64_t antes = conn->RoundTrips();
  ExecCopiedRows(*conn, {{titulos, linhaTitulo, {{Variant(7), Variant("g"), Variant(1)}}},
                         {arquivos, linhaArquivo, {{Variant(3), Variant("h")}}}});
  EXPECT_EQ(conn->RoundTrips() - antes, testing::OnServer() ? 1u : 2u);
  tx.Commit();
  EXPECT_EQ(Count(), 6);
  EXPECT_EQ(Count("ID = 6"), 1);
  EXPECT_EQ(Value("SELECT NOME FROM KAPRO_FIN.ARQUIVO WHERE ID = 2").AsString(), "c");
}

// A Lote's statements run in order with their own values: on the server in one round trip with
// the transaction's opening and the writes waiting before them; on SQLite one statement each.
// Each is then read as after its Execute: a query's rows, a write's count.
TEST_F(ConnectionTest, ALoteRunsItsStatementsInOrderInOneRoundTrip) {
  const char* const insere = "INSERT INTO KAPRO_FIN.TITULO (ID, NOME, VALOR) VALUES (:I, 'b', :V)";
  conn->StartTransaction();
  const uint64_t antes = conn->RoundTrips();
  ExecBatched(*conn, insere, {Variant(2), Variant(20)});
  Lote lote(*conn);
  Statement& nomes = lote.Adiciona(
      "SELECT ID, NOME FROM KAPRO_FIN.TITULO WHERE VALOR >= :V ORDER BY ID", {Variant(10)});
  Statement& soma =
      lote.Adiciona("SELECT SUM(VALOR) FROM KAPRO_FIN.TITULO WHERE ID < :I", {Variant(3)});
  Statement& muda =
      lote.Adiciona("UPDATE KAPRO_FIN.TITULO SET OBS = :O WHERE ID = 1", {Variant("um")});
  auto vazia = conn->Prepare("SELECT NOME FROM KAPRO_FIN.TITULO WHERE ID = :I");
  vazia->SetParam("I", Variant(99));
  lote.Adiciona(*vazia);
  lote.Adiciona(insere, {Variant(3), Variant(3)});
  lote.Envia();
  EXPECT_EQ(conn->RoundTrips() - antes, testing::OnServer() ? 1u : 6u);
  std::vector<std::string> lidos;
  while (nomes.Next()) lidos.push_back(nomes.AsString(0) + nomes.AsString(1));
  EXPECT_EQ(lidos, (std::vector<std::string>{"1Abc", "2b"}));  // the batched row is read
  ASSERT_TRUE(soma.Next());
  EXPECT_DOUBLE_EQ(soma.AsFloat(0), 30.5);  // 10.5 + 20
  EXPECT_EQ(muda.RowsAffected(), 1);
  EXPECT_FALSE(vazia->Next());
  // Sent again with other values; an empty Lote sends nothing.
  vazia->SetParam("I", Variant(3));
  lote.Adiciona(*vazia);
  lote.Envia();
  ASSERT_TRUE(vazia->Next());
  EXPECT_EQ(vazia->AsString(0), "b");
  const uint64_t vazio = conn->RoundTrips();
  lote.Envia();
  EXPECT_EQ(conn->RoundTrips(), vazio);
  conn->Commit();
  EXPECT_EQ(Count(), 3);
  EXPECT_EQ(Text("SELECT OBS FROM KAPRO_FIN.TITULO WHERE ID = 1"), "um");
}

// A statement of a Lote that fails raises what it raises alone, at Envia: the statements before
// it stay, it and the ones after it run not; the transaction goes on. Inside a block's routine,
// the block's failure undoes the Lote's writes with the block's.
TEST_F(ConnectionTest, ALoteStopsAtAFailedStatementAsRunAlone) {
  const char* const insere = "INSERT INTO KAPRO_FIN.TITULO (ID, NOME, VALOR) VALUES (:I, 'b', :V)";
  std::string sozinho;
  {
    Transaction tx(*conn);
    try {
      conn->ExecSQL(insere, {Variant(1), Variant(1)});
    } catch (const EDatabaseError& e) {
      sozinho = e.what();
    }
  }
  ASSERT_FALSE(sozinho.empty());
  Transaction tx(*conn);
  Lote lote(*conn);
  Statement& antes = lote.Adiciona(insere, {Variant(2), Variant(2)});
  lote.Adiciona("SELECT NOME FROM KAPRO_FIN.TITULO WHERE ID = :I", {Variant(1)});
  lote.Adiciona(insere, {Variant(1), Variant(1)});  // the fixture's key
  lote.Adiciona(insere, {Variant(3), Variant(3)});
  Statement& depois = lote.Adiciona("UPDATE KAPRO_FIN.TITULO SET OBS = 'x'");
  try {
    lote.Envia();
    ADD_FAILURE() << "the key written twice was not refused";
  } catch (const EDatabaseError& e) {
    EXPECT_EQ(e.Code(), kUniqueKeyCode);
    EXPECT_EQ(e.Statement(), insere);
    EXPECT_EQ(std::string(e.what()), sozinho);
  }
  EXPECT_EQ(antes.RowsAffected(), 1);
  EXPECT_EQ(depois.RowsAffected(), 0);
  EXPECT_TRUE(conn->InTransaction());
  EXPECT_EQ(Count(), 2);
  EXPECT_EQ(Count("OBS = 'x'"), 0);
  conn->RegisterRoutine("KAPRO.PKG_T.ESCREVE_E_FALHA",
                        {[&](RoutineCall& call) -> Variant {
                           Lote dentro(call.Conn);
                           dentro.Adiciona(insere, {Variant(4), Variant(4)});
                           dentro.Adiciona("UPDATE KAPRO_FIN.TITULO SET OBS = 'y' WHERE ID = 2");
                           dentro.Envia();
                           EXPECT_EQ(Count("ID = 4 OR OBS = 'y'"), 2);
                           RaiseApplicationError(-20001, "falhou");
                         },
                         0,
                         0,
                         {}});
  EXPECT_THROW(conn->ExecSQL("BEGIN KAPRO.PKG_T.ESCREVE_E_FALHA; END;"), EDatabaseError);
  EXPECT_EQ(Count("ID = 4 OR OBS = 'y'"), 0);
  tx.Commit();
  EXPECT_EQ(Count(), 2);
}

// One statement run with values of different types: each run reads its value as given.
TEST_F(ConnectionTest, AStatementRunsAgainWithValuesOfOtherTypes) {
  auto st = conn->Prepare("SELECT :V FROM DUAL");
  const std::vector<Variant> values = {Variant(7), Variant("abc"), Variant(2.5),
                                       Variant(EncodeDate(2024, 3, 1)), Variant::Null()};
  for (int volta = 0; volta < 3; ++volta) {
    for (const Variant& v : values) {
      st->SetParam("V", v);
      st->Execute();
      ASSERT_TRUE(st->Next());
      if (v.IsNull()) {
        EXPECT_TRUE(st->IsNull(0));
      } else if (v.Type() == VarType::Date) {
        EXPECT_EQ(st->AsDateTime(0), v.AsDateTime());
      } else {
        EXPECT_EQ(st->AsString(0), v.AsString());
      }
    }
  }
}

TEST_F(ConnectionTest, AutocommitOutsideATransactionIsVisibleToASecondConnection) {
  testing::TestDatabase shared("autocommit");
  auto first = shared.Open();
  auto second = shared.Open();
  first->ExecSQL("CREATE TABLE T (A NUMBER(10))");
  first->ExecSQL("INSERT INTO T VALUES (1)");
  EXPECT_EQ(second->SelectValue("SELECT COUNT(*) FROM T").AsInteger(), 1);
  first->StartTransaction();
  first->ExecSQL("INSERT INTO T VALUES (2)");
  EXPECT_EQ(second->SelectValue("SELECT COUNT(*) FROM T").AsInteger(), 1);
  first->Commit();
  EXPECT_EQ(second->SelectValue("SELECT COUNT(*) FROM T").AsInteger(), 2);
  if (testing::OnServer()) return;
  EXPECT_EQ(Text("PRAGMA journal_mode"), "memory") << "in-memory databases keep their own journal";
  EXPECT_EQ(first->SelectValue("PRAGMA journal_mode").AsString(), "wal");
}

// Each plug-in library runs its own copy of the back end on the connection the host attaches it
// to: what the copies keep on the server's session must not collide.
TEST_F(ConnectionTest, LibrariesWithCopiesOfTheBackEndRunTheirQueriesOnTheAttachedSession) {
  namespace fs = std::filesystem;
  using QueryFn = long long (*)(void*, const char*, char*, size_t);
  const fs::path dir = fs::temp_directory_path() / ("kapro_copies_" + std::to_string(getpid()));
  fs::create_directories(dir);
  std::vector<void*> copies;
  for (const char* name : {"first.so", "second.so"}) {
    fs::copy_file(KAPRO_ATTACHED_COPY, dir / name, fs::copy_options::overwrite_existing);
    copies.push_back(dlopen((dir / name).c_str(), RTLD_NOW | RTLD_LOCAL));
    ASSERT_NE(copies.back(), nullptr) << dlerror();
  }
  fs::remove_all(dir);
  for (int run = 0; run < 2; ++run) EXPECT_EQ(Count(), 1);
  for (size_t k = 0; k < copies.size(); ++k) {
    auto query = reinterpret_cast<QueryFn>(dlsym(copies[k], "KaproAttachedQuery"));
    ASSERT_NE(query, nullptr);
    const std::string sql =
        "SELECT COUNT(*) + " + std::to_string(k) + " FROM KAPRO_FIN.TITULO WHERE VALOR > 0";
    char error[512] = "";
    EXPECT_EQ(query(conn->NativeHandle(), sql.c_str(), error, sizeof error),
              static_cast<long long>(k + 1))
        << error;
  }
  for (int run = 0; run < 2; ++run) EXPECT_EQ(Count("ID > 0"), 1);
  for (void* copy : copies) dlclose(copy);
}

TEST_F(ConnectionTest, SequencesGiveNextAndCurrentValues) {
  conn->ExecSQL("CREATE SEQUENCE KAPRO.SEQ_TESTE START WITH 10 INCREMENT BY 5");
  EXPECT_THROW(Value("SELECT KAPRO.SEQ_TESTE.CURRVAL FROM DUAL"), EDatabaseError);
  EXPECT_EQ(Value("SELECT KAPRO.SEQ_TESTE.NEXTVAL FROM DUAL").AsInteger(), 10);
  EXPECT_EQ(Value("SELECT SEQ_TESTE.NEXTVAL FROM DUAL").AsInteger(), 15)
      << "schema KAPRO by default";
  EXPECT_EQ(Value("SELECT KAPRO.SEQ_TESTE.CURRVAL FROM DUAL").AsInteger(), 15);
  conn->ExecSQL("CREATE SEQUENCE KAPRO_FIN.SEQ_DESCE START WITH 3 INCREMENT BY -1");
  EXPECT_EQ(Value("SELECT KAPRO_FIN.SEQ_DESCE.NEXTVAL FROM DUAL").AsInteger(), 3);
  EXPECT_EQ(Value("SELECT KAPRO_FIN.SEQ_DESCE.NEXTVAL FROM DUAL").AsInteger(), 2);
  EXPECT_THROW(conn->ExecSQL("CREATE SEQUENCE KAPRO.SEQ_TESTE"), EDatabaseError);
  try {
    Value("SELECT KAPRO.SEQ_NADA.NEXTVAL SEQUENCIAL FROM DUAL");
    ADD_FAILURE();
  } catch (const EDatabaseError& e) {
    EXPECT_EQ(e.Code(), -2289);
    EXPECT_EQ(e.Statement(), "SELECT KAPRO.SEQ_NADA.NEXTVAL SEQUENCIAL FROM DUAL");
  }
}

// A sequence's next values drawn together come in order, each once, however many a query takes
// (the embedded back end's queries hold up to 64), and go on from its single draws and before
// them; a missing sequence is named.
TEST_F(ConnectionTest, NextValuesAreDrawnInOrderByOneStatement) {
  conn->ExecSQL("CREATE SEQUENCE KAPRO.SEQ_TESTE START WITH 10 INCREMENT BY 5");
  conn->ExecSQL("CREATE SEQUENCE KAPRO_FIN.SEQ_DESCE START WITH 3 INCREMENT BY -1");
  const uint64_t antes = conn->RoundTrips();
  EXPECT_EQ(NextValues(*conn, "KAPRO.SEQ_TESTE", 3), (std::vector<double>{10, 15, 20}));
  EXPECT_EQ(conn->RoundTrips() - antes, 1u);
  EXPECT_EQ(Value("SELECT KAPRO.SEQ_TESTE.NEXTVAL FROM DUAL").AsInteger(), 25);
  EXPECT_EQ(NextValues(*conn, "KAPRO.SEQ_TESTE", 1), (std::vector<double>{30}));
  EXPECT_EQ(NextValues(*conn, "KAPRO_FIN.SEQ_DESCE", 3), (std::vector<double>{3, 2, 1}));
  const std::vector<double> muitos = NextValues(*conn, "KAPRO.SEQ_TESTE", 130);
  ASSERT_EQ(muitos.size(), 130u);
  for (size_t k = 0; k < muitos.size(); ++k) EXPECT_EQ(muitos[k], 35 + 5 * k) << k;
  EXPECT_TRUE(NextValues(*conn, "KAPRO.SEQ_TESTE", 0).empty());
  EXPECT_EQ(Value("SELECT KAPRO.SEQ_TESTE.CURRVAL FROM DUAL").AsInteger(), 680);
  try {
    NextValues(*conn, "KAPRO.SEQ_NADA", 2);
    ADD_FAILURE();
  } catch (const EDatabaseError& e) {
    EXPECT_EQ(e.Code(), -2289);
  }
  // As one statement beside another in a Lote: on the server alone, in the Lote's round trip.
  Transaction tx(*conn);
  std::unique_ptr<Statement> serie = NextValuesStatement(*conn, "KAPRO.SEQ_TESTE", 3);
  ASSERT_EQ(serie != nullptr, testing::OnServer());
  if (!serie) return;
  auto outra = conn->Prepare("SELECT KAPRO_FIN.SEQ_DESCE.NEXTVAL FROM DUAL");
  Lote lote(*conn);
  lote.Adiciona(*serie);
  lote.Adiciona(*outra);
  const uint64_t juntos = conn->RoundTrips();
  lote.Envia();
  EXPECT_EQ(conn->RoundTrips() - juntos, 1u);
  std::vector<double> valores;
  while (serie->Next()) valores.push_back(serie->AsFloat(0));
  EXPECT_EQ(valores, (std::vector<double>{685, 690, 695}));
  ASSERT_TRUE(outra->Next());
  EXPECT_EQ(outra->AsInteger(0), 0);
}

TEST_F(ConnectionTest, ReadOnlyPreparationRefusesWritesAndSchemaChanges) {
  EXPECT_NO_THROW(
      conn->PrepareReadOnly("select count(*) from kapro_fin.titulo where nome like 'A%'"));
  for (const char* sql :
       {"DELETE FROM KAPRO_FIN.TITULO", "DROP TABLE KAPRO_FIN.TITULO", "PRAGMA user_version = 3",
        "BEGIN KAPRO.X; END;", "COMMIT", "SELECT 1; DELETE FROM KAPRO_FIN.TITULO"})
    EXPECT_THROW(conn->PrepareReadOnly(sql), EDatabaseError) << sql;
  EXPECT_EQ(Count(), 1);
}

TEST_F(ConnectionTest, RolePasswordIsCheckedAndNeverShown) {
  conn->ExecSQL(
      "CREATE TABLE KAPRO.DB_ROLE (ROLE_NAME VARCHAR2(30) PRIMARY KEY, PASSWORD_HASH "
      "VARCHAR2(200))");
  conn->ExecSQL(
      "CREATE TABLE KAPRO.DB_USER (USERNAME VARCHAR2(30) PRIMARY KEY, USER_ID NUMBER(10), "
      "PASSWORD_HASH VARCHAR2(200))");
  SaveRole(*conn, "KAPRO_USER", "Segredo1");
  SaveUser(*conn, "maria", 7, "senha-da-maria");
  EXPECT_NE(Text("SELECT PASSWORD_HASH FROM KAPRO.DB_ROLE"), "Segredo1");

  EXPECT_NO_THROW(conn->ExecSQL("SET ROLE KAPRO_USER IDENTIFIED BY Segredo1"));
  EXPECT_EQ(conn->Session().Roles, std::vector<std::string>{"KAPRO_USER"});
  auto bound = conn->Prepare("SET ROLE KAPRO_USER IDENTIFIED BY :senha");
  bound->SetParam("senha", "Segredo1");
  EXPECT_NO_THROW(bound->Execute());
  try {
    conn->ExecSQL("SET ROLE KAPRO_USER IDENTIFIED BY SEGREDO1");
    ADD_FAILURE();
  } catch (const EDatabaseError& e) {
    EXPECT_EQ(std::string(e.what()).find("SEGREDO1"), std::string::npos);
    EXPECT_EQ(e.Statement(), "SET ROLE KAPRO_USER IDENTIFIED BY ********");
  }

  EXPECT_TRUE(ProveUserPassword(*conn, "MARIA", "senha-da-maria"));
  EXPECT_FALSE(ProveUserPassword(*conn, "MARIA", "outra"));
  EXPECT_FALSE(ProveUserPassword(*conn, "JOAO", "senha-da-maria"));
  EXPECT_EQ(CheckLogin(*conn, "maria", "senha-da-maria"), std::optional<int64_t>(7));
}

// A database file with the user and role tables, logged on to as `user`.
// A second file attached to a connection: the same statements act on that file, its sequences
// and the routines registered for it, and the owner's commit or rollback ends both.
TEST_F(ConnectionTest, AnAttachedFileRunsItsOwnTablesSequencesAndRoutinesInTheOwnersTransaction) {
  if (testing::OnServer()) {
    EXPECT_EQ(conn->AttachDatabase({}, "OUTRO"), nullptr);
    return;
  }
  testing::TestDatabase dono("dono"), outro("outro");
  auto owner = dono.Open();
  {
    auto setup = outro.Open();
    for (Connection* c : {owner.get(), setup.get()})
      c->ExecSQL("CREATE TABLE KAPRO_FIN.TITULO (ID NUMBER(10) PRIMARY KEY, VALOR NUMBER(15,2))");
    owner->ExecSQL("CREATE SEQUENCE KAPRO.SEQ_T START WITH 1");
    setup->ExecSQL("CREATE SEQUENCE KAPRO.SEQ_T START WITH 100");
  }
  const auto conta = [](RoutineCall& call) {
    return call.Conn.SelectValue("SELECT COUNT(*) FROM KAPRO_FIN.TITULO");
  };
  RoutineSpec spec;
  spec.Body = conta;
  owner->RegisterRoutine("KAPRO_FIN.PKG_T.CONTA", spec);
  std::unique_ptr<Connection> file = owner->AttachDatabase(outro.Params(), "outro");
  ASSERT_NE(file, nullptr);
  file->RegisterRoutine("KAPRO_FIN.PKG_T.CONTA", spec);
  const auto rows = [](Connection& c) {
    return c.SelectValue("SELECT KAPRO_FIN.PKG_T.CONTA FROM DUAL").AsInteger();
  };
  const char* insert =
      "INSERT INTO KAPRO_FIN.TITULO (ID, VALOR) VALUES (KAPRO.SEQ_T.NEXTVAL, 1.005)";
  for (const bool commit : {false, true}) {
    file->StartTransaction();
    EXPECT_TRUE(owner->InTransaction());
    file->ExecSQL(insert);
    file->ExecSQL(insert);
    owner->ExecSQL(insert);
    EXPECT_EQ(rows(*file), 2);
    EXPECT_EQ(rows(*owner), 1);
    if (commit)
      owner->Commit();
    else
      file->Rollback();
    EXPECT_FALSE(owner->InTransaction());
  }
  EXPECT_EQ(rows(*owner), 1);
  auto other = outro.Open();
  EXPECT_EQ(other->SelectValue("SELECT COUNT(*) FROM KAPRO_FIN.TITULO").AsInteger(), 2);
  // The numbers a rollback took back are not given again; the stored amounts are rounded by the
  // attached file's own column.
  EXPECT_EQ(other->SelectValue("SELECT MIN(ID) FROM KAPRO_FIN.TITULO").AsInteger(), 102);
  EXPECT_EQ(owner->SelectValue("SELECT ID FROM KAPRO_FIN.TITULO").AsInteger(), 2);
  EXPECT_EQ(other->SelectValue("SELECT MAX(VALOR) FROM KAPRO_FIN.TITULO").AsFloat(), 1.01);

  // Out of WAL only with the files to itself; a refusal leaves every file as it was.
  EXPECT_THROW(owner->SetRollbackJournal(true), EDatabaseError);
  for (Connection* c : {owner.get(), other.get()})
    EXPECT_EQ(c->SelectValue("PRAGMA JOURNAL_MODE").AsString(), "wal");
  other.reset();
  owner->SetRollbackJournal(true);
  EXPECT_EQ(file->SelectValue("PRAGMA OUTRO.JOURNAL_MODE").AsString(), "delete");
  EXPECT_EQ(owner->SelectValue("PRAGMA MAIN.JOURNAL_MODE").AsString(), "delete");
  owner->SetRollbackJournal(false);
  EXPECT_EQ(owner->SelectValue("PRAGMA OUTRO.JOURNAL_MODE").AsString(), "wal");

  // Detached with its connection: the name is free again, and a file without users admits no
  // login, as opening it would.
  file.reset();
  ConnectParams login = outro.Params();
  login.UserName = "DEMO";
  try {
    owner->AttachDatabase(login, "OUTRO");
    ADD_FAILURE();
  } catch (const EDatabaseError& e) {
    EXPECT_EQ(e.Code(), -1017);
  }
  EXPECT_THROW(owner->AttachDatabase(outro.Params(), "OUTRO; DROP"), EDatabaseError);
  EXPECT_NE(owner->AttachDatabase(outro.Params(), "OUTRO"), nullptr);
}

class LogonTest : public ::testing::Test {
 protected:
  std::string path = ::testing::TempDir() + "logon_" +
                     ::testing::UnitTest::GetInstance()->current_test_info()->name() + "_" +
                     std::to_string(getpid()) + ".db";
  void SetUp() override {
    std::remove(path.c_str());
    auto conn = Open("");
    conn->ExecSQL(
        "CREATE TABLE KAPRO.DB_USER (USERNAME VARCHAR2(30) PRIMARY KEY, USER_ID NUMBER(10), "
        "PASSWORD_HASH VARCHAR2(200))");
    conn->ExecSQL(
        "CREATE TABLE KAPRO.DB_ROLE (ROLE_NAME VARCHAR2(30) PRIMARY KEY, PASSWORD_HASH "
        "VARCHAR2(200))");
  }
  void TearDown() override {
    for (const char* suffix : {"", "-wal", "-shm"}) std::remove((path + suffix).c_str());
  }
  std::unique_ptr<Connection> Open(const std::string& user, const std::string& password = "") {
    ConnectParams params;
    params.Database = path;
    params.Create = true;
    params.UserName = user;
    params.Password = password;
    return Connection::Open(params);
  }
  std::string StoredHash(const char* sql) { return Open("")->SelectValue(sql).AsString(); }
};

TEST(Passwords, NewHashesFollowTheSettingWhoseDefaultIsCurrentAdvice) {
  const char* before = std::getenv("KAPRO_PASSWORD_ITERATIONS");
  const std::string kept = before ? before : "";
  unsetenv("KAPRO_PASSWORD_ITERATIONS");
  EXPECT_GE(PasswordIterations(), 600000);
  setenv("KAPRO_PASSWORD_ITERATIONS", "x", 1);
  EXPECT_GE(PasswordIterations(), 600000);
  setenv("KAPRO_PASSWORD_ITERATIONS", "1200", 1);
  EXPECT_EQ(PasswordIterations(), 1200);
  EXPECT_EQ(HashIterations(HashPassword("a")), 1200);
  EXPECT_EQ(HashIterations("pbkdf2-sha256$abc$00$00"), 0);
  if (before)
    setenv("KAPRO_PASSWORD_ITERATIONS", kept.c_str(), 1);
  else
    unsetenv("KAPRO_PASSWORD_ITERATIONS");
}

// An old hash (fewer iterations) still verifies and is replaced at the next right logon and
// SET ROLE; a wrong password is refused and leaves it.
TEST_F(LogonTest, OldHashesVerifyAndAreUpgradedAtTheNextRightLogon) {
  const std::string oldUser = HashPassword("senha-antiga", 10);
  const std::string oldRole = HashPassword("Papel1", 10);
  Open("")->ExecSQL("INSERT INTO KAPRO.DB_USER VALUES ('ANA', 4, :1)", {Variant(oldUser)});
  Open("")->ExecSQL("INSERT INTO KAPRO.DB_ROLE VALUES ('KAPRO_USER', :1)", {Variant(oldRole)});
  const char* userHash = "SELECT PASSWORD_HASH FROM KAPRO.DB_USER";
  const char* roleHash = "SELECT PASSWORD_HASH FROM KAPRO.DB_ROLE";

  try {
    Open("ana", "senha-errada");
    ADD_FAILURE() << "a wrong password logged on";
  } catch (const EDatabaseError& e) {
    EXPECT_EQ(e.Code(), -1017);
  }
  EXPECT_EQ(StoredHash(userHash), oldUser);

  auto conn = Open("ana", "senha-antiga");
  EXPECT_EQ(conn->Session().UserId, 4);
  const std::string upgraded = StoredHash(userHash);
  EXPECT_EQ(HashIterations(upgraded), PasswordIterations());
  EXPECT_TRUE(VerifyPassword("senha-antiga", upgraded));
  EXPECT_EQ(Open("ana", "senha-antiga")->Session().UserId, 4);

  EXPECT_THROW(conn->ExecSQL("SET ROLE KAPRO_USER IDENTIFIED BY outro"), EDatabaseError);
  EXPECT_EQ(StoredHash(roleHash), oldRole);
  conn->StartTransaction();  // not rewritten inside the caller's transaction
  conn->ExecSQL("SET ROLE KAPRO_USER IDENTIFIED BY Papel1");
  conn->Rollback();
  EXPECT_EQ(StoredHash(roleHash), oldRole);
  conn->ExecSQL("SET ROLE KAPRO_USER IDENTIFIED BY Papel1");
  EXPECT_EQ(HashIterations(StoredHash(roleHash)), PasswordIterations());
  EXPECT_TRUE(VerifyPassword("Papel1", StoredHash(roleHash)));
}

// A user table that is missing or cannot be read refuses every logon, naming the table.
TEST_F(LogonTest, AUserTableThatCannotBeReadRefusesTheLogon) {
  Open("")->ExecSQL("DROP TABLE KAPRO.DB_USER");
  try {
    Open("qualquer", "x");
    ADD_FAILURE() << "logged on without a user table";
  } catch (const EDatabaseError& e) {
    EXPECT_EQ(e.Code(), -1017);
    EXPECT_NE(std::string(e.what()).find("não tem a tabela de usuários KAPRO.DB_USER"),
              std::string::npos)
        << e.what();
  }

  Open("")->ExecSQL("CREATE TABLE KAPRO.DB_USER (USERNAME VARCHAR2(30), SENHA VARCHAR2(200))");
  try {
    Open("qualquer", "x");
    ADD_FAILURE() << "logged on without reading the user table";
  } catch (const EDatabaseError& e) {
    EXPECT_NE(std::string(e.what()).find("as senhas de KAPRO.DB_USER não podem ser lidas"),
              std::string::npos)
        << e.what();
  }
  auto conn = Open("");
  EXPECT_THROW(ProveUserPassword(*conn, "qualquer", "x"), EDatabaseError);
  EXPECT_THROW(CheckLogin(*conn, "qualquer", "x"), EDatabaseError);
}

TEST(ConnectionText, ReadsNameValueLines) {
  const ConnectParams p = ParseConnectionText(
      "server name=/dados/a.db\r\nUSER NAME=demo\nPASSWORD=x=y\rOTHER=1\nDEFAULT COMPANY=5");
  EXPECT_EQ(p.Database, "/dados/a.db");
  EXPECT_EQ(p.UserName, "demo");
  EXPECT_EQ(p.Password, "x=y");
  EXPECT_EQ(p.DefaultCompany, "5");
}

TEST(OpenConnection, AServerTextWithAPasswordIsRefused) {
  ConnectParams params;
  params.Database = "postgresql://kapro:segredo@127.0.0.1:1/x";
  try {
    Connection::Open(params);
    ADD_FAILURE();
  } catch (const EDatabaseError& e) {
    EXPECT_EQ(std::string(e.what()).find("segredo"), std::string::npos);
    EXPECT_NE(std::string(e.what()).find("configurações"), std::string::npos);
  }
}

TEST(OpenConnection, AMissingFileIsAnErrorUnlessCreating) {
  ConnectParams params;
  params.Database = ::testing::TempDir() + "nao-existe/nada.db";
  EXPECT_THROW(Connection::Open(params), EDatabaseError);
}

}  // namespace
}  // namespace kapro::db
