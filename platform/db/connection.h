#pragma once
// The database connection interface. Code above this layer talks to the database only
// through Connection and Statement; the back end (SQLite today) stays hidden behind them.
//
// SQL is written as the system writes it: schema-qualified names (KAPRO_FIN.TITULO_RECEBER),
// stored routines by full name (KAPRO.PKG_KAPRO.SET_EMPRESA), sequences (KAPRO.SEQ_X.NEXTVAL),
// the Oracle functions the system uses, anonymous blocks "BEGIN pkg.proc(:a, :b); END;".
// Parameters are ":name" (one value per distinct name, case-insensitive; "::" is no
// parameter) or "?"; an empty text and an Empty variant bind as NULL.
// Every failure is a kapro::EDatabaseError carrying the code, the database's message and
// the statement as written.
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <memory_resource>
#include <string>
#include <string_view>
#include <vector>

#include "core/datetime.h"
#include "core/exceptions.h"
#include "core/variant.h"

namespace kapro::db {

// The type of a result column: from the declared type of a table column (DATE -> Date,
// NUMBER(p) / INTEGER -> Integer, NUMBER(p,s) / FLOAT -> Float, VARCHAR2 / CHAR / CLOB ->
// String, BLOB -> Blob), or for an expression from the value the first row holds.
enum class FieldType { Unknown, Integer, Float, String, Date, Blob };

struct Column {
  std::string Name;  // unquoted names upper-cased, quoted aliases as written
  FieldType Type = FieldType::Unknown;
  int Size = 0;       // declared length of a text column, 0 when unknown
  int Precision = 0;  // NUMBER(p,s)
  int Scale = 0;
};

// True when the text is a name that SQL text may hold as it is: words of letters, digits, "_",
// "$" and "#" (none starting with a digit) joined by dots ("KAPRO_FIN.SQ_REMESSA"). A name
// taken from configuration or data is checked with it before it becomes SQL text.
bool IsSqlName(std::string_view text);

// Parameter names of an SQL text in order of first appearance, as written (without ':');
// a "?" is named by its position ("1", "2", ...). Comments and literals are skipped.
std::vector<std::string> ParamNames(std::string_view sql);

// A prepared statement and, for a query, its cursor. Statements come from a Connection's
// statement cache and must not outlive it.
class Statement {
 public:
  virtual ~Statement() = default;
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  // The statement as written by the caller.
  virtual const std::string& Sql() const = 0;

  // Parameters: indexes are 0-based positions of the distinct names.
  virtual int ParamCount() const = 0;
  virtual const std::string& ParamName(int index) const = 0;
  // -1 when the statement has no parameter of that name (case-insensitive).
  virtual int FindParam(std::string_view name) const = 0;
  virtual void SetParam(int index, const Variant& value) = 0;
  // Raises EDatabaseError naming the parameter when the statement has none of that name.
  void SetParam(std::string_view name, const Variant& value);
  void SetParam(const char* name, const Variant& value) { SetParam(std::string_view(name), value); }
  // The value of a parameter; after a block ran, OUT parameters hold what the routine wrote.
  virtual const Variant& Param(int index) const = 0;
  const Variant& Param(std::string_view name) const;
  virtual void ClearParams() = 0;

  // Runs the statement with the current parameter values. A query is left positioned before
  // its first row: call Next() to move. Executing again restarts it.
  virtual void Execute() = 0;
  // Moves to the next row; false when there is none (the cursor is then finished).
  virtual bool Next() = 0;
  // Rows changed by the last Execute of an INSERT, UPDATE or DELETE.
  virtual int64_t RowsAffected() const = 0;
  // Ends the cursor early, releasing the database's read lock.
  virtual void Close() = 0;

  // Result columns (valid after Execute; expression types settle at the first row).
  virtual int ColumnCount() const = 0;
  virtual const Column& ColumnAt(int index) const = 0;
  // -1 when there is no column of that name (case-insensitive).
  virtual int FindColumn(std::string_view name) const = 0;

