#pragma once
// The PostgreSQL back end of Connection and Statement (libpq). The system's SQL is mapped by
// MapToPostgres; the Oracle functions and the day arithmetic of dates live in the schema
// kapro_sys (pg_functions.cpp), which sessions search before pg_catalog.
#include <libpq-fe.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/db/block.h"
#include "platform/db/connection.h"
#include "platform/db/pg_values.h"
#include "platform/db/statement_words.h"

namespace kapro::db {

// The statements prepared on a server session: by the mapped text and its parameters' types,
// the name (empty: run once, unnamed), and how many were named.
struct PgStatements {
  std::unordered_map<std::string, std::string> Names;
  uint64_t Count = 0;
  // Requests sent and waited for on the session (a pipeline is one).
  uint64_t RoundTrips = 0;
  uint64_t Run = 0;  // statements sent
};

class PgConnection;

// The error of a failed call, with the statement it names.
EDatabaseError ResultError(const PGresult* res, PGconn* conn, const std::string& sql,
                           bool sequences);

// What NativeHandle gives on this back end: a tagged pointer to the server connection, so
// Connection::Attach tells it from a SQLite handle.
struct PgHandle {
  static constexpr uint64_t kMagic = 0x4B4150524F50474EULL;  // not a user-space address
  uint64_t Magic = kMagic;
  PGconn* Conn = nullptr;
  // The global temporary tables of the connection's session, which an attached connection
  // maps to the session's own tables as the opener does.
  const std::vector<std::string>* Temporaries = nullptr;
  // The session's prepared statements: every connection attached to it runs and names its
  // statements there, a library loaded with its own copy of this code too, so none is left on
  // the server when an attached connection goes.
  PgStatements* Statements = nullptr;
  // The connection that opened the session: an attached connection maps, calls and reads the
  // opener's routines, session values and clock, as there is one server session behind both.
  PgConnection* Owner = nullptr;
};

// What a statement text turned into; shared by the statements of the same text.
struct PgPrepared {
  enum class Kind { NoOp, Plain, Block, SetRole };
  Kind kind = Kind::Plain;
  std::string sql;                   // as written (a role password masked)
  std::string text;                  // as sent to the server
  std::vector<std::string> params;   // distinct names in order ($1..$n)
  std::vector<bool> dateWhenNull;    // per parameter: a Null is sent as a date (TRUNC(:p))
  std::vector<std::string> session;  // SYSDATE / USER / UID bound after them
  std::set<std::string> quoted;      // quoted names: result columns keep their case
  std::vector<std::string> written;  // the select list's unnamed expressions as written
  std::vector<std::string> schemas;  // schemas a DDL statement names
  bool ddl = false;
  bool readOnly = false;
  bool write = false;      // INSERT, UPDATE or DELETE without RETURNING: may be batched
  bool sequences = false;  // names NEXTVAL or CURRVAL
  bool cast = false;       // DECODE's and NVL's results take the type of their first
  Block block;
  SetRoleStatement role;
};

class PgStatement final : public Statement {
 public:
  PgStatement(PgConnection& conn, std::shared_ptr<const PgPrepared> prepared);
  ~PgStatement() override;

  const std::string& Sql() const override { return p_->sql; }
  int ParamCount() const override { return static_cast<int>(p_->params.size()); }
  const std::string& ParamName(int index) const override;
  int FindParam(std::string_view name) const override;
  void SetParam(int index, const Variant& value) override;
  using Statement::Param;
  using Statement::SetParam;
  const Variant& Param(int index) const override;
  void ClearParams() override;

  void Execute() override;
  // ExecuteBatched of batch.h.
  void ExecuteBatched();
  bool Next() override;
  int64_t RowsAffected() const override { return rowsAffected_; }
  void Close() override;

  int ColumnCount() const override { return static_cast<int>(columns_.size()); }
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

  // What RunTogether sends and gives back: the statement's text and values, and its result
  // (the statement's from then on) taken as Execute takes it.
  const PgPrepared& Prepared() const { return *p_; }
  const std::vector<Variant>& Values() const { return values_; }
  void Take(PGresult* result);

 private:
  void Run();
  void Describe();
  void CheckColumn(int index) const;
  const char* Raw(int index) const;

  PgConnection& conn_;
  std::shared_ptr<const PgPrepared> p_;
  std::vector<Variant> values_;
  PGresult* result_ = nullptr;
  std::vector<Column> columns_;
  int row_ = -1;
  int64_t rowsAffected_ = 0;
};

class PgConnection final : public Connection {
 public:
  explicit PgConnection(const ConnectParams& params);
  // Attached to a server connection that another Connection opened and owns.
  explicit PgConnection(const PgHandle& owner);
  ~PgConnection() override;

