#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "core/exceptions.h"
#include "platform/data/client_dataset.h"
#include "platform/data/data_source.h"
#include "platform/data/mem_table.h"
#include "platform/data/query.h"
#include "platform/data/stored_proc.h"
#include "platform/data/update_sql.h"
#include "tests/platform/db/db_fixture.h"

namespace kapro::data {
namespace {

class QueryTest : public testing::Test {
 protected:
  void SetUp() override {
    conn = database.Open();
    conn->ExecSQL(
        "CREATE TABLE KAPRO_VEN.PEDIDO (SEQUENCIAL_PEDIDO NUMBER(10) PRIMARY KEY, "
        "CLIENTE VARCHAR2(40) NOT NULL, VALOR NUMBER(15,2), DATA_ENTREGA DATE)");
    for (int i = 1; i <= 3; ++i)
      conn->ExecSQL("INSERT INTO KAPRO_VEN.PEDIDO VALUES (:1, :2, :3, :4)",
                    {i, "Cliente " + std::to_string(i), i * 10.5, TDateTime(45000 + i)});
  }
  void TearDown() override { conn.reset(); }
  // Orders 4 to `last`, named at length, of half their number.
  void AddPedidos(int last) {
    conn->StartTransaction();
    for (int i = 4; i <= last; ++i)
      conn->ExecSQL("INSERT INTO KAPRO_VEN.PEDIDO VALUES (:1, :2, :3, NULL)",
                    {i, "Cliente com nome longo " + std::to_string(i), i * 0.5});
    conn->Commit();
  }
  // Opens `sql` forward-only, filtered, with DOBRO calculated as twice VALOR.
  static void OpenForwardWithDouble(Query& q, const std::string& sql, std::string filter) {
    q.UniDirectional = true;
    q.CalculatedFields.push_back({"DOBRO", FieldType::Float});
    q.OnCalcFields = [](DataSet& ds) {
      ds.FieldByName("DOBRO").SetAsFloat(ds.FieldByName("VALOR").AsFloat() * 2);
    };
    q.SQL.Add(sql);
    q.SetFilter(std::move(filter));
    q.SetFiltered(true);
    q.Open();
  }
  std::vector<std::string> Clientes() {
    std::vector<std::string> out;
    Query q(conn.get());
    q.SQL.Add("SELECT CLIENTE FROM KAPRO_VEN.PEDIDO ORDER BY SEQUENCIAL_PEDIDO");
    for (q.Open(); !q.Eof(); q.Next()) out.push_back(q.FieldByName("CLIENTE").AsString());
    return out;
  }