  // Typed access to the current row. Null reads as 0, "" or TDateTime(0).
  virtual bool IsNull(int index) const = 0;
  virtual int64_t AsInteger(int index) const = 0;
  virtual double AsFloat(int index) const = 0;
  virtual std::string AsString(int index) const = 0;
  virtual TDateTime AsDateTime(int index) const = 0;
  virtual std::string AsBlob(int index) const = 0;
  // The value with the column's type: Null, Integer, Double, Date, String (blobs as bytes).
  virtual Variant Value(int index) const = 0;
  // The values of the whole current row, as Value gives them, appended to `out`.
  virtual void ReadValues(std::pmr::vector<Variant>& out) const = 0;

 protected:
  Statement() = default;
};

class Connection;

// The session context that the database's routines (PKG_KAPRO) read and write.
struct SessionContext {
  std::string User;       // the database user (upper case)
  int64_t UserId = 0;     // UID
  double Company = 0;     // PKG_KAPRO.GET_EMPRESA / SET_EMPRESA
  int Language = 1;       // 1 Portuguese, 2 Spanish, 3 English
  bool NoInsert = false;  // PKG_KAPRO.get_NO_INSERT
  bool NoUpdate = false;
  bool NoDelete = false;
  // The date format of texts without a picture: TO_CHAR(date), a date in ||, TO_DATE(text).
  std::string DateFormat = "DD/MM/YYYY";
  std::vector<std::string> Roles;  // roles enabled with SET ROLE

  bool operator==(const SessionContext&) const = default;
};

// A stored routine of the database, written in C++. Args holds the call's arguments in
// order; a procedure writes its OUT arguments into Args, a function returns its value
// (a procedure returns Empty). A routine may run statements on Conn and commit it.
struct RoutineCall {
  Connection& Conn;
  std::vector<Variant>& Args;
  const Variant& Arg(size_t index) const;  // Null when the caller passed fewer arguments
};
using RoutineBody = std::function<Variant(RoutineCall&)>;

enum class ParamMode { In, Out, InOut };

struct RoutineSpec {
  RoutineBody Body;
  int MinArgs = 0;
  int MaxArgs = -1;  // -1: any number
  // Modes by position; missing positions are IN. An OUT argument of a block call must be
  // a bare parameter (":x"), which receives the value the routine left in Args.
  std::vector<ParamMode> Modes;
  // The type of a function's value where a server declares it (Unknown: a text).
  FieldType Returns = FieldType::Unknown;
  // Reads only: writes nothing, draws no number, changes no session value and reads no clock,
  // so within one statement its value follows from its arguments. A server then declares it
  // STABLE and may call it less often (a query naming it in a WITH is not computed whole).
  bool ReadsOnly = false;
  // Writes rows or draws numbers when a query calls it (SELECT pkg.fn(...) FROM t): outside a
  // transaction such a query takes the database's write lock before it reads, as a transaction
  // does, so its writes wait for another desk's instead of failing at once.
  bool Writes = false;
};

// A table function: the rows for one call, with the columns declared at registration.
struct RowSet {
  std::vector<std::vector<Variant>> Rows;
};
using TableBody = std::function<RowSet(RoutineCall&)>;

struct TableFunctionSpec {
  std::vector<Column> Columns;  // names and types of the result
  int Args = 0;                 // number of arguments every call passes
  TableBody Body;
};

// A write that breaks a unique key (a unique index or a primary key) fails on both back ends
// with the code kUniqueKeyCode and the text UniqueKeyMessage(key), the key named as the schema
// declares it ("KAPRO_MAT.UX_NOTA_SAIDA_NUMERO"; a primary key "SCHEMA.TABLE_PKEY").
inline constexpr int kUniqueKeyCode = -1;
std::string UniqueKeyMessage(const std::string& key);
// The key such a failure broke, upper case; empty for any other failure.
std::string UniqueKey(const EDatabaseError& error);
// The system's text for a broken key: `error` raised again with the text of its key among
// `texts` (code and statement kept), or unchanged when it broke none of them.
struct UniqueKeyText {
  std::string_view Key;
  std::string_view Text;
};
[[noreturn]] void RaiseUniqueKey(const EDatabaseError& error,
                                 std::initializer_list<UniqueKeyText> texts);

// raise_application_error: an EDatabaseError with code -20000..-20999 and the text as its
// message, as routines raise it.
[[noreturn]] void RaiseApplicationError(int code, const std::string& text);

// Connection parameters, as the NAME=VALUE lines of a connection text give them.
struct ConnectParams {
  std::string Database;        // "SERVER NAME": a SQLite file, or a server (IsServerDatabase)
  std::string UserName;        // "USER NAME"
  std::string Password;        // "PASSWORD"; never logged nor shown
  std::string DefaultCompany;  // "DEFAULT COMPANY", empty when absent
  bool Create = false;         // create the file when it does not exist
  int BusyTimeoutMs = 5000;
};

// True when a connection's database names a PostgreSQL server rather than a SQLite file:
// "postgresql://...", "postgres://..." or a libpq connection text ("service=...", "host=...",
// "dbname=..."). The password comes from the connection's PASSWORD, libpq's password file or
// its service file, never from the text itself.
bool IsServerDatabase(std::string_view database);

// Reads "NAME=VALUE" lines (CR, LF or CR LF); names compared without regard to case, the
// value is everything after the first "="; unknown names are ignored.
ConnectParams ParseConnectionText(std::string_view text);

class Connection {
 public:
  virtual ~Connection() = default;
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  // Opens a SQLite database file (WAL, busy timeout, DUAL, the Oracle functions), or a
  // connection to a PostgreSQL server (IsServerDatabase). When a user name is given and the
  // file holds users, the password is checked; the server checks its own users.
  static std::unique_ptr<Connection> Open(const ConnectParams& params);