  // The opener's handle, also on an attached connection.
  void* NativeHandle() const override { return const_cast<PgHandle*>(&owner_->handle_); }
  std::unique_ptr<Statement> Prepare(std::string_view sql) override;
  std::unique_ptr<Statement> PrepareReadOnly(std::string_view sql) override;
  void StartTransaction() override;
  void StartTransactionWithoutWriteLock() override;
  void TakeWriteLock() override;
  void Commit() override;
  void Rollback() override;
  bool InTransaction() const override;
  bool HasTwoPhaseCommit() const override { return true; }
  void PrepareTransaction(const std::string& gid) override;
  void FinishPrepared(const std::string& gid, bool commit) override;
  std::vector<std::string> PreparedTransactions(const std::string& prefix,
                                                int olderThanSeconds) override;
  SessionContext& Session() override { return owner_->session_; }
  uint64_t RoundTrips() const override { return handle_.Statements->RoundTrips; }
  uint64_t StatementsRun() const override { return handle_.Statements->Run; }
  void SetClock(std::function<TDateTime()> clock) override;
  TDateTime SysDate() const override { return owner_->clock_ ? owner_->clock_() : Now(); }

  void RegisterRoutine(std::string_view fullName, RoutineSpec spec) override;
  void RegisterTableFunction(std::string_view fullName, TableFunctionSpec spec) override;
  bool HasRoutine(std::string_view fullName) const override;
  Variant CallRoutine(std::string_view fullName, std::vector<Variant>& args) override;

  // Runs a mapped statement with its values; the result is the caller's. Inside a transaction
  // the statement runs under a savepoint, so its failure undoes only its own writes. The
  // statement is prepared on the server once per text and parameter types, and the savepoint,
  // the statement and its release travel in one round trip.
  PGresult* Run(const PgPrepared& p, const std::vector<Variant>& values);
  // Lote::Envia of batch.h: inside a transaction the plain statements go in one pipeline, each
  // under its savepoint; a failure is raised by running the statement that failed again alone,
  // as Execute runs it (what the server retries is retried there), then the ones after it.
  void RunTogether(const std::vector<PgStatement*>& statements);
  // Queues a write to go ahead of the next statement sent (Run), at most kBatchLimit at a time.
  void Batch(const std::shared_ptr<const PgPrepared>& p, const std::vector<Variant>& values);
  // SendBatch and SendBatchAhead of batch.h.
  void SendBatch();
  void SendBatchAhead();
  // PlanOncePerStatement of plans.h.
  void PlanOncePerStatement();
  // A table's rows made ready for ExecCopiedRows of batch.h: the COPY, its data, and the INSERT
  // it stands for (named so in a failure).
  struct Copy {
    std::string command, data, insert;
  };
  // The rows' copy; none (and nothing sent) outside a transaction, into a table of the
  // session's own, or where a value's type is not one its column reads from the same text.
  std::optional<Copy> MakeCopy(const std::string& table, const std::vector<std::string>& columns,
                               const std::vector<std::vector<Variant>>& rows,
                               const std::string& insert);
  // Sends the copies in order after the writes waiting, in one round trip, each under a
  // savepoint of its own: a failure undoes the failing copy's rows, runs none after it, and is
  // raised here.
  void SendCopies(const std::vector<Copy>& copies);
  // The statement mapped again with DECODE's and NVL's results typed as their first, after the
  // server refused it for mixing texts and numbers; kept in the cache in its place.
  std::shared_ptr<const PgPrepared> Recast(const PgPrepared& p);
  // Runs `work` under a savepoint (or a transaction of its own outside one): on failure its
  // writes are undone, unless it committed.
  void Atomically(const std::function<void()>& work);
  std::vector<ParamMode> ModesOf(const std::string& routine) const;
  // A user (`login`: NOINHERIT) or the application role as a role of the server that logs on
  // with the password; the server is sent its hash, never the password. The tables are the
  // application role's alone and a user is no member of it: a user's own logon reads and
  // writes nothing of the system by any statement.
  void SaveServerRole(std::string_view role, std::string_view password, bool login);
  // The server's role that stands for `role`: for the application role KAPRO_USER the one the
  // database's setting kapro.app_role names, if any (the roles are the cluster's, so databases
  // of one cluster keep role passwords of their own by naming roles of their own).
  std::string ServerRoleName(std::string_view role);
  // SET ROLE r IDENTIFIED BY p: the role is taken on the server (a role the server lacks, or
  // one without rights on the system's schemas, is the session's alone) by logging on as the
  // role with p (LogOnAsRole); a wrong password leaves the session as it was. Where the user is
  // still the role's member (a site set up before), the role is set and its password proved
  // under it. The user's id is then read from KAPRO.DB_USER.
  void EnableServerRole(const SetRoleStatement& statement, const std::vector<Variant>& values);

