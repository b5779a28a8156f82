#pragma once
// The SQLite back end of Connection and Statement.
#include <sqlite3.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/db/block.h"
#include "platform/db/connection.h"
#include "platform/db/dialect.h"
#include "platform/db/expression_types.h"
#include "platform/db/sqlite_checkpoint.h"
#include "platform/db/stored_numbers.h"

namespace kapro::db {

class SqliteConnection;

// What a statement text turned into; kept in the connection's cache between uses.
struct Prepared {
  enum class Kind { NoOp, Plain, Block, SetRole, CreateSequence };
  Kind kind = Kind::Plain;
  std::string sql;  // as written (a role password masked)
  std::string key;  // the text as prepared: the cache key
  sqlite3_stmt* stmt = nullptr;
  std::vector<std::string> params;
  std::vector<Column> columns;
  std::vector<bool> typeKnown;  // column type fixed by its declaration or its expression
  std::vector<std::optional<FieldType>> items;  // types of the select list's items
  std::vector<std::string> written;             // the select list's unnamed expressions as written
  bool ddl = false;                             // changes the schema
  bool writes = false;                          // calls a routine that writes (RoutineSpec::Writes)
  // Per parameter: the scale its value is rounded to where it is bound (a NUMBER(p, s) column
  // it is written to alone), else none; empty when no parameter has one.
  std::vector<std::optional<int>> paramScales;
  Block block;  // Kind::Block
  // SET ROLE: role and password; CREATE SEQUENCE: the statement's words.
  std::vector<std::string> words;
  ~Prepared();
  void Describe();  // columns from the prepared statement
};

class SqliteStatement final : public Statement {
 public:
  SqliteStatement(SqliteConnection& conn, std::unique_ptr<Prepared> prepared);
  ~SqliteStatement() override;

  const std::string& Sql() const override { return p_->sql; }
  int ParamCount() const override { return static_cast<int>(p_->params.size()); }
  const std::string& ParamName(int index) const override;
  int FindParam(std::string_view name) const override { return FindName(p_->params, name); }
  void SetParam(int index, const Variant& value) override;
  using Statement::Param;
  using Statement::SetParam;
  const Variant& Param(int index) const override;
  void ClearParams() override;

  void Execute() override;
  bool Next() override;
  int64_t RowsAffected() const override { return rowsAffected_; }
  void Close() override;

  int ColumnCount() const override { return static_cast<int>(p_->columns.size()); }
  const Column& ColumnAt(int index) const override;
  int FindColumn(std::string_view name) const override;

  bool IsNull(int index) const override;
  int64_t AsInteger(int index) const override;
  double AsFloat(int index) const override;
  std::string AsString(int index) const override;
  TDateTime AsDateTime(int index) const override;
  std::string AsBlob(int index) const override;
  Variant Value(int index) const override;
  void ReadValues(std::pmr::vector<Variant>& out) const override;

 private:
  void Run();
  // Outside a transaction a statement that writes through a routine runs in one of its own,
  // begun with the write lock and ended with the statement (its cursor's end).
  void EndOwnTransaction(bool ok);
  void CheckColumn(int index) const {
    if (!row_ || static_cast<size_t>(index) >= p_->columns.size()) FailColumn(index);
  }
  [[noreturn]] void FailColumn(int index) const;
  void SettleTypes();
  void ExecuteSetRole();
  void ExecuteCreateSequence();

  SqliteConnection& conn_;
  std::unique_ptr<Prepared> p_;
  std::vector<Variant> values_;
  int64_t rowsAffected_ = 0;
  bool active_ = false;  // a cursor is open
  bool row_ = false;     // a current row exists
  bool settled_ = false;
  bool ownTransaction_ = false;
};

class SqliteConnection final : public Connection {
 public:
  explicit SqliteConnection(const ConnectParams& params);
  // Attached to a handle that another connection opened and owns.
  explicit SqliteConnection(sqlite3* handle);
  // The file attached to the owner's handle under `schema` (AttachDatabase): the system's SQL
  // here names that file's tables, sequences and the routines registered here, in the owner's
  // transactions.
  SqliteConnection(SqliteConnection& owner, const std::string& schema);
  ~SqliteConnection() override;

  void* NativeHandle() const override { return db_; }
  std::unique_ptr<Statement> Prepare(std::string_view sql) override;
  std::unique_ptr<Statement> PrepareReadOnly(std::string_view sql) override;
  void StartTransaction() override;
  void Commit() override;
  void Rollback() override;
  bool InTransaction() const override { return !sqlite3_get_autocommit(db_); }
  std::unique_ptr<Connection> AttachDatabase(const ConnectParams& params,
                                             const std::string& schema) override;
  void SetRollbackJournal(bool on) override;
  std::function<std::unique_ptr<Connection>()> ReaderOpener() override;
  SessionContext& Session() override;
  uint64_t RoundTrips() const override { return statementsRun_; }
  void CountStatement() { ++statementsRun_; }
  void SetClock(std::function<TDateTime()> clock) override;
  TDateTime SysDate() const override;

  void RegisterRoutine(std::string_view fullName, RoutineSpec spec) override;
  void RegisterTableFunction(std::string_view fullName, TableFunctionSpec spec) override;
  bool HasRoutine(std::string_view fullName) const override;
  Variant CallRoutine(std::string_view fullName, std::vector<Variant>& args) override;