  // Wraps a native handle (sqlite3*) that another Connection opened, possibly in another
  // copy of this library: owns nothing and registers nothing; statements and blocks reach
  // the routines, sequences, clock and session context that the opener registered on the
  // handle. Session() is then a snapshot read from the opener (on a server the opener's own);
  // change it through the routines (KAPRO.PKG_KAPRO.SET_EMPRESA).
  static std::unique_ptr<Connection> Attach(void* nativeHandle);
  // The native handle to hand to Attach (sqlite3* of the SQLite back end).
  virtual void* NativeHandle() const = 0;

  // A statement from the cache (prepared on first use of the text).
  virtual std::unique_ptr<Statement> Prepare(std::string_view sql) = 0;
  // A statement that may only read (one SELECT or WITH query, no write, no schema change,
  // no transaction control); raises EDatabaseError otherwise. For SQL that users type.
  virtual std::unique_ptr<Statement> PrepareReadOnly(std::string_view sql) = 0;
  // Prepares, binds the values to the parameters in order of first appearance and executes;
  // returns the rows affected.
  int64_t ExecSQL(std::string_view sql, const std::vector<Variant>& params = {});
  // The first column of the first row, Null when there is no row.
  Variant SelectValue(std::string_view sql, const std::vector<Variant>& params = {});

  // Outside an explicit transaction every statement commits by itself.
  virtual void StartTransaction() = 0;
  virtual void Commit() = 0;    // no-op outside a transaction
  virtual void Rollback() = 0;  // no-op outside a transaction
  virtual bool InTransaction() const = 0;
  // A transaction that leaves the database's write lock (StartTransaction's) to TakeWriteLock,
  // for long work whose writes only touch its own rows: the server back end locks those rows
  // alone meanwhile; the embedded one has one writer and locks the file as StartTransaction.
  virtual void StartTransactionWithoutWriteLock() { StartTransaction(); }
  // Takes the write lock inside such a transaction, until it ends (nothing on the embedded back
  // end, which holds it already).
  virtual void TakeWriteLock() {}