 private:
  void Setup(const ConnectParams& params);
  // The session goes on as the role (`serverRole` on the server), logged on with the
  // statement's password to the same database; the user (the session's USER) stays the one who
  // logged on. Only a session's opener, outside a transaction, can: its prepared statements do not
  // follow, its scratch tables are made again. A password the server refuses raises -1979.
  void LogOnAsRole(const std::string& serverRole, const SetRoleStatement& statement,
                   const std::vector<Variant>& values);
  void ReadUserId();
  void InstallFunctions();
  void SyncSession();
  // A rollback gives the server's settings back the values they had before: the session is
  // written again at the next statement.
  void SessionSettingsUndone() { owner_->synced_.reset(); }
  void Refuse(const char* what) const;
  void Exec(const char* sql);
  // PQexec and PQexecParams on the session's connection, counted in RoundTrips; the
  // transaction's opening goes first when it waits (SendOpening).
  PGresult* Ask(const char* sql);
  PGresult* AskParams(const char* sql, int count, const Oid* types, const char* const* values,
                      const int* lengths, const int* formats, int resultFormat);
  // The transaction opens with the next request: BEGIN (and the write lock) wait in opening_
  // and travel ahead of the first statement, in its round trip.
  void Begin();
  // The waiting opening sent on its own, ahead of a request that cannot carry it.
  void SendOpening();
  // A role's change, made again while another database changes the role at once.
  PGresult* Send(const std::string& text, bool savepoint);
  struct Parameters;
  Parameters Bind(const PgPrepared& p, const std::vector<Variant>& values);
  PGresult* RunBound(const PgPrepared& p, Parameters& params);
  enum class Guard { None, Savepoint, ReadOnly, ReadOnlyTransaction };
  // Sends the transaction's waiting opening, the batch, then the statements, each with its
  // guard, and, with `commit`, COMMIT, in one round trip. `results` gets each statement's result,
  // nullptr from a failed one on; the failure is returned (nullptr: none) and `failed` is its
  // statement's index, or statements.size() when the transaction did not open or nothing was
  // sent.
  struct Sent {
    const PgPrepared* Statement;
    Guard Guarded;
    const Parameters* Values;
  };
  PGresult* Pipeline(const std::vector<Sent>& statements, bool commit,
                     std::vector<PGresult*>& results, size_t& failed);
  // Pipeline in its two halves: the commands sent (the writes sent ahead read first), then
  // their results read.
  struct InFlight;
  InFlight SendPipeline(const std::vector<Sent>& statements, bool commit);
  PGresult* ReceivePipeline(InFlight& flight, const std::vector<Sent>& statements, bool commit,
                            std::vector<PGresult*>& results, size_t& failed);
  // The writes sent ahead, read before any other request; their failure raised as SendBatch
  // raises it.
  void CollectAhead();
  // The same for one statement (none: the batch alone): its result or the failure.
  PGresult* Pipeline(const PgPrepared* p, Guard guard, const Parameters* params,
                     bool commit = false);
  Guard GuardOf(const PgPrepared& p) const;
  // The batch's writes from the one that failed in a pipeline on, run one at a time, so the
  // failure raised is that write's (and one the server retries is retried).
  struct Batched;
  void RunAgain(std::vector<Batched>& writes);
  // A rollback undoes the batch's writes: they are not sent, and those sent ahead are read
  // silently.
  void DropBatch();
  void EnsureSchemas(const std::vector<std::string>& schemas);
  std::shared_ptr<const PgPrepared> Build(std::string_view sql, bool cast = false);

  PGconn* pg_ = nullptr;
  // The user's own logon once the session went on as the application role (LogOnAsRole).
  PGconn* login_ = nullptr;
  // The connection text the session opened with, and its wait for another session's lock.
  std::string database_;
  int esperaMs_ = 5000;
  PgHandle handle_;
  bool attached_ = false;
  PgConnection* owner_ = this;  // the opener (PgHandle::Owner); this one when opened here
  SessionContext session_;
  // The session's values and the clock's text last written to the server's settings.
  std::optional<std::pair<SessionContext, std::string>> synced_;
  std::function<TDateTime()> clock_;
  pg::RoutineRegistry routines_;
  std::unordered_map<std::string, std::shared_ptr<const PgPrepared>> cache_;
  // The server's types of a table's columns, by "TABLE (A, B)" (CopyRows).
  std::unordered_map<std::string, std::vector<Oid>> columnTypes_;
  // Writes waiting to go with the next statement (on the session's opener).
  std::vector<Batched> batch_;
  // Writes sent ahead whose results are not read yet (on the session's opener).
  std::unique_ptr<InFlight> ahead_;
  // The statements that open the transaction, not sent yet (on the session's opener).
  std::vector<std::string> opening_;
  PgStatements statements_;        // the session's when opened here (PgHandle::Statements)
  std::set<std::string> schemas_;  // schemas known to exist
  // Global temporary tables this session created ("KAPRO.CLAUSULA_IN"): its own temporary
  // tables on the server.
  std::vector<std::string> temporaries_;
  // The statements that made them, made again when the session goes on as the role.
  std::vector<std::string> temporaryTables_;
};

}  // namespace kapro::db
