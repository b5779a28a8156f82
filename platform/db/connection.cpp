/*
 * Implements what both back ends share on top of the Connection and Statement interfaces: binding
 * values by position or name, error texts, connection text parsing, bulk writes and sequence
 * draws. Statement text is built here and goes through WithValues, which prepares it and checks
 * the value count, before it is run at once or batched. Where the server can do better, a
 * dynamic_cast to PgConnection or PgStatement picks its pipeline or copy; otherwise the same work
 * runs as ordinary statements. Batched writes report no row count to the caller.
 */
#include "platform/db/connection.h"

#include <algorithm>
#include <bit>
#include <cctype>
#include <optional>

#include "platform/db/batch.h"
#include "platform/db/pg_connection.h"
#include "platform/db/plans.h"
#include "platform/db/sql_lexer.h"
#include "platform/db/sqlite_connection.h"

namespace kapro::db {

void Statement::SetParam(std::string_view name, const Variant& value) {
  const int index = FindParam(name);
  if (index < 0)
    throw EDatabaseError("Parâmetro '" + std::string(name) + "' não encontrado", 0, Sql());
  SetParam(index, value);
}

const Variant& Statement::Param(std::string_view name) const {
  const int index = FindParam(name);
  if (index < 0)
    throw EDatabaseError("Parâmetro '" + std::string(name) + "' não encontrado", 0, Sql());
  return Param(index);
}

// A two-state scan: `start` is true at the beginning and after each dot, when only a letter or "_"
// may follow. It must be false at the end, so "", "A." and "A..B" are refused, as is "A.1B", while
// "A.B1$" passes.
bool IsSqlName(std::string_view text) {
  bool start = true;  // at the start of a word
  for (const char c : text) {
    const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
    const bool digit = c >= '0' && c <= '9';
    if (c == '.' && !start) {
      start = true;
    } else if (letter || (!start && (digit || c == '$' || c == '#'))) {
      start = false;
    } else {
      return false;
    }
  }
  return !start;
}

const Variant& RoutineCall::Arg(size_t index) const {
  // Static because the method returns a reference, which must stay valid after the call when the
  // argument is absent.
  static const Variant null = Variant::Null();
  return index < Args.size() ? Args[index] : null;
}

void RaiseApplicationError(int code, const std::string& text) {
  // Both ends are accepted. A code outside the range still raises, but as -21000 with a text
  // naming the bad code, and the caller's own text is dropped.
  if (code < -20999 || code > -20000)
    throw EDatabaseError(
        "argumento '" + std::to_string(code) + "' fora do intervalo de raise_application_error",
        -21000);
  throw EDatabaseError(text, code);
}

std::string UniqueKeyMessage(const std::string& key) {
  return "unique constraint (" + key + ") violated";
}

std::string UniqueKey(const EDatabaseError& error) {
  // These two pieces mirror UniqueKeyMessage, so the texts must change together or no key is
  // recognised any more. The first ends in "(" and the second begins with ")", so they cannot
  // overlap and the length computed below never goes under zero.
  constexpr std::string_view kStart = "unique constraint (", kEnd = ") violated";
  const std::string_view text = error.what();
  if (error.Code() != kUniqueKeyCode || !text.starts_with(kStart) || !text.ends_with(kEnd))
    return {};
  return std::string(text.substr(kStart.size(), text.size() - kStart.size() - kEnd.size()));
}

void RaiseUniqueKey(const EDatabaseError& error, std::initializer_list<UniqueKeyText> texts) {
  const std::string key = UniqueKey(error);
  // The first entry that matches wins. An empty key means the error is no unique key failure, and
  // the test keeps it from matching an entry whose Key is empty.
  for (const UniqueKeyText& t : texts)
    if (!key.empty() && EqualsNoCase(t.Key, key))
      throw EDatabaseError(std::string(t.Text), error.Code(), error.Statement());
  throw error;
}

ConnectParams ParseConnectionText(std::string_view text) {
  ConnectParams params;
  size_t start = 0;
  // The bound is inclusive so that `start` may reach the end of the text; the last line sets `end`
  // to the size, and `start` then passes it and stops the loop. CR LF yields an empty line between
  // the two characters, which has no "=" and is skipped.
  while (start <= text.size()) {
    size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(start, end - start);
    const size_t eq = line.find('=');
    if (eq != std::string_view::npos) {
      const std::string_view name = line.substr(0, eq);
      const std::string value(line.substr(eq + 1));
      // Neither name nor value is trimmed, so a blank before the "=" makes the name unknown. When
      // a name is repeated, its last line wins.
      if (EqualsNoCase(name, "SERVER NAME")) params.Database = value;
      if (EqualsNoCase(name, "USER NAME")) params.UserName = value;
      if (EqualsNoCase(name, "PASSWORD")) params.Password = value;
      if (EqualsNoCase(name, "DEFAULT COMPANY")) params.DefaultCompany = value;
    }
    start = end + 1;
  }
  return params;
}

namespace {

std::unique_ptr<Statement> WithValues(Connection& conn, std::string_view sql,
                                      const std::vector<Variant>& params) {
  auto st = conn.Prepare(sql);
  // ParamCount counts distinct names, so a name used twice in the text takes one value. Too many
  // values are refused as well as too few, before anything is bound.
  if (static_cast<int>(params.size()) != st->ParamCount())
    throw EDatabaseError("o comando tem " + std::to_string(st->ParamCount()) + " parâmetros, " +
                             std::to_string(params.size()) + " informados",
                         0, std::string(sql));
  for (size_t k = 0; k < params.size(); ++k) st->SetParam(static_cast<int>(k), params[k]);
  return st;
}

std::unique_ptr<Statement> Bound(Connection& conn, std::string_view sql,
                                 const std::vector<Variant>& params, bool batched = false) {
  auto st = WithValues(conn, sql, params);
  if (batched)
    ExecuteBatched(*st);
  else
    st->Execute();
  return st;
}

}  // namespace

void Connection::PrepareTransaction(const std::string& gid) {
  throw EDatabaseError("a confirmação em duas fases precisa do servidor de banco de dados", 0,
                       "PREPARE TRANSACTION '" + gid + "'");
}

void Connection::FinishPrepared(const std::string& gid, bool commit) {
  throw EDatabaseError("a confirmação em duas fases precisa do servidor de banco de dados", 0,
                       std::string(commit ? "COMMIT" : "ROLLBACK") + " PREPARED '" + gid + "'");
}

std::vector<std::string> Connection::PreparedTransactions(const std::string&, int) {
  return {};
}

std::unique_ptr<Connection> Connection::AttachDatabase(const ConnectParams&, const std::string&) {
  return nullptr;
}

std::function<std::unique_ptr<Connection>()> Connection::ReaderOpener() {
  return {};
}

void Connection::SetRollbackJournal(bool) {
  throw EDatabaseError("os modos de diário são do banco de dados embutido", 0,
                       "PRAGMA JOURNAL_MODE");
}

int64_t Connection::ExecSQL(std::string_view sql, const std::vector<Variant>& params) {
  // The temporary statement lives to the end of this expression, so the count is read before it is
  // destroyed.
  return Bound(*this, sql, params)->RowsAffected();
}

void ExecuteBatched(Statement& statement) {
  if (auto* pg = dynamic_cast<PgStatement*>(&statement))
    pg->ExecuteBatched();
  else
    statement.Execute();
}

void ExecBatched(Connection& conn, std::string_view sql, const std::vector<Variant>& params) {
  Bound(conn, sql, params, true);
}

namespace {

// Parameters of one statement over many rows: well under what either back end binds.
constexpr size_t kParamsPerStatement = 900;
// The most rows after the last full statement that go in one statement of their count; more go
// in statements of powers of two rows, so that few statement texts serve every count.
constexpr size_t kExactRows = 32;

// A row's text: every parameter of `row` suffixed by the row's number.
std::string NumberedRow(const std::string& row, size_t n) {
  // Gives each row its own parameter names, since equal names would share one value: "(:A, :B)"
  // with n = 2 becomes "(:A_2, :B_2)". Each ":" is taken as the start of a parameter, even inside
  // a literal, so `row` must use it for nothing else.
  std::string text;
  for (size_t k = 0; k < row.size(); ++k) {
    text += row[k];
    if (row[k] != ':') continue;
    while (k + 1 < row.size() &&
           (std::isalnum(static_cast<unsigned char>(row[k + 1])) || row[k + 1] == '_'))
      text += row[++k];
    text += "_" + std::to_string(n);
  }
  return text;
}

}  // namespace

void ExecBatchedRows(Connection& conn, const std::string& insert, const std::string& row,
                     const std::vector<std::vector<Variant>>& rows, const std::string& after) {
  if (rows.empty()) return;
  // The first row's width stands for all rows, and a row wider than the limit still goes alone in
  // a statement. Each row must hold one value per distinct parameter of `row`, in order of first
  // appearance.
  const size_t full =
      std::max<size_t>(1, kParamsPerStatement / std::max<size_t>(1, rows[0].size()));
  for (size_t start = 0; start < rows.size();) {
    size_t count = std::min(full, rows.size() - start);
    // With 9 values a row, `full` is 100, and 250 rows go as 100, 100, 32 and 18: the 50 left over
    // are cut to the power of two below, and the 18 after that are few enough to go as they are.
    if (count < full && count > kExactRows) count = std::bit_floor(count);
    std::string sql = insert;
    std::vector<Variant> values;
    for (size_t n = 0; n < count; ++n) {
      sql += (n ? ", " : "") + NumberedRow(row, n);
      values.insert(values.end(), rows[start + n].begin(), rows[start + n].end());
    }
    // `after` closes each statement, not just the last, so it has to make sense for any part of
    // the rows.
    ExecBatched(conn, sql + after, values);
    start += count;
  }
}

namespace {

std::string_view Trimmed(std::string_view t) {
  while (!t.empty() && std::isspace(static_cast<unsigned char>(t.front()))) t.remove_prefix(1);
  while (!t.empty() && std::isspace(static_cast<unsigned char>(t.back()))) t.remove_suffix(1);
  return t;
}

// The comma-separated items of "(A, B)", trimmed; empty when the text is not so.
std::vector<std::string> ListItems(std::string_view text) {
  // The split ignores nesting: "(:A, F(:B, 1))" gives ":A", "F(:B" and "1)", and MakeCopy then
  // refuses the last two because they are not bare parameters. One empty item, as in "(A, , B)" or
  // "()", voids the whole list.
  text = Trimmed(text);
  if (text.size() < 2 || text.front() != '(' || text.back() != ')') return {};
  std::vector<std::string> items;
  for (std::string_view rest = text.substr(1, text.size() - 2);;) {
    const size_t comma = rest.find(',');
    items.emplace_back(Trimmed(rest.substr(0, comma)));
    if (items.back().empty()) return {};
    if (comma == std::string_view::npos) return items;
    rest.remove_prefix(comma + 1);
  }
}

// The server's copy of ExecCopiedRows' rows, where `insert` and `row` allow one.
std::optional<PgConnection::Copy> MakeCopy(PgConnection& pg, const CopiedRows& t) {
  // Takes only the plain form, such as "INSERT INTO S.T (A, B) VALUES" with the row "(:A, :B)".
  // Any other text leaves `columns` empty or fails a check below, and the caller then sends the
  // INSERT.
  const std::string head = UpperAscii(t.insert);
  constexpr std::string_view kInto = "INSERT INTO ";
  const size_t open = head.find('('), close = head.find(')');
  std::vector<std::string> columns, params = ListItems(t.row);
  std::string table;
  // Without a ")", `close` is npos and `close + 1` wraps to 0, so the whole text is compared with
  // "VALUES" and the test fails as it should.
  if (head.starts_with(kInto) && open != std::string::npos && close > open &&
      Trimmed(std::string_view(head).substr(close + 1)) == "VALUES") {
    columns = ListItems(std::string_view(head).substr(open, close - open + 1));
    table = Trimmed(std::string_view(head).substr(kInto.size(), open - kInto.size()));
  }
  // Collects the distinct bare parameters. A literal, an expression or a repeated name is left
  // out, which makes `names` shorter than `params` and rules out the copy: a repeated parameter
  // carries one value for two columns, so the row's values would no longer match the columns by
  // position.
  std::vector<std::string> names;
  for (const std::string& p : params)
    if (p.size() > 1 && p[0] == ':' && IsSqlName(p.substr(1)) &&
        std::find(names.begin(), names.end(), UpperAscii(p)) == names.end())
      names.push_back(UpperAscii(p));
  const bool plain = std::all_of(columns.begin(), columns.end(), [](const std::string& c) {
    return IsSqlName(c) && c.find('.') == std::string::npos;
  });
  // `plain` is true for an empty list too, hence the separate test for no columns.
  if (!columns.empty() && plain && names.size() == columns.size() &&
      names.size() == params.size() && IsSqlName(table))
    return pg.MakeCopy(table, columns, t.rows, t.insert + t.row);
  return std::nullopt;
}

}  // namespace

void ExecCopiedRows(Connection& conn, const std::string& insert, const std::string& row,
                    const std::vector<std::vector<Variant>>& rows) {
  ExecCopiedRows(conn, {{insert, row, rows}});
}

void ExecCopiedRows(Connection& conn, const std::vector<CopiedRows>& tables) {
  auto* pg = dynamic_cast<PgConnection*>(&conn);
  // The copies made go before a table that takes the INSERT, to keep the tables' order.
  std::vector<PgConnection::Copy> copies;
  // If tables A, B and D can be copied and C cannot, A and B are sent together, then C goes as an
  // INSERT, and D is sent after the loop.
  for (const CopiedRows& t : tables) {
    if (t.rows.empty()) continue;
    std::optional<PgConnection::Copy> copy;
    if (pg) copy = MakeCopy(*pg, t);
    if (copy) {
      copies.push_back(std::move(*copy));
      continue;
    }
    if (pg) pg->SendCopies(copies);
    // Emptied so that copies already sent do not go again with the next group.
    copies.clear();
    ExecBatchedRows(conn, t.insert, t.row, t.rows);
  }
  if (pg) pg->SendCopies(copies);
}

void ExecBatchedUpdate(Connection& conn, const std::string& update, const std::string& key,
                       const std::vector<std::vector<Variant>>& rows, const std::string& where) {
  // The first value of each row is its key. VALUES names its columns COLUMN1, COLUMN2 and so on,
  // so `update` reads the other values as V.COLUMN2 onwards. The text arguments must bring no
  // parameters of their own, because only the values of `rows` are bound.
  if (rows.empty()) return;
  // The keys listed besides the join, so that the table's rows are found by the key's index
  // whatever the server knows of the table's size.
  const size_t perStatement =
      std::max<size_t>(1, kParamsPerStatement / (std::max<size_t>(1, rows[0].size()) + 1));
  // Each key is bound twice, in the join and in the IN list, which is the extra 1 in the division:
  // rows of 3 values go 225 to a statement, using 900 parameters.
  for (size_t start = 0; start < rows.size(); start += perStatement) {
    const size_t end = std::min(rows.size(), start + perStatement);
    std::string sql = update + " FROM (VALUES ", keys;
    std::vector<Variant> values;
    for (size_t n = start; n < end; ++n) {
      sql += n == start ? "(" : ", (";
      for (size_t c = 0; c < rows[n].size(); ++c) {
        // The number is the value's position in `values`, so names stay distinct and in binding
        // order. Two rows of two values use :V0 to :V3 here, and their keys become :V4 and :V5.
        sql += (c ? ", :V" : ":V") + std::to_string(values.size());
        values.push_back(rows[n][c]);
      }
      sql += ")";
    }
    for (size_t n = start; n < end; ++n) {
      keys += (n == start ? ":V" : ", :V") + std::to_string(values.size());
      values.push_back(rows[n][0]);
    }
    ExecBatched(conn,
                sql + ") V WHERE " + key + " = V.COLUMN1 AND " + key + " IN (" + keys + ")" + where,
                values);
  }
}

Statement& Lote::Adiciona(Statement& statement) {
  // Only the address is kept, so the caller's statement must stay alive, with its parameters set,
  // until Envia has run.
  statements_.push_back(&statement);
  return statement;
}

Statement& Lote::Adiciona(std::string_view sql, const std::vector<Variant>& params) {
  // The statement is held in owned_, which Envia does not empty, so the returned reference can
  // still be used to read results after sending.
  owned_.push_back(WithValues(conn_, sql, params));
  return Adiciona(*owned_.back());
}

void Lote::Envia() {
  // The list is taken out before anything runs, so a failure does not leave statements queued for
  // the next Envia. The clear makes the moved-from vector certainly empty.
  std::vector<Statement*> statements = std::move(statements_);
  statements_.clear();
  if (auto* pg = dynamic_cast<PgConnection*>(&conn_)) {
    std::vector<PgStatement*> together;
    for (Statement* st : statements) together.push_back(dynamic_cast<PgStatement*>(st));
    // A single statement that is not the server's own sends the whole list down the one-by-one
    // path, in the order added.
    if (std::find(together.begin(), together.end(), nullptr) == together.end()) {
      pg->RunTogether(together);
      return;
    }
  }
  for (Statement* st : statements) st->Execute();
}

void SendBatch(Connection& conn) {
  // Elsewhere there is nothing to send, since ExecuteBatched has already run each statement.
  if (auto* pg = dynamic_cast<PgConnection*>(&conn)) pg->SendBatch();
}

void SendBatchAhead(Connection& conn) {
  if (auto* pg = dynamic_cast<PgConnection*>(&conn)) pg->SendBatchAhead();
}

void PlanOncePerStatement(Connection& conn) {
  if (auto* pg = dynamic_cast<PgConnection*>(&conn)) pg->PlanOncePerStatement();
}

void RefreshStatistics(Connection& conn, const std::vector<std::string>& tables) {
  if (dynamic_cast<PgConnection*>(&conn) == nullptr) return;
  // ANALYZE takes no bound parameter, so the table name becomes SQL text as it stands.
  for (const std::string& table : tables) conn.ExecSQL("ANALYZE " + table);
}

std::unique_ptr<Statement> NextValuesStatement(Connection& conn, const std::string& sequence,
                                               size_t count) {
  // The null result tells the caller to draw the values another way, as NextValues does. On the
  // server the statement comes back prepared but not executed.
  if (dynamic_cast<PgConnection*>(&conn) == nullptr) return nullptr;
  return conn.Prepare("SELECT " + sequence + ".NEXTVAL FROM GENERATE_SERIES(1, " +
                      std::to_string(count) + ") N");
}

std::vector<double> NextValues(Connection& conn, const std::string& sequence, size_t count) {
  std::vector<double> values;
  values.reserve(count);
  std::unique_ptr<Statement> server = NextValuesStatement(conn, sequence, count);
  while (values.size() < count) {
    // The server's statement serves the first pass only, as the move leaves `server` null. On the
    // embedded back end it is null from the start, so each pass builds its own query: 150 values
    // are drawn as 64, 64 and 22.
    std::unique_ptr<Statement> q = std::move(server);
    if (!q) {
      const size_t rows = std::min<size_t>(count - values.size(), 64);
      std::string from = "(SELECT 1 AS X FROM DUAL";
      // UNION ALL keeps the identical rows; a plain UNION would merge them into one and draw a
      // single number.
      for (size_t k = 1; k < rows; ++k) from += " UNION ALL SELECT 1 FROM DUAL";
      q = conn.Prepare("SELECT " + sequence + ".NEXTVAL FROM " + from + ") N");
    }
    q->Execute();
    while (q->Next()) values.push_back(q->AsFloat(0));
  }
  return values;
}

Variant Connection::SelectValue(std::string_view sql, const std::vector<Variant>& params) {
  auto st = Bound(*this, sql, params);
  return st->Next() ? st->Value(0) : Variant::Null();
}

std::unique_ptr<Connection> Connection::Open(const ConnectParams& params) {
  if (IsServerDatabase(params.Database)) return std::make_unique<PgConnection>(params);
  return std::make_unique<SqliteConnection>(params);
}

std::unique_ptr<Connection> Connection::Attach(void* nativeHandle) {
  // A server connection's handle is tagged; a SQLite handle begins with a pointer.
  const auto* pg = static_cast<const PgHandle*>(nativeHandle);
  // A null handle skips the tag test and goes to the SQLite wrapper.
  if (pg && pg->Magic == PgHandle::kMagic) return std::make_unique<PgConnection>(*pg);
  return std::make_unique<SqliteConnection>(static_cast<sqlite3*>(nativeHandle));
}

Transaction::~Transaction() {
  if (done_) return;
  // The destructor may run while another exception is unwinding, and a second one leaving it would
  // end the program.
  try {
    conn_.Rollback();
  } catch (const EDatabaseError&) {
    // The connection reports nothing more from a destructor.
  }
}

void Transaction::Commit() {
  conn_.Commit();
  // Set only after the commit returned, so when it throws the destructor still rolls back.
  done_ = true;
}

}  // namespace kapro::db