  db::testing::TestDatabase database{"query_test_" + db::testing::CurrentTestName()};
  std::unique_ptr<db::Connection> conn;
};

TEST_F(QueryTest, OpensWithTypedFieldsAndKeepsParametersAcrossTextChanges) {
  Query q(conn.get());
  q.SQL.Add("SELECT P.*, P.VALOR * 2 DOBRO FROM KAPRO_VEN.PEDIDO P");
  q.SQL.Add("WHERE SEQUENCIAL_PEDIDO >= :MINIMO /*FILTRO*/");
  q.ParamByName("minimo").SetAsInteger(2);
  q.Open();
  EXPECT_EQ(q.RecordCount(), 2);
  EXPECT_EQ(q.FieldByName("SEQUENCIAL_PEDIDO").ClassName(), "TIntegerField");
  EXPECT_EQ(q.FieldByName("cliente").ClassName(), "TStringField");
  EXPECT_EQ(q.FieldByName("VALOR").ClassName(), "TFloatField");
  EXPECT_EQ(q.FieldByName("DATA_ENTREGA").ClassName(), "TDateTimeField");
  EXPECT_DOUBLE_EQ(q.FieldByName("DOBRO").AsFloat(), 42);
  EXPECT_EQ(q.FieldByName("DATA_ENTREGA").AsDateTime(), TDateTime(45002));

  q.SQL.Set(1, "WHERE SEQUENCIAL_PEDIDO >= :MINIMO AND CLIENTE <> :NOME");
  EXPECT_FALSE(q.Active());  // changing the text closes the query
  EXPECT_EQ(q.ParamCount(), 2);
  EXPECT_EQ(q.ParamByName("MINIMO").AsInteger(), 2);  // kept
  EXPECT_TRUE(q.ParamByName("NOME").IsNull());
  q.ParamByName("NOME").SetAsString("Cliente 3");
  q.Open();
  EXPECT_EQ(q.RecordCount(), 1);
  q.SQL.Delete(1);
  EXPECT_THROW(q.ParamByName("MINIMO"), EDatabaseError);
}

// A number shows as a clerk reads it: the places its column declares (beyond three, two and
// what the value needs), the Brazilian thousands point and decimal comma; an edit gets the same
// places without the point (it is not typed). Codes (NUMBER(p), or named as codes) and numbers
// no column declares keep their plain text, but for money and weights named as such.
TEST_F(QueryTest, NumbersShowWithTheirColumnsPlacesInTheBrazilianForm) {
  conn->ExecSQL(
      "CREATE TABLE KAPRO_VEN.ITEM (SEQUENCIAL_ITEM NUMBER(10), QUANTIDADE NUMBER(15,3), "
      "VALOR_UNITARIO NUMBER(15,4), VALOR_TOTAL NUMBER(15,2), FATOR NUMBER, "
      "CUSTO_MEDIO NUMBER(15,6), CODIGO_NATUREZA_OPERACAO NUMBER(6,1))");
  conn->ExecSQL(
      "INSERT INTO KAPRO_VEN.ITEM VALUES (250101, 85.5, 68.5, 5856.75, 1234.5, 2.521234, 2101)");
  Query q(conn.get());
  q.SQL.Add(
      "SELECT I.*, I.QUANTIDADE * 4.8 PESO_TOTAL, I.VALOR_TOTAL * 2 VALOR_DOBRO, "
      "I.VALOR_TOTAL + 1 OUTRO, I.SEQUENCIAL_ITEM + 0 CODIGO, ROUND(I.QUANTIDADE * 2, 3) "
      "QUANTIDADE_DOBRO, ROUND(NVL(I.VALOR_TOTAL, 0) + 1, 2) AS \"Soma\", ROUND(I.FATOR, 1) + 1 "
      "FATOR_MAIS FROM KAPRO_VEN.ITEM I");
  q.Open();
  const struct {
    const char* field;
    const char* shown;
    const char* edited;
  } cases[] = {
      {"SEQUENCIAL_ITEM", "250101", "250101"},
      {"QUANTIDADE", "85,500", "85,500"},
      {"VALOR_UNITARIO", "68,50", "68,50"},
      {"VALOR_TOTAL", "5.856,75", "5856,75"},
      {"FATOR", "1234,5", "1234,5"},
      {"CUSTO_MEDIO", "2,521234", "2,521234"},
      {"CODIGO_NATUREZA_OPERACAO", "2101", "2101"},
      {"PESO_TOTAL", "410,400", "410,400"},
      {"VALOR_DOBRO", "11.713,50", "11713,50"},
      {"OUTRO", "5857,75", "5857,75"},
      {"CODIGO", "250101", "250101"},
      // A rounded expression has the places it is rounded to.
      {"QUANTIDADE_DOBRO", "171,000", "171,000"},
      {"Soma", "5.857,75", "5857,75"},
      {"FATOR_MAIS", "1235,5", "1235,5"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.field);
    const Field& field = q.FieldByName(c.field);
    EXPECT_EQ(field.DisplayText(), c.shown);
    EXPECT_EQ(field.Text(), c.edited);
  }
  // A display format still rules.
  q.FieldByName("VALOR_TOTAL").DisplayFormat = "0.0";
  EXPECT_EQ(q.FieldByName("VALOR_TOTAL").DisplayText(), "5856,8");
  // A date mask on a number (a date an expression hands over as days) shows the date.
  q.FieldByName("FATOR").DisplayFormat = "dd/mm/yyyy hh:nn";
  EXPECT_EQ(q.FieldByName("FATOR").DisplayText(), "18/05/1903 12:00");
  // The places travel with the field into a copy of the rows.
  MemTable copia;
  copia.LoadFrom(q);
  EXPECT_EQ(copia.FieldByName("QUANTIDADE").DisplayText(), "85,500");
}

TEST_F(QueryTest, AnOpenQuerySurvivesARollback) {
  Query q(conn.get());
  q.SQL.Add("SELECT * FROM KAPRO_VEN.PEDIDO ORDER BY SEQUENCIAL_PEDIDO");
  conn->StartTransaction();
  conn->ExecSQL("UPDATE KAPRO_VEN.PEDIDO SET VALOR = 0");
  q.Open();
  conn->Rollback();
  q.Last();
  EXPECT_EQ(q.RecordCount(), 3);
  EXPECT_EQ(q.FieldByName("VALOR").AsFloat(), 0);  // as read before the rollback
}

TEST_F(QueryTest, DetailFollowsItsMaster) {
  MemTable master;
  master.AddFieldDef("SEQUENCIAL_PEDIDO", FieldType::Integer);
  master.CreateDataSet();
  for (int id : {2, 3}) {
    master.Append();
    master.Fields(0).SetAsInteger(id);
    master.Post();
  }
  master.First();
  DataSource source(&master);
  Query detail(conn.get());
  detail.SQL.Add(
      "SELECT CLIENTE FROM KAPRO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO");
  detail.SetDataSource(&source);
  detail.Open();
  EXPECT_EQ(detail.Fields(0).AsString(), "Cliente 2");
  master.Next();
  EXPECT_EQ(detail.Fields(0).AsString(), "Cliente 3");
  detail.SetDataSource(nullptr);
}

TEST_F(QueryTest, ExecSQLAndErrorsCarryTheStatement) {
  Query q(conn.get());
  q.SQL.Add("UPDATE KAPRO_VEN.PEDIDO SET VALOR = :V WHERE SEQUENCIAL_PEDIDO > 1");
  q.ParamByName("V").SetAsFloat(1.25);
  q.ExecSQL();
  EXPECT_EQ(q.RowsAffected(), 2);
  q.SQL.Clear();
  q.SQL.Add("SELECT NADA FROM KAPRO_VEN.PEDIDO");
  try {
    q.Open();
    FAIL();
  } catch (const EDatabaseError& e) {
    EXPECT_NE(e.Statement().find("NADA"), std::string::npos);
  }
  EXPECT_FALSE(q.Active());
}

TEST_F(QueryTest, UniDirectionalReadsForwardOnly) {
  Query q(conn.get());
  q.UniDirectional = true;
  q.SQL.Add("SELECT SEQUENCIAL_PEDIDO FROM KAPRO_VEN.PEDIDO ORDER BY 1");
  q.Open();
  std::vector<int64_t> seen;
  for (; !q.Eof(); q.Next()) {
    seen.push_back(q.Fields(0).AsInteger());
    EXPECT_EQ(q.RecNo(), static_cast<int>(seen.size()));
  }
  EXPECT_EQ(seen, (std::vector<int64_t>{1, 2, 3}));
  EXPECT_THROW(q.Prior(), EDatabaseError);
}

// Rows the filter refuses are skipped; at the end the last accepted row stays current.
TEST_F(QueryTest, UniDirectionalWithFilterAndCalculatedFields) {
  conn->ExecSQL("INSERT INTO KAPRO_VEN.PEDIDO VALUES (4, 'Cliente 4', 5, NULL)");
  Query q(conn.get());
  OpenForwardWithDouble(q, "SELECT SEQUENCIAL_PEDIDO, VALOR FROM KAPRO_VEN.PEDIDO ORDER BY 1",
                        "VALOR > 10 AND SEQUENCIAL_PEDIDO <> 2");
  std::vector<std::pair<int64_t, double>> seen;
  for (; !q.Eof(); q.Next())
    seen.emplace_back(q.Fields(0).AsInteger(), q.FieldByName("DOBRO").AsFloat());
  EXPECT_EQ(seen, (std::vector<std::pair<int64_t, double>>{{1, 21}, {3, 63}}));
  EXPECT_EQ(q.Fields(0).AsInteger(), 3);
  EXPECT_EQ(q.RecNo(), 2);
}

// Rows read ahead (several batches of them) come in their order with their values, through
// the filter and the calculated fields; once stopped, Next gives the rows already read, then
// the statement's own. Closing while rows are being read ahead stops it, and the query opens
// again on its first row.
TEST_F(QueryTest, RowsReadAheadComeInOrderAndStoppingLeavesTheRestToNext) {
  AddPedidos(1000);
  Query q(conn.get());
  OpenForwardWithDouble(q,
                        "SELECT SEQUENCIAL_PEDIDO, CLIENTE, VALOR FROM KAPRO_VEN.PEDIDO ORDER BY 1",
                        "SEQUENCIAL_PEDIDO <> 500");
  std::vector<int64_t> seen;
  int wrong = 0;
  const auto walk = [&](int64_t to) {
    for (; !q.Eof() && q.Fields(0).AsInteger() <= to; q.Next()) {
      const int64_t id = q.Fields(0).AsInteger();
      seen.push_back(id);
      const double valor = id <= 3 ? id * 10.5 : id * 0.5;
      const std::string cliente =
          (id <= 3 ? "Cliente " : "Cliente com nome longo ") + std::to_string(id);
      if (q.FieldByName("CLIENTE").AsString() != cliente ||
          q.FieldByName("VALOR").AsFloat() != valor ||
          q.FieldByName("DOBRO").AsFloat() != 2 * valor)
        ++wrong;
    }
  };
  {
    const ReadAheadScope ahead(q);
    walk(300);
  }
  walk(1000);
  std::vector<int64_t> expected;
  for (int64_t i = 1; i <= 1000; ++i)
    if (i != 500) expected.push_back(i);
  EXPECT_EQ(seen, expected);
  EXPECT_EQ(wrong, 0);
  EXPECT_TRUE(q.Eof());
  EXPECT_EQ(q.Fields(0).AsInteger(), 1000);

  q.Close();
  q.Open();
  {
    const ReadAheadScope ahead(q);
    q.Next();
    EXPECT_EQ(q.Fields(0).AsInteger(), 2);
    q.Close();
  }
  q.Open();
  EXPECT_EQ(q.Fields(0).AsInteger(), 1);
}

// The error of a row read ahead is raised by the Next that reaches it, after the rows before
// it. (The server runs the statement whole as it opens: there Open raises it.)
TEST_F(QueryTest, AnErrorOfARowReadAheadIsRaisedByTheNextThatReachesIt) {
  AddPedidos(300);
  Query q(conn.get());
  q.UniDirectional = true;
  q.SQL.Add(
      "SELECT SEQUENCIAL_PEDIDO, TO_NUMBER(CASE WHEN SEQUENCIAL_PEDIDO = 150 THEN 'X' ELSE '1' "
      "END) N FROM KAPRO_VEN.PEDIDO ORDER BY 1");
  if (db::testing::OnServer()) {
    EXPECT_THROW(q.Open(), EDatabaseError);
    return;
  }
  q.Open();
  const ReadAheadScope ahead(q);
  int64_t last = 0;
  try {
    for (; !q.Eof(); q.Next()) last = q.Fields(0).AsInteger();
    ADD_FAILURE() << "no error";
  } catch (const EDatabaseError& e) {
    EXPECT_NE(e.Statement().find("TO_NUMBER"), std::string::npos);
  }
  EXPECT_EQ(last, 149);
}

// Enough rows to fill several blocks of row storage; it is given back and taken again as the
// query closes and reopens, while edited and reverted records keep their values.
TEST_F(QueryTest, LargeResultKeepsItsValuesAcrossEditsAndReopens) {
  AddPedidos(3000);
  Query q(conn.get());
  q.SQL.Add("SELECT * FROM KAPRO_VEN.PEDIDO ORDER BY SEQUENCIAL_PEDIDO");
  q.SetCachedUpdates(true);
  for (int round = 0; round < 2; ++round) {
    q.Open();
    ASSERT_EQ(q.RecordCount(), 3000);
    q.SetRecNo(2500);
    q.Edit();
    q.FieldByName("CLIENTE").SetAsString("Alterado");
    q.Post();
    q.Last();
    EXPECT_EQ(q.FieldByName("CLIENTE").AsString(), "Cliente com nome longo 3000");
    q.SetRecNo(2500);
    EXPECT_EQ(q.FieldByName("CLIENTE").AsString(), "Alterado");
    EXPECT_EQ(q.FieldByName("CLIENTE").OldValue().AsString(), "Cliente com nome longo 2500");
    q.CancelUpdates();
    EXPECT_EQ(q.FieldByName("CLIENTE").AsString(), "Cliente com nome longo 2500");
    int64_t sum = 0;
    for (q.First(); !q.Eof(); q.Next()) sum += q.FieldByName("SEQUENCIAL_PEDIDO").AsInteger();
    EXPECT_EQ(sum, 3000 * 3001 / 2);
    q.Close();
  }
}

TEST_F(QueryTest, ReadOnlyWithoutCachedUpdatesOrUpdateObject) {
  Query q(conn.get());
  q.SQL.Add("SELECT * FROM KAPRO_VEN.PEDIDO");
  q.Open();
  EXPECT_THROW(q.Edit(), EDatabaseError);
}

// The detail form's save: in a transaction post, apply and commit; on failure roll back and
// put the record back into edit, so a corrected value can be saved again.
class CachedUpdatesTest : public QueryTest {
 protected:
  void SetUp() override {
    QueryTest::SetUp();
    update.ModifySQL.Add(
        "UPDATE KAPRO_VEN.PEDIDO SET SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO, CLIENTE = :CLIENTE");
    update.ModifySQL.Add(" WHERE SEQUENCIAL_PEDIDO = :OLD_SEQUENCIAL_PEDIDO");
    update.InsertSQL.Add(
        "INSERT INTO KAPRO_VEN.PEDIDO (SEQUENCIAL_PEDIDO, CLIENTE) VALUES "
        "(:SEQUENCIAL_PEDIDO, :CLIENTE)");
    update.DeleteSQL.Add(
        "DELETE FROM KAPRO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = :OLD_SEQUENCIAL_PEDIDO");
    q.SQL.Add("SELECT * FROM KAPRO_VEN.PEDIDO ORDER BY SEQUENCIAL_PEDIDO");
    q.SetCachedUpdates(true);
    q.SetUpdateObject(&update);
    q.SetConnection(conn.get());
    q.Open();
  }
  // The query's statements go before the connection does.
  void TearDown() override {
    q.SetConnection(nullptr);
    QueryTest::TearDown();
  }
  void Grava() {
    if (!conn->InTransaction()) conn->StartTransaction();
    try {
      q.Post();
      q.ApplyUpdates();
      conn->Commit();
    } catch (...) {
      if (conn->InTransaction()) conn->Rollback();
      q.Edit();
      throw;
    }
    q.CommitUpdates();
  }
  UpdateSQL update;
  Query q{nullptr};
};

TEST_F(CachedUpdatesTest, AppliesWithOldKeysAndLeavesAFailedSaveInEdit) {
  q.Edit();
  q.FieldByName("SEQUENCIAL_PEDIDO").SetAsInteger(10);  // the key itself changes
  q.FieldByName("CLIENTE").SetAsString("Novo nome");
  Grava();
  EXPECT_EQ(Clientes(), (std::vector<std::string>{"Cliente 2", "Cliente 3", "Novo nome"}));

  q.Next();
  q.Edit();
  q.FieldByName("CLIENTE").Clear();  // NOT NULL: the database refuses the save
  EXPECT_THROW(Grava(), EDatabaseError);
  EXPECT_FALSE(conn->InTransaction());
  EXPECT_EQ(q.State(), DataSetState::Edit);
  EXPECT_TRUE(q.UpdatesPending());
  q.FieldByName("CLIENTE").SetAsString("Corrigido");
  Grava();
  EXPECT_FALSE(q.UpdatesPending());
  EXPECT_EQ(Clientes(), (std::vector<std::string>{"Corrigido", "Cliente 3", "Novo nome"}));

  q.Delete();
  q.ApplyUpdates();
  q.CommitUpdates();
  EXPECT_EQ(Clientes(), (std::vector<std::string>{"Cliente 3", "Novo nome"}));
}

TEST_F(CachedUpdatesTest, AFailedApplyInsideTheCallersTransactionWritesNothing) {
  conn->StartTransaction();
  q.Append();
  q.FieldByName("SEQUENCIAL_PEDIDO").SetAsInteger(7);
  q.FieldByName("CLIENTE").SetAsString("Sete");
  q.Post();
  q.Append();
  q.FieldByName("SEQUENCIAL_PEDIDO").SetAsInteger(1);  // duplicate key
  q.FieldByName("CLIENTE").SetAsString("Repetido");
  EXPECT_THROW(Grava(), EDatabaseError);
  EXPECT_EQ(Clientes().size(), 3u);
  q.Cancel();
  q.CancelUpdates();
  EXPECT_EQ(q.RecordCount(), 3);
}

TEST_F(CachedUpdatesTest, CommentOnlyStatementsWriteNothing) {
  for (UpdateKind kind : {UpdateKind::Modify, UpdateKind::Insert, UpdateKind::Delete}) {
    update.SQL(kind).Clear();
    update.SQL(kind).Add("/* inserido para permitir alterar */");
  }
  q.Edit();
  q.FieldByName("CLIENTE").SetAsString("Só no cache");
  q.Post();
  q.Append();
  q.FieldByName("SEQUENCIAL_PEDIDO").SetAsInteger(99);
  q.Post();
  q.ApplyUpdates();
  q.CommitUpdates();
  EXPECT_EQ(q.RecordCount(), 4);
  EXPECT_EQ(Clientes(), (std::vector<std::string>{"Cliente 1", "Cliente 2", "Cliente 3"}));
}

TEST_F(CachedUpdatesTest, LiveUpdateObjectWritesEachPost) {
  q.SetCachedUpdates(false);
  q.Edit();
  q.FieldByName("CLIENTE").SetAsString("Direto");
  q.Post();
  EXPECT_EQ(Clientes()[0], "Direto");
  q.Edit();
  q.FieldByName("CLIENTE").Clear();
  EXPECT_THROW(q.Post(), EDatabaseError);
  EXPECT_EQ(q.State(), DataSetState::Edit);
}

TEST_F(QueryTest, UpdateObjectNamesAMissingFieldRaises) {
  UpdateSQL update(conn.get());
  update.ModifySQL.Add("UPDATE KAPRO_VEN.PEDIDO SET CLIENTE = :NAO_EXISTE");
  Query q(conn.get());
  q.SQL.Add("SELECT * FROM KAPRO_VEN.PEDIDO");
  q.SetCachedUpdates(true);
  q.SetUpdateObject(&update);
  q.Open();
  q.Edit();
  q.FieldByName("CLIENTE").SetAsString("x");
  q.Post();
  EXPECT_THROW(q.ApplyUpdates(), EDatabaseError);
}

TEST_F(QueryTest, ClientDataSetAppliesByKeyAndReconciles) {
  Query source(conn.get());
  source.SQL.Add("SELECT * FROM KAPRO_VEN.PEDIDO ORDER BY SEQUENCIAL_PEDIDO");
  ClientDataSet cds(conn.get());
  cds.LoadFrom(source);
  cds.UpdateTableName = "KAPRO_VEN.PEDIDO";
  cds.Mode = UpdateMode::WhereKeyOnly;
  cds.FieldByName("SEQUENCIAL_PEDIDO").ProviderFlags = pfInUpdate | pfInWhere | pfInKey;
  cds.Edit();
  cds.FieldByName("CLIENTE").SetAsString("Alterado");
  cds.Post();
  cds.Next();
  cds.Edit();
  cds.FieldByName("CLIENTE").Clear();  // refused by the database
  cds.Post();
  std::vector<UpdateKind> reconciled;
  cds.OnReconcileError = [&](ClientDataSet&, const EDatabaseError&, UpdateKind kind) {
    reconciled.push_back(kind);
    return ReconcileAction::Cancel;
  };
  EXPECT_EQ(cds.ApplyUpdates(-1), 1);
  EXPECT_EQ(reconciled, std::vector<UpdateKind>{UpdateKind::Modify});
  EXPECT_FALSE(cds.UpdatesPending());
  EXPECT_EQ(cds.FieldByName("CLIENTE").AsString(), "Cliente 2");  // cancelled back
  EXPECT_EQ(Clientes()[0], "Alterado");

  cds.Edit();
  cds.FieldByName("CLIENTE").Clear();
  cds.Post();
  cds.OnReconcileError = nullptr;
  EXPECT_EQ(cds.ApplyUpdates(0), 1);  // over the limit: rolled back, the log kept
  EXPECT_TRUE(cds.UpdatesPending());
}

TEST_F(QueryTest, StoredProcAndBlocksReturnOutParameters) {
  db::RoutineSpec spec;
  spec.Modes = {db::ParamMode::In, db::ParamMode::Out};
  spec.Body = [](db::RoutineCall& call) {
    call.Args[1] = Variant(call.Arg(0).AsInteger() * 2);
    return Variant();
  };
  conn->RegisterRoutine("KAPRO.PKG_TESTE.DOBRA", spec);
  StoredProc proc(conn.get());
  proc.StoredProcName = "KAPRO.PKG_TESTE.DOBRA";
  proc.GetParams().Add("VALOR").SetAsInteger(21);
  proc.GetParams().Add("RESULTADO", ParamDirection::Output);
  proc.ExecProc();
  EXPECT_EQ(proc.ParamByName("RESULTADO").AsInteger(), 42);

  Query block(conn.get());
  block.SQL.Add("BEGIN KAPRO.PKG_TESTE.DOBRA(:A, :B); END;");
  block.ParamByName("A").SetAsInteger(5);
  block.ExecSQL();
  EXPECT_EQ(block.ParamByName("B").AsInteger(), 10);
}

TEST_F(QueryTest, RefreshReadsAgainAndKeepsTheCurrentRowByKey) {
  Query q(conn.get());
  q.SQL.Add("SELECT * FROM KAPRO_VEN.PEDIDO ORDER BY SEQUENCIAL_PEDIDO");
  q.Open();
  Field& cliente = q.FieldByName("CLIENTE");
  q.FieldByName("SEQUENCIAL_PEDIDO").ProviderFlags |= pfInKey;
  q.Locate("SEQUENCIAL_PEDIDO", {2});
  conn->ExecSQL("INSERT INTO KAPRO_VEN.PEDIDO (SEQUENCIAL_PEDIDO, CLIENTE) VALUES (0, 'Primeiro')");
  conn->ExecSQL("UPDATE KAPRO_VEN.PEDIDO SET CLIENTE = 'Mudou' WHERE SEQUENCIAL_PEDIDO = 2");
  std::vector<std::string> events;
  q.AfterScroll = [&](DataSet&) { events.push_back("AfterScroll"); };
  q.AfterOpen = [&](DataSet&) { events.push_back("AfterOpen"); };
  q.Refresh();
  EXPECT_TRUE(events.empty());  // neither reopened nor scrolled
  EXPECT_EQ(q.RecordCount(), 4);
  EXPECT_EQ(q.RecNo(), 3);                 // the same row, one place further down
  EXPECT_EQ(cliente.AsString(), "Mudou");  // the field objects are kept

  // Without key fields, or once the row is gone, the position is kept.
  q.FieldByName("SEQUENCIAL_PEDIDO").ProviderFlags &= ~pfInKey;
  conn->ExecSQL("DELETE FROM KAPRO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 0");
  q.Refresh();
  EXPECT_EQ(q.RecNo(), 3);
  EXPECT_EQ(q.FieldByName("SEQUENCIAL_PEDIDO").AsInteger(), 3);
  conn->ExecSQL("DELETE FROM KAPRO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 3");
  q.Refresh();
  EXPECT_EQ(q.RecNo(), 2);  // past the end: the last row
  EXPECT_FALSE(q.Eof());

  // Cached changes would be lost: refused.
  q.SetCachedUpdates(true);
  q.Edit();
  cliente.SetAsString("Pendente");
  EXPECT_THROW(q.Refresh(), EDatabaseError);
  EXPECT_EQ(cliente.AsString(), "Pendente");
  q.CancelUpdates();
  q.Close();
  q.UniDirectional = true;
  q.Open();
  EXPECT_THROW(q.Refresh(), EDatabaseError);
}

TEST_F(QueryTest, UpdateErrorSeesTheDatabaseError) {
  Query q(conn.get());
  UpdateSQL update;
  update.ModifySQL.Add("UPDATE KAPRO_VEN.PEDIDO SET CLIENTE = :CLIENTE");
  update.ModifySQL.Add(" WHERE SEQUENCIAL_PEDIDO = :OLD_SEQUENCIAL_PEDIDO");
  q.SQL.Add("SELECT * FROM KAPRO_VEN.PEDIDO ORDER BY SEQUENCIAL_PEDIDO");
  q.SetCachedUpdates(true);
  q.SetUpdateObject(&update);
  q.Open();
  q.Edit();
  q.FieldByName("CLIENTE").Clear();  // NOT NULL
  q.Post();
  int calls = 0;
  q.OnUpdateError = [&](DataSet& ds, const EDatabaseError& error, UpdateKind,
                        UpdateAction& action) {
    ++calls;
    EXPECT_NE(std::string(error.what()).find("Campo obrigatório não informado"), std::string::npos)
        << error.what();
    ds.FieldByName("CLIENTE");  // the record stays readable
    action = calls == 1 ? UpdateAction::Retry : UpdateAction::Fail;
  };
  EXPECT_THROW(q.ApplyUpdates(), EDatabaseError);
  EXPECT_EQ(calls, 2);
  EXPECT_TRUE(q.UpdatesPending());
  q.SetUpdateObject(nullptr);
}

}  // namespace
}  // namespace kapro::data