  // Two-phase commit, on the server back end only (the embedded one raises EDatabaseError): the
  // open transaction is prepared under `gid` (letters, digits and "_") and ends on this
  // connection; any connection to the same database finishes it later by committing or rolling
  // it back. PreparedTransactions lists the names of this database's prepared transactions
  // that begin with `prefix` and were prepared at least `olderThanSeconds` ago.
  virtual bool HasTwoPhaseCommit() const { return false; }
  virtual void PrepareTransaction(const std::string& gid);
  virtual void FinishPrepared(const std::string& gid, bool commit);
  virtual std::vector<std::string> PreparedTransactions(const std::string& prefix,
                                                        int olderThanSeconds);

  // Two database files in one transaction, on the embedded back end only (the server's
  // AttachDatabase gives nullptr): the file of `params` is attached to this connection under
  // `schema` (a name IsSqlName accepts; a user name is checked against that file's users) and
  // the connection returned runs the system's SQL on that file, its sequences and the routines
  // registered on it, inside this connection's transactions: its StartTransaction, Commit and
  // Rollback are this connection's. It must not outlive this connection; destroying it detaches
  // the file (outside a transaction). SQLite commits the files together only in rollback-journal
  // mode: SetRollbackJournal(true) switches every file of the connection out of WAL, which
  // raises EDatabaseError, changing nothing, while another connection has one of them open;
  // SetRollbackJournal(false) switches them back. Outside a transaction.
  virtual std::unique_ptr<Connection> AttachDatabase(const ConnectParams& params,
                                                     const std::string& schema);
  virtual void SetRollbackJournal(bool on);
  // How to open a second connection to this one's database, for reads on another thread beside
  // this one's work: a function any thread may call while this connection is open. What it opens
  // has this connection's session and clock but not the routines registered here, and sees what
  // is committed, not this connection's open transaction. Empty where none can be opened (a
  // database in memory, an attached file, the server back end).
  virtual std::function<std::unique_ptr<Connection>()> ReaderOpener();

  virtual SessionContext& Session() = 0;

  // Requests this connection sent to the database and waited for so far: the server's round
  // trips (a pipeline of batched writes and the statement after them is one); on the embedded
  // back end, the statements run.
  virtual uint64_t RoundTrips() const = 0;
  // The system's statements this connection ran so far (on the server, each one of a round
  // trip's; the protocol's own, as a transaction's opening, not counted).
  virtual uint64_t StatementsRun() const { return RoundTrips(); }

  // The clock of SYSDATE (the process clock by default).
  virtual void SetClock(std::function<TDateTime()> clock) = 0;
  virtual TDateTime SysDate() const = 0;

  // The routine registry of this connection. Names are full names as the system writes
  // them ("KAPRO.PKG_KAPRO.SET_EMPRESA"), compared without regard to case; a name without
  // schema is also found under the schema KAPRO. Registering a name again replaces it.
  virtual void RegisterRoutine(std::string_view fullName, RoutineSpec spec) = 0;
  virtual void RegisterTableFunction(std::string_view fullName, TableFunctionSpec spec) = 0;
  virtual bool HasRoutine(std::string_view fullName) const = 0;
  // Calls a registered routine directly; OUT arguments are written into args.
  virtual Variant CallRoutine(std::string_view fullName, std::vector<Variant>& args) = 0;

 protected:
  Connection() = default;
};

// The next `count` values of the sequence `name` (a dotted name, "KAPRO_FIN.SQ_X"), in the
// order drawn, by one statement: on the server NEXTVAL over a series of `count` rows, elsewhere
// over a derived table of `count` rows.
std::vector<double> NextValues(Connection& conn, std::string_view name, size_t count);

// Starts a transaction and rolls it back on destruction unless Commit was called.
class Transaction {
 public:
  explicit Transaction(Connection& conn) : conn_(conn) { conn_.StartTransaction(); }
  ~Transaction();
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;
  void Commit();

 private:
  Connection& conn_;
  bool done_ = false;
};

}  // namespace kapro::db