  // Back-end internals used by statements, blocks and SQL functions.
  sqlite3* Handle() const { return db_; }
  RoutineKind Resolve(const std::string& name, std::string& canonical) const;
  void Recycle(std::unique_ptr<Prepared> prepared);
  // After a schema change: the statements and the tables' columns are read again.
  void ForgetStatements() {
    cache_.clear();
    tableColumns_.clear();
  }
  // Raises the error of the last SQLite call.
  [[noreturn]] void Fail(const std::string& sql);
  void Check(int rc, const std::string& sql);
  // Sequences: NEXTVAL and CURRVAL of a name as the SQL wrote it.
  int64_t NextVal(std::string_view name);
  int64_t CurrVal(const std::string& name) const;
  // Writes back the numbers given in the open transaction that a rollback took back from the
  // table; forgets them once the transaction has ended.
  void KeepSequences();
  void ForgetSequences();
  const std::string& SequenceTable() const { return sequenceTable_; }
  std::vector<ParamMode> ModesOf(const std::string& routine) const;
  // The name under which a function of this connection is registered on the handle: the
  // connection of an attached file prefixes its schema ("MASTER__NEXTVAL").
  std::string FunctionName(const std::string& sqliteName) const;
  // Runs `work` under a savepoint: on failure its writes are undone, unless it committed.
  // Outside a transaction it runs in one of its own, begun with the write lock (waiting for it
  // up to the busy timeout), committed when the work succeeds.
  // `operation` names the work in the error when the lock is not had in time.
  void Atomically(const std::string& operation, const std::function<void()>& work);
  // BEGIN IMMEDIATE: a transaction that holds the write lock from its start.
  void BeginWriting(const std::string& operation);
  // True when the routine writes when a query calls it (RoutineSpec::Writes).
  bool RoutineWrites(const std::string& canonical) const;

 private:
  void Setup(const ConnectParams& params);
  void UseSequenceTable(const std::string& table);
  void ReadCatalogue();
  // The open transaction's numbers are no longer counted here.
  void EndCounting();
  void EndTransaction(const char* sql);
  std::unique_ptr<Prepared> Build(std::string_view sql);
  // What the statements learn of a table or view: its columns' types by name and its columns
  // in order with their scales.
  struct TableInfo {
    TableColumns types;
    StoredColumns columns;
  };
  const TableInfo* TableOf(const std::string& name);
  const RoutineSpec* FindRoutine(std::string_view name, std::string* canonical) const;
  std::string SequenceName(const std::string& name) const;
  void RegisterBridge();
  // An attached file's statement: its tables named with the schema, its functions with their
  // own names.
  std::string Qualify(const std::string& mapped);
  void Refuse(const char* what) const;

  // What an attached connection learnt about a routine of the opener.
  struct Remote {
    RoutineKind kind = RoutineKind::None;
    bool writes = false;
    bool readsOnly = false;
    std::string canonical;
    std::vector<ParamMode> modes;
  };
  const Remote& RemoteRoutine(const std::string& name) const;

  struct ScalarGlue {
    SqliteConnection* conn;
    std::string name;
    const RoutineSpec* spec;  // the node of routines_
  };
  // Calls a routine of this connection with its arguments checked.
  Variant Invoke(const RoutineSpec& spec, std::string_view fullName, std::vector<Variant>& args);

  sqlite3* db_ = nullptr;
  // The checkpoints of a database file's log after its commits (none in memory).
  std::unique_ptr<WalCheckpointer> checkpointer_;
  SessionContext session_;
  std::function<TDateTime()> clock_;
  std::map<std::string, RoutineSpec> routines_;
  std::map<std::string, TableFunctionSpec> tables_;
  std::vector<std::unique_ptr<ScalarGlue>> glue_;
  std::unordered_map<std::string, std::vector<std::unique_ptr<Prepared>>> cache_;
  std::map<std::string, int64_t> currval_;
  // The name NEXTVAL was last given and its sequence: a statement draws row after row from one.
  std::string lastName_, lastSequence_;
  // Its entries in given_, counted_ and currval_ once its numbers are counted (until EndCounting).
  struct Counted {
    int64_t* given = nullptr;
    const int64_t* step = nullptr;
    int64_t* current = nullptr;
  } lastCounted_;
  // The statements that draw a sequence's next number and read it, prepared on the first draw.
  sqlite3_stmt* nextVal_ = nullptr;
  sqlite3_stmt* lastVal_ = nullptr;
  // The last number of each sequence drawn in the open transaction.
  std::map<std::string, int64_t> given_;
  // The open transaction is this connection's StartTransaction; the sequences drawn through
  // the table in it, with their steps, whose next numbers are counted here.
  bool ownTransaction_ = false;
  std::map<std::string, int64_t> counted_;
  // Tables and views of the database by name, their columns read on first use, and the
  // schema version they were read at.
  std::unordered_map<std::string, std::optional<TableInfo>> tableColumns_;
  int64_t schemaVersion_ = -1;
  bool attached_ = false;
  // The connection of an attached file: the handle's own connection, the file's schema, the
  // file's tables and views (upper case) and the functions registered for it.
  SqliteConnection* owner_ = nullptr;
  std::string schema_;
  std::set<std::string> fileTables_;
  // The SQLite names of the routines registered here.
  std::set<std::string> ownFunctions_;
  // The type of each registered function's value by its name in SQLite.
  std::map<std::string, FieldType> routineReturns_;
  // The connections of the files attached to this one.
  std::vector<SqliteConnection*> files_;
  // The sequences' table and the statements that draw and read a number.
  std::string sequenceTable_, draw_, read_;
  mutable std::map<std::string, Remote> remote_;
  uint64_t statementsRun_ = 0;
};

}  // namespace kapro::db
