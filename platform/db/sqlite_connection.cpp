#include "platform/db/sqlite_connection.h"

#include <malloc.h>

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "platform/db/auth.h"
#include "platform/db/oracle_functions.h"
#include "platform/db/sqlite_values.h"
#include "platform/db/statement_words.h"
#include "platform/db/table_function.h"

namespace kapro::db {

namespace {

constexpr const char* kSequenceTable = "KAPRO__DB_SEQUENCE";

[[noreturn]] void ThrowSqlite(sqlite3* db, const std::string& sql) {
  throw ErrorFromSqlite(db, sql);
}

// After each commit: the log of the database file goes into the file on the checkpointer's
// thread, that of an attached file here, once as large as SQLite's automatic checkpoint waits
// for.
int LogCommitted(void* checkpointer, sqlite3* db, const char* schema, int frames) {
  if (frames < WalCheckpointer::kFrames) return SQLITE_OK;
  if (std::strcmp(schema, "main") != 0 ||
      !static_cast<WalCheckpointer*>(checkpointer)->Request(frames))
    sqlite3_wal_checkpoint_v2(db, schema, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
  return SQLITE_OK;
}

// Runs one internal statement on the handle and returns its first value (Null for no row).
Variant Scalar(sqlite3* db, const char* sql, const std::vector<Variant>& args) {
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK) ThrowSqlite(db, sql);
  for (size_t k = 0; k < args.size(); ++k) BindVariant(stmt, static_cast<int>(k + 1), args[k]);
  const int rc = sqlite3_step(stmt);
  Variant value =
      rc == SQLITE_ROW ? VariantFromValue(sqlite3_column_value(stmt, 0)) : Variant::Null();
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
    const EDatabaseError error = ErrorFromSqlite(db, sql);
    sqlite3_finalize(stmt);
    throw error;
  }
  sqlite3_finalize(stmt);
  return value;
}

char ModeChar(ParamMode mode) {
  return mode == ParamMode::In ? 'I' : mode == ParamMode::Out ? 'O' : 'B';
}

}  // namespace

Prepared::~Prepared() {
  sqlite3_finalize(stmt);
}

void Prepared::Describe() {
  columns.clear();
  typeKnown.clear();
  const int count = sqlite3_column_count(stmt);
  const std::vector<FieldType> inferred = ColumnTypes(items, static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    Column c = ColumnFromDecl(sqlite3_column_decltype(stmt, i));
    // An expression without an alias is named as the statement wrote it, not as it was mapped.
    const size_t k = static_cast<size_t>(i);
    c.Name = written.size() == static_cast<size_t>(count) && !written[k].empty()
                 ? written[k]
                 : std::string(sqlite3_column_name(stmt, i));
    // A date or a number through an expression (other types settle at the first row, as
    // SQLite stores them). A number an expression gives is a NUMBER without a scale.
    if (c.Type == FieldType::Unknown && !inferred.empty()) {
      const FieldType type = inferred[static_cast<size_t>(i)];
      if (type == FieldType::Date) c.Type = FieldType::Date;
      if (type == FieldType::Float || type == FieldType::Integer) c.Type = FieldType::Float;
    }
    typeKnown.push_back(c.Type != FieldType::Unknown);
    columns.push_back(std::move(c));
  }
}

// ---- SqliteConnection ---------------------------------------------------------------------

SqliteConnection::SqliteConnection(const ConnectParams& params) {
  // Memory statistics take a global lock on every allocation and nothing here reads them. Only
  // possible before SQLite starts (the first open); later the call fails and changes nothing.
  static const int noStatistics = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
  (void)noStatistics;
  // Each temporary table of a statement (a materialized subquery, a DISTINCT, a UNION) takes
  // pages of its own and frees them at the statement's end. Once the page cache has filled the
  // heap, that memory sat at the heap's top and went back to the system at every statement, to
  // be faulted in again by the next: the heap keeps up to 8 MB free at its top instead.
  static const int keptTop = mallopt(M_TRIM_THRESHOLD, 8 * 1024 * 1024);
  (void)keptTop;
  UseSequenceTable(kSequenceTable);
  int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX;
  if (params.Create) flags |= SQLITE_OPEN_CREATE;
  const int rc = sqlite3_open_v2(params.Database.c_str(), &db_, flags, nullptr);
  if (rc != SQLITE_OK) {
    const std::string message = SqliteMessageText(db_ ? sqlite3_extended_errcode(db_) : rc,
                                                  db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc));
    sqlite3_close(db_);
    db_ = nullptr;
    throw EDatabaseError(message + ": " + params.Database, rc);
  }
  try {
    Setup(params);
  } catch (...) {
    cache_.clear();
    checkpointer_.reset();
    sqlite3_close_v2(db_);
    db_ = nullptr;
    throw;
  }
}

void SqliteConnection::Setup(const ConnectParams& params) {
  sqlite3_extended_result_codes(db_, 1);
  sqlite3_busy_timeout(db_, params.BusyTimeoutMs);
  for (const char* setup :
       {"PRAGMA journal_mode=WAL", "PRAGMA case_sensitive_like=ON", "PRAGMA foreign_keys=ON",
        "PRAGMA cache_size=-65536", "CREATE TEMP VIEW IF NOT EXISTS DUAL AS SELECT 'X' AS DUMMY"})
    Check(sqlite3_exec(db_, setup, nullptr, nullptr, nullptr), setup);
  // A commit returns before its log is copied into the file.
  if (const char* file = sqlite3_db_filename(db_, "main"); file && *file && sqlite3_threadsafe()) {
    checkpointer_ = std::make_unique<WalCheckpointer>(file);
    sqlite3_wal_hook(db_, LogCommitted, checkpointer_.get());
  }
  RegisterOracleFunctions(*this);
  RegisterBridge();
  // A transaction SQLite rolls back on its own (a full disk, an I/O error) ends the numbers
  // counted without a statement; the next draw passes them through the table.
  sqlite3_rollback_hook(
      db_, [](void* self) { static_cast<SqliteConnection*>(self)->EndCounting(); }, this);
  if (params.UserName.empty()) return;
  session_.User = UpperAscii(params.UserName);
  const std::optional<int64_t> id = CheckLogin(*this, params.UserName, params.Password);
  if (!id) throw EDatabaseError("usuário/senha inválidos; logon negado", -1017);
  session_.UserId = *id;
}

SqliteConnection::SqliteConnection(sqlite3* handle) : db_(handle), attached_(true) {
  if (!db_) throw EDatabaseError("nenhum banco de dados aberto a que anexar");
  UseSequenceTable(kSequenceTable);
}

SqliteConnection::SqliteConnection(SqliteConnection& owner, const std::string& schema)
    : db_(owner.db_), owner_(&owner), schema_(schema) {
  UseSequenceTable(schema_ + "." + kSequenceTable);
  session_ = owner.Session();
  RegisterSequenceFunctions(*this);
  owner.files_.push_back(this);
}

void SqliteConnection::UseSequenceTable(const std::string& table) {
  sequenceTable_ = table;
  // An UPDATE of one row by its key and no RETURNING writes in place: no statement journal and
  // no table for the returned rows, which made a number cost several times more.
  draw_ = "UPDATE " + table +
          " SET LAST_VALUE = CASE WHEN (LAST_VALUE - ?2) * INCREMENT_BY < 0 THEN ?2 ELSE "
          "LAST_VALUE END + INCREMENT_BY WHERE NAME = ?1";
  read_ = "SELECT LAST_VALUE, INCREMENT_BY FROM " + table + " WHERE NAME = ?1";
}

SqliteConnection::~SqliteConnection() {
  cache_.clear();
  sqlite3_finalize(nextVal_);
  sqlite3_finalize(lastVal_);
  if (owner_) {
    // Its functions leave the handle with it; the file stays attached when a transaction is
    // open (SQLite detaches none inside one).
    for (const char* name : {"NEXTVAL", "CURRVAL"})
      sqlite3_create_function_v2(db_, FunctionName(name).c_str(), 1, SQLITE_UTF8, nullptr, nullptr,
                                 nullptr, nullptr, nullptr);
    for (const std::string& name : ownFunctions_)
      sqlite3_create_function_v2(db_, FunctionName(name).c_str(), -1, SQLITE_UTF8, nullptr, nullptr,
                                 nullptr, nullptr, nullptr);
    for (const auto& [name, spec] : tables_)
      sqlite3_create_module_v2(db_, FunctionName(SqliteName(name)).c_str(), nullptr, nullptr,
                               nullptr);
    if (!InTransaction())
      sqlite3_exec(db_, ("DETACH DATABASE " + schema_).c_str(), nullptr, nullptr, nullptr);
    auto& files = owner_->files_;
    files.erase(std::remove(files.begin(), files.end(), this), files.end());
  } else if (db_ && !attached_) {
    try {
      Rollback();
    } catch (const EDatabaseError&) {
      sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    // The checkpoint asked for ends first: this handle, closed last, then removes the log.
    if (checkpointer_) {
      sqlite3_wal_hook(db_, nullptr, nullptr);
      checkpointer_->Stop();
    }
    sqlite3_close_v2(db_);
  }
}

void SqliteConnection::Fail(const std::string& sql) {
  ThrowSqlite(db_, sql);
}

void SqliteConnection::Refuse(const char* what) const {
  if (attached_) throw EDatabaseError(std::string("uma conexão anexada não pode ") + what);
}

SessionContext& SqliteConnection::Session() {
  if (!attached_) return session_;  // an attached file's connection keeps its own
  const std::vector<Variant> v = DecodeValues(Scalar(db_, "SELECT KAPRO_SESSION()", {}).AsString());
  session_.User = v.at(0).AsString();
  session_.UserId = v.at(1).AsInteger();
  session_.Company = v.at(2).AsFloat();
  session_.Language = static_cast<int>(v.at(3).AsInteger());
  session_.NoInsert = v.at(4).AsBoolean();
  session_.NoUpdate = v.at(5).AsBoolean();
  session_.NoDelete = v.at(6).AsBoolean();
  session_.DateFormat = v.at(7).AsString();
  session_.Roles.clear();
  for (size_t k = 8; k < v.size(); ++k) session_.Roles.push_back(v[k].AsString());
  return session_;
}

void SqliteConnection::SetClock(std::function<TDateTime()> clock) {
  if (owner_) return owner_->SetClock(std::move(clock));
  Refuse("acertar o relógio");
  clock_ = std::move(clock);
}

TDateTime SqliteConnection::SysDate() const {
  if (owner_) return owner_->SysDate();
  if (attached_) return Scalar(db_, "SELECT SYSDATE()", {}).AsDateTime();
  return clock_ ? clock_() : Now();
}

// SQL functions through which attached connections reach this connection's routines, session
// and sequences: KAPRO_ROUTINE(name), KAPRO_CALL(name, args...), KAPRO_SESSION(),
// KAPRO_SEQUENCES(1 keep | 0 forget).
void SqliteConnection::RegisterBridge() {
  auto routine = [](sqlite3_context* ctx, int, sqlite3_value** argv) {
    auto* self = static_cast<SqliteConnection*>(sqlite3_user_data(ctx));
    std::string canonical;
    const RoutineKind kind =
        self->Resolve(UpperAscii(VariantFromValue(argv[0]).AsString()), canonical);
    if (kind == RoutineKind::None) return sqlite3_result_null(ctx);
    std::string text(1, kind == RoutineKind::Scalar ? 'S' : 'T');
    const RoutineSpec* spec = self->FindRoutine(canonical, nullptr);
    text += spec && spec->Writes ? 'W' : spec && spec->ReadsOnly ? 'R' : '-';
    for (ParamMode m : self->ModesOf(canonical)) text += ModeChar(m);
    text += ":" + canonical;
    sqlite3_result_text(ctx, text.c_str(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
  };
  auto call = [](sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    auto* self = static_cast<SqliteConnection*>(sqlite3_user_data(ctx));
    try {
      std::vector<Variant> args;
      for (int k = 1; k < argc; ++k) args.push_back(VariantFromValue(argv[k]));
      std::vector<Variant> out{self->CallRoutine(VariantFromValue(argv[0]).AsString(), args)};
      out.insert(out.end(), args.begin(), args.end());
      const std::string text = EncodeValues(out);
      sqlite3_result_text(ctx, text.c_str(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    } catch (const std::exception&) {
      ResultCurrentError(ctx);
    }
  };
  auto session = [](sqlite3_context* ctx, int, sqlite3_value**) {
    const SessionContext& s = static_cast<SqliteConnection*>(sqlite3_user_data(ctx))->session_;
    std::vector<Variant> v{Variant(s.User),     Variant(static_cast<long long>(s.UserId)),
                           Variant(s.Company),  Variant(s.Language),
                           Variant(s.NoInsert), Variant(s.NoUpdate),
                           Variant(s.NoDelete), Variant(s.DateFormat)};
    for (const std::string& role : s.Roles) v.emplace_back(role);
    const std::string text = EncodeValues(v);
    sqlite3_result_text(ctx, text.c_str(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
  };
  Check(sqlite3_create_function_v2(db_, "KAPRO_ROUTINE", 1, SQLITE_UTF8, this, routine, nullptr,
                                   nullptr, nullptr),
        "KAPRO_ROUTINE");
  Check(sqlite3_create_function_v2(db_, "KAPRO_CALL", -1, SQLITE_UTF8, this, call, nullptr, nullptr,
                                   nullptr),
        "KAPRO_CALL");
  Check(sqlite3_create_function_v2(db_, "KAPRO_SESSION", 0, SQLITE_UTF8, this, session, nullptr,
                                   nullptr, nullptr),
        "KAPRO_SESSION");
  auto sequences = [](sqlite3_context* ctx, int, sqlite3_value** argv) {
    auto* self = static_cast<SqliteConnection*>(sqlite3_user_data(ctx));
    try {
      if (sqlite3_value_int(argv[0]))
        self->KeepSequences();
      else
        self->ForgetSequences();
      sqlite3_result_null(ctx);
    } catch (const std::exception&) {
      ResultCurrentError(ctx);
    }
  };
  Check(sqlite3_create_function_v2(db_, "KAPRO_SEQUENCES", 1, SQLITE_UTF8, this, sequences, nullptr,
                                   nullptr, nullptr),
        "KAPRO_SEQUENCES");
}

// ---- attached files ---------------------------------------------------------------------

std::unique_ptr<Connection> SqliteConnection::AttachDatabase(const ConnectParams& params,
                                                             const std::string& schema) {
  if (owner_) return owner_->AttachDatabase(params, schema);  // files attach to the handle's own
  const std::string name = UpperAscii(schema);
  if (!IsSqlName(name) || name.find('.') != std::string::npos || name == "MAIN" || name == "TEMP")
    throw EDatabaseError("nome de esquema inválido para um banco de dados anexado: " + schema);
  // ATTACH would create a missing file.
  if (!std::filesystem::exists(params.Database))
    throw EDatabaseError("Arquivo do banco de dados não encontrado: " + params.Database);
  const std::string sql = "ATTACH DATABASE ?1 AS " + name;
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) Fail(sql);
  sqlite3_bind_text(stmt, 1, params.Database.c_str(), -1, SQLITE_TRANSIENT);
  const int rc = sqlite3_step(stmt);
  sqlite3_finalize(stmt);
  if (rc != SQLITE_DONE) Fail(sql);
  auto file = std::make_unique<SqliteConnection>(*this, name);
  if (!params.UserName.empty()) {
    file->session_.User = UpperAscii(params.UserName);
    const std::optional<int64_t> id = CheckLogin(*file, params.UserName, params.Password);
    if (!id) throw EDatabaseError("usuário/senha inválidos; logon negado", -1017);
    file->session_.UserId = *id;
  }
  return file;
}

std::function<std::unique_ptr<Connection>()> SqliteConnection::ReaderOpener() {
  if (attached_ || owner_) return {};
  const char* file = sqlite3_db_filename(db_, "main");
  if (!file || !*file) return {};
  ConnectParams params;
  params.Database = file;
  return [params, session = session_, clock = clock_]() -> std::unique_ptr<Connection> {
    auto reader = std::make_unique<SqliteConnection>(params);
    reader->session_ = session;
    reader->clock_ = clock;
    return reader;
  };
}

// SQLite leaves WAL only while no other connection has the file open; then the mode it kept is
// what the PRAGMA gives back. A file that cannot follow puts the others back.
void SqliteConnection::SetRollbackJournal(bool on) {
  if (owner_) return owner_->SetRollbackJournal(on);
  if (InTransaction())
    throw EDatabaseError("o modo de diário não pode mudar dentro de uma transação");
  if (checkpointer_) checkpointer_->Stop();                // no checkpoint while the mode changes
  std::vector<std::pair<std::string, std::string>> files;  // schema and file
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db_, "PRAGMA DATABASE_LIST", -1, &stmt, nullptr) != SQLITE_OK)
    Fail("PRAGMA DATABASE_LIST");
  while (sqlite3_step(stmt) == SQLITE_ROW) {
    const std::string schema = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1));
    const unsigned char* file = sqlite3_column_text(stmt, 2);
    if (schema != "temp")
      files.emplace_back(schema, file ? reinterpret_cast<const char*>(file) : "");
  }
  sqlite3_finalize(stmt);
  auto set = [this](const std::string& schema, const char* mode) {
    std::string sql = "PRAGMA \"";
    for (const char c : schema) sql += c == '"' ? std::string("\"\"") : std::string(1, c);
    sql += std::string("\".JOURNAL_MODE = ") + mode;
    try {
      return LowerAscii(Scalar(db_, sql.c_str(), {}).AsString()) == mode;
    } catch (const EDatabaseError&) {
      return false;  // locked by another connection
    }
  };
  const char* mode = on ? "delete" : "wal";
  for (size_t k = 0; k < files.size(); ++k) {
    if (set(files[k].first, mode)) continue;
    for (size_t back = 0; back < k; ++back) set(files[back].first, on ? "wal" : "delete");
    throw EDatabaseError("o modo de diário de " + files[k].second +
                             " não pode mudar enquanto outra conexão o mantém aberto",
                         SQLITE_BUSY);
  }
}

std::string SqliteConnection::FunctionName(const std::string& sqliteName) const {
  return owner_ ? schema_ + "__" + sqliteName : sqliteName;
}

std::string SqliteConnection::Qualify(const std::string& mapped) {
  ReadCatalogue();
  const std::vector<Token> tokens = Tokenize(mapped);
  std::string out;
  out.reserve(mapped.size() + 64);
  for (size_t i = 0; i < tokens.size(); ++i) {
    const Token& t = tokens[i];
    if (t.Kind == TokenKind::Ident && !IsSymbol(tokens, PrevCode(tokens, i), ".")) {
      const std::string word = UpperAscii(t.Text);
      // The system's tables are named SCHEMA__TABLE; a table's column list follows its name as
      // a call's arguments do.
      if (word.find("__") != std::string::npos && fileTables_.count(word)) {
        out += schema_ + "." + word;
        continue;
      }
      if (IsSymbol(tokens, NextCode(tokens, i), "(") &&
          (word == "NEXTVAL" || word == "CURRVAL" || ownFunctions_.count(word) ||
           std::any_of(tables_.begin(), tables_.end(),
                       [&](const auto& table) { return SqliteName(table.first) == word; }))) {
        out += FunctionName(word);
        continue;
      }
    }
    out += t.Text;
  }
  return out;
}

const SqliteConnection::Remote& SqliteConnection::RemoteRoutine(const std::string& name) const {
  auto it = remote_.find(name);
  if (it != remote_.end()) return it->second;
  Remote r;
  const Variant found = Scalar(db_, "SELECT KAPRO_ROUTINE(?1)", {Variant(name)});
  if (!found.IsNull()) {
    const std::string text = found.AsString();
    const size_t colon = text.find(':');
    r.kind = text[0] == 'S' ? RoutineKind::Scalar : RoutineKind::Table;
    r.writes = text[1] == 'W';
    r.readsOnly = text[1] == 'R';
    for (size_t k = 2; k < colon; ++k)
      r.modes.push_back(text[k] == 'I'   ? ParamMode::In
                        : text[k] == 'O' ? ParamMode::Out
                                         : ParamMode::InOut);
    r.canonical = text.substr(colon + 1);
  }
  return remote_[name] = std::move(r);
}

void SqliteConnection::Check(int rc, const std::string& sql) {
  if (rc != SQLITE_OK && rc != SQLITE_ROW && rc != SQLITE_DONE) Fail(sql);
}

std::unique_ptr<Prepared> SqliteConnection::Build(std::string_view sql) {
  auto p = std::make_unique<Prepared>();
  p->sql = std::string(sql);
  p->key = p->sql;
  const std::vector<Token> tokens = Tokenize(sql);
  if (OnlyComments(tokens)) {
    p->kind = Prepared::Kind::NoOp;
    return p;
  }
  p->params = ParamNames(sql);
  if (ParseBlock(tokens, p->params, p->sql, p->block)) {
    p->kind = Prepared::Kind::Block;
    return p;
  }
  std::vector<std::string> words = Words(tokens);
  SetRoleStatement role;
  if (ParseSetRole(tokens, words, role)) {
    p->kind = Prepared::Kind::SetRole;
    p->words = {role.Role, role.Password};
    p->sql = role.Masked;
    return p;
  }
  if (words.size() >= 3 && words[0] == "CREATE" && words[1] == "SEQUENCE") {
    p->kind = Prepared::Kind::CreateSequence;
    p->words = std::move(words);
    return p;
  }
  MappedSql mapped;
  try {
    mapped = MapToSqlite(tokens, [this, &p](const std::string& name, std::string& canonical) {
      const RoutineKind kind = Resolve(name, canonical);
      if (kind == RoutineKind::Scalar && RoutineWrites(canonical)) p->writes = true;
      return kind;
    });
  } catch (const EDatabaseError& e) {
    throw EDatabaseError(e.what(), e.Code(), p->sql);
  }
  const bool dml =
      !words.empty() && (words[0] == "SELECT" || words[0] == "WITH" || words[0] == "INSERT" ||
                         words[0] == "UPDATE" || words[0] == "DELETE");
  if (dml) {
    // Another connection may have changed the schema since the tables' columns were read.
    const std::string pragma = "PRAGMA " + (owner_ ? schema_ + "." : "") + "SCHEMA_VERSION";
    const int64_t version = Scalar(db_, pragma.c_str(), {}).AsInteger();
    if (version != schemaVersion_) tableColumns_.clear();
    schemaVersion_ = version;
    TypedSql typed = TypeExpressions(
        mapped.Text,
        [this](const std::string& name) {
          const TableInfo* table = TableOf(name);
          return table ? &table->types : nullptr;
        },
        [this](const std::string& name) {
          const auto it = routineReturns_.find(name);
          return it == routineReturns_.end() ? FieldType::Unknown : it->second;
        });
    mapped.Text = std::move(typed.Text);
    p->items = std::move(typed.Items);
    p->written = WrittenNames(p->sql);
    if (words[0] != "SELECT" && words[0] != "DELETE") {
      std::vector<ParamScale> scales;
      mapped.Text = RoundStoredNumbers(
          mapped.Text,
          [this](const std::string& name) {
            const TableInfo* table = TableOf(name);
            return table ? &table->columns : nullptr;
          },
          scales);
      for (const ParamScale& s : scales) {
        p->paramScales.resize(mapped.Params.size());
        p->paramScales.at(static_cast<size_t>(s.Number - 1)) = s.Scale;
      }
    }
  }
  if (owner_) mapped.Text = Qualify(mapped.Text);
  const char* tail = nullptr;
  if (sqlite3_prepare_v2(db_, mapped.Text.c_str(), static_cast<int>(mapped.Text.size()), &p->stmt,
                         &tail) != SQLITE_OK)
    ThrowSqlite(db_, p->sql);
  if (tail && !OnlyComments(Tokenize(tail)))
    throw EDatabaseError("Só um comando pode ser executado de cada vez", 0, p->sql);
  if (!p->stmt) {  // nothing but a ";"
    p->kind = Prepared::Kind::NoOp;
    return p;
  }
  p->params = mapped.Params;
  p->ddl = !words.empty() && (words[0] == "CREATE" || words[0] == "ALTER" || words[0] == "DROP");
  p->Describe();
  return p;
}

void SqliteConnection::ReadCatalogue() {
  if (!tableColumns_.empty()) return;
  fileTables_.clear();
  const std::string file = owner_ ? schema_ + "." : std::string();
  const std::string sql = "SELECT NAME, 1 FROM " + file +
                          "SQLITE_SCHEMA WHERE TYPE IN ('table', 'view') UNION ALL SELECT NAME, "
                          "0 FROM SQLITE_TEMP_SCHEMA WHERE TYPE IN ('table', 'view')";
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) ThrowSqlite(db_, sql);
  while (sqlite3_step(stmt) == SQLITE_ROW) {
    std::string name = UpperAscii(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
    if (sqlite3_column_int(stmt, 1)) fileTables_.insert(name);
    tableColumns_.emplace(std::move(name), std::nullopt);
  }
  sqlite3_finalize(stmt);
}

const SqliteConnection::TableInfo* SqliteConnection::TableOf(const std::string& name) {
  ReadCatalogue();
  const auto it = tableColumns_.find(name);
  if (it == tableColumns_.end()) return nullptr;
  if (!it->second) {
    TableInfo table;
    sqlite3_stmt* stmt = nullptr;
    // A name of the catalogue, quoted (an attached file's own with its schema).
    std::string sql =
        owner_ && fileTables_.count(name) ? "SELECT * FROM " + schema_ + ".\"" : "SELECT * FROM \"";
    for (const char c : name) sql += c == '"' ? std::string("\"\"") : std::string(1, c);
    sql += '"';
    if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK) {
      for (int i = 0; i < sqlite3_column_count(stmt); ++i) {
        const Column column = ColumnFromDecl(sqlite3_column_decltype(stmt, i));
        std::string columnName = UpperAscii(sqlite3_column_name(stmt, i));
        table.types.emplace(columnName, column.Type);
        // NUMBER(p) and NUMBER(p, s) keep their scale; NUMBER, INTEGER and the rest any value.
        const bool scaled = column.Precision > 0;
        table.columns.push_back(
            {std::move(columnName), scaled ? std::optional<int>(column.Scale) : std::nullopt});
      }
    }
    sqlite3_finalize(stmt);
    it->second = std::move(table);
  }
  return &*it->second;
}

std::unique_ptr<Statement> SqliteConnection::Prepare(std::string_view sql) {
  auto it = cache_.find(std::string(sql));
  if (it != cache_.end() && !it->second.empty()) {
    std::unique_ptr<Prepared> p = std::move(it->second.back());
    it->second.pop_back();
    return std::make_unique<SqliteStatement>(*this, std::move(p));
  }
  return std::make_unique<SqliteStatement>(*this, Build(sql));
}

std::unique_ptr<Statement> SqliteConnection::PrepareReadOnly(std::string_view sql) {
  std::unique_ptr<Prepared> p = Build(sql);
  const std::vector<std::string> words = Words(Tokenize(sql));
  const bool query = !words.empty() && (words[0] == "SELECT" || words[0] == "WITH");
  if (p->kind != Prepared::Kind::Plain || !query || !sqlite3_stmt_readonly(p->stmt))
    throw EDatabaseError("Aqui só é permitida uma consulta que lê dados", 0, std::string(sql));
  return std::make_unique<SqliteStatement>(*this, std::move(p));
}

void SqliteConnection::Recycle(std::unique_ptr<Prepared> prepared) {
  if (prepared->kind == Prepared::Kind::SetRole) return;  // keeps no password around
  if (prepared->stmt) {
    sqlite3_reset(prepared->stmt);
    sqlite3_clear_bindings(prepared->stmt);
  }
  auto& slot = cache_[prepared->key];
  if (slot.size() < 4) slot.push_back(std::move(prepared));
}

// A transaction opens the savepoint KAPRO_TX at once, so that a rollback can undo its writes
// while keeping the lock, write back the sequence numbers it gave, and commit only those.
void SqliteConnection::StartTransaction() {
  if (owner_) return owner_->StartTransaction();
  if (InTransaction()) throw EDatabaseError("já há uma transação ativa", 0, "BEGIN");
  if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK)
    ThrowSqlite(db_, "BEGIN IMMEDIATE");
  if (sqlite3_exec(db_, "SAVEPOINT KAPRO_TX", nullptr, nullptr, nullptr) != SQLITE_OK) {
    const EDatabaseError error = ErrorFromSqlite(db_, "SAVEPOINT KAPRO_TX");
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    throw error;
  }
  EndCounting();
  ownTransaction_ = !attached_;
}

void SqliteConnection::Commit() {
  if (owner_) return owner_->Commit();
  if (!InTransaction()) return;
  KeepSequences();  // a statement or block that failed took back the numbers it drew
  EndTransaction("COMMIT");
}

void SqliteConnection::Rollback() {
  if (owner_) return owner_->Rollback();
  if (InTransaction()) {
    if (sqlite3_exec(db_, "ROLLBACK TO KAPRO_TX", nullptr, nullptr, nullptr) == SQLITE_OK) {
      KeepSequences();
      EndTransaction("COMMIT");
      return;
    }
    // Begun elsewhere (a block's savepoint, SQL text): the numbers go back after the rollback.
    EndTransaction("ROLLBACK");
  }
  KeepSequences();
  ForgetSequences();
}

// A COMMIT that fails may take the whole transaction with it (SQLite rolls back on a full
// disk or an I/O error): the numbers drawn in it are then written back on their own.
void SqliteConnection::EndTransaction(const char* sql) {
  if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK) {
    const EDatabaseError error = ErrorFromSqlite(db_, sql);
    if (!InTransaction()) {
      try {
        KeepSequences();
        ForgetSequences();
      } catch (const EDatabaseError&) {
        // The failure to report is the transaction's; the next draw still passes the numbers.
      }
    }
    throw error;
  }
  ForgetSequences();
}

void SqliteConnection::BeginWriting(const std::string& operation) {
  if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK)
    ThrowSqlite(db_, operation);
}

bool SqliteConnection::RoutineWrites(const std::string& canonical) const {
  if (attached_) return RemoteRoutine(canonical).writes;
  const RoutineSpec* spec = FindRoutine(canonical, nullptr);
  return spec && spec->Writes;
}

// A savepoint begun outside a transaction would begin a deferred one: its first read takes a
// snapshot, and its first write then fails at once when another desk wrote meanwhile (SQLite
// cannot wait for a lock a snapshot already missed). So the work outside a transaction runs in
// one that holds the write lock from its start.
void SqliteConnection::Atomically(const std::string& operation, const std::function<void()>& work) {
  const bool own = !InTransaction();
  if (own) BeginWriting(operation);
  if (sqlite3_exec(db_, "SAVEPOINT KAPRO_BLOCK", nullptr, nullptr, nullptr) != SQLITE_OK) {
    const EDatabaseError error = ErrorFromSqlite(db_, "SAVEPOINT");
    if (own) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    throw error;
  }
  // A routine that committed or rolled back (on this or an attached connection) has ended
  // the savepoint with the transaction; then there is nothing left to release.
  auto end = [this](const char* sql) {
    if (!InTransaction()) return;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK &&
        std::string_view(sqlite3_errmsg(db_)).find("no such savepoint") == std::string_view::npos)
      ThrowSqlite(db_, sql);
  };
  try {
    work();
  } catch (...) {
    try {
      end("ROLLBACK TO KAPRO_BLOCK");
      KeepSequences();
      end("RELEASE KAPRO_BLOCK");
      // Its writes are undone; what is left to commit is the numbers it drew.
      if (own && InTransaction()) Commit();
      if (!InTransaction()) ForgetSequences();
    } catch (const EDatabaseError&) {
      // The block's own failure is the one to report.
      if (own && InTransaction()) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    throw;
  }
  end("RELEASE KAPRO_BLOCK");
  if (own && InTransaction()) {
    try {
      Commit();
    } catch (...) {
      if (InTransaction()) Rollback();
      throw;
    }
  }
  if (!InTransaction()) ForgetSequences();
}

// ---- routines -----------------------------------------------------------------------------

const RoutineSpec* SqliteConnection::FindRoutine(std::string_view name,
                                                 std::string* canonical) const {
  std::string key = UpperAscii(name);
  auto it = routines_.find(key);
  if (it == routines_.end()) {  // the owner defaults to KAPRO; build that key only when needed
    key.insert(0, "KAPRO.");
    it = routines_.find(key);
    if (it == routines_.end()) return nullptr;
  }
  if (canonical) *canonical = std::move(key);
  return &it->second;
}

RoutineKind SqliteConnection::Resolve(const std::string& name, std::string& canonical) const {
  if (attached_) {
    const Remote& r = RemoteRoutine(name);
    canonical = r.canonical;
    return r.kind;
  }
  if (FindRoutine(name, &canonical)) return RoutineKind::Scalar;
  for (const std::string& key : {name, "KAPRO." + name}) {
    if (tables_.count(key)) {
      canonical = key;
      return RoutineKind::Table;
    }
  }
  return RoutineKind::None;
}

void SqliteConnection::RegisterRoutine(std::string_view fullName, RoutineSpec spec) {
  Refuse("registrar rotinas");
  const std::string name = UpperAscii(fullName);
  RoutineSpec& registered = routines_[name] = std::move(spec);  // a map node keeps its address
  glue_.push_back(std::make_unique<ScalarGlue>(ScalarGlue{this, name, &registered}));
  auto fn = [](sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    auto* glue = static_cast<ScalarGlue*>(sqlite3_user_data(ctx));
    try {
      std::vector<Variant> args;
      args.reserve(static_cast<size_t>(argc));
      for (int k = 0; k < argc; ++k) args.push_back(VariantFromValue(argv[k]));
      ResultVariant(ctx, glue->conn->Invoke(*glue->spec, glue->name, args));
    } catch (const std::exception&) {
      ResultCurrentError(ctx);
    }
  };
  ownFunctions_.insert(SqliteName(name));
  routineReturns_[SqliteName(name)] = registered.Returns;
  if (sqlite3_create_function_v2(db_, FunctionName(SqliteName(name)).c_str(), -1, SQLITE_UTF8,
                                 glue_.back().get(), fn, nullptr, nullptr, nullptr) != SQLITE_OK)
    ThrowSqlite(db_, name);
  cache_.clear();
}

void SqliteConnection::RegisterTableFunction(std::string_view fullName, TableFunctionSpec spec) {
  Refuse("registrar rotinas");
  const std::string name = UpperAscii(fullName);
  const bool known = tables_.count(name) > 0;
  tables_[name] = std::move(spec);  // the node keeps its address, so a known module sees it
  if (!known) RegisterTableModule(*this, FunctionName(SqliteName(name)), tables_[name]);
  cache_.clear();
}

bool SqliteConnection::HasRoutine(std::string_view fullName) const {
  std::string canonical;
  return Resolve(UpperAscii(fullName), canonical) != RoutineKind::None;
}

Variant SqliteConnection::CallRoutine(std::string_view fullName, std::vector<Variant>& args) {
  if (attached_) {
    std::string sql = "SELECT KAPRO_CALL(?1";
    for (size_t k = 0; k < args.size(); ++k) sql += ", ?" + std::to_string(k + 2);
    std::vector<Variant> values{Variant(std::string(fullName))};
    values.insert(values.end(), args.begin(), args.end());
    const std::vector<Variant> out =
        DecodeValues(Scalar(db_, (sql + ")").c_str(), values).AsString());
    for (size_t k = 0; k < args.size() && k + 1 < out.size(); ++k) args[k] = out[k + 1];
    return out.at(0);
  }
  const RoutineSpec* spec = FindRoutine(fullName, nullptr);
  if (!spec)
    throw EDatabaseError("A rotina " + UpperAscii(fullName) + " não está disponível", -6550);
  if (spec->ReadsOnly || InTransaction()) return Invoke(*spec, fullName, args);
  Variant result;
  Atomically(UpperAscii(fullName), [&] { result = Invoke(*spec, fullName, args); });
  return result;
}

Variant SqliteConnection::Invoke(const RoutineSpec& spec, std::string_view fullName,
                                 std::vector<Variant>& args) {
  const int n = static_cast<int>(args.size());
  if (n < spec.MinArgs || (spec.MaxArgs >= 0 && n > spec.MaxArgs))
    throw EDatabaseError(
        "Número ou tipos de argumentos errados na chamada de '" + std::string(fullName) + "'",
        -6550);
  RoutineCall call{*this, args};
  return spec.Body(call);
}

std::vector<ParamMode> SqliteConnection::ModesOf(const std::string& routine) const {
  if (attached_) return RemoteRoutine(UpperAscii(routine)).modes;
  const RoutineSpec* spec = FindRoutine(routine, nullptr);
  return spec ? spec->Modes : std::vector<ParamMode>{};
}

// ---- sequences ----------------------------------------------------------------------------

std::string SqliteConnection::SequenceName(const std::string& name) const {
  const std::string upper = UpperAscii(name);
  return upper.find('.') == std::string::npos ? "KAPRO." + upper : upper;
}

// A number is drawn under the database's write lock, so no two connections draw the same one.
// Inside a transaction the numbers drawn are also kept here: a rollback (of the transaction,
// of a block or of a failed statement) takes them back from the table, and they are written
// back (KeepSequences) and drawn past (the ?2 below), so that none is ever given twice.
// In a transaction of StartTransaction the lock is held to its end and every way out of it
// writes the numbers back: after a sequence's first number there, the next ones are counted
// here without a statement.
int64_t SqliteConnection::NextVal(std::string_view name) {
  if (name != lastName_) {
    lastSequence_ = SequenceName(std::string(name));
    lastName_ = name;
    lastCounted_ = {};
  }
  const std::string& seq = lastSequence_;
  if (InTransaction()) {
    if (!lastCounted_.step)
      if (auto counted = counted_.find(seq); counted != counted_.end())
        lastCounted_ = {&given_.at(seq), &counted->second, &currval_[seq]};
    if (lastCounted_.step) {
      *lastCounted_.given += *lastCounted_.step;
      return *lastCounted_.current = *lastCounted_.given;
    }
  }
  const std::string& draw = draw_;
  const std::string& read = read_;
  // Prepared once per connection; before the first sequence exists there is nothing to draw.
  for (auto [slot, sql] : {std::pair{&nextVal_, &draw}, std::pair{&lastVal_, &read}})
    if (!*slot && sqlite3_prepare_v3(db_, sql->c_str(), -1, SQLITE_PREPARE_PERSISTENT, slot,
                                     nullptr) != SQLITE_OK) {
      sqlite3_finalize(*slot);
      *slot = nullptr;
      throw EDatabaseError("A sequência " + seq + " não existe", -2289);
    }
  sqlite3_bind_text(nextVal_, 1, seq.c_str(), static_cast<int>(seq.size()), SQLITE_STATIC);
  const auto given = given_.find(seq);
  if (given != given_.end())
    sqlite3_bind_int64(nextVal_, 2, given->second);
  else
    sqlite3_bind_null(nextVal_, 2);
  const int rc = sqlite3_step(nextVal_);
  const std::string message = rc == SQLITE_DONE ? std::string() : sqlite3_errmsg(db_);
  sqlite3_reset(nextVal_);
  sqlite3_clear_bindings(nextVal_);
  if ((rc & 0xff) == SQLITE_BUSY) throw BusyError(draw);
  if (rc != SQLITE_DONE) throw EDatabaseError(message, rc, draw);
  if (sqlite3_changes(db_) == 0) throw EDatabaseError("A sequência " + seq + " não existe", -2289);
  sqlite3_bind_text(lastVal_, 1, seq.c_str(), static_cast<int>(seq.size()), SQLITE_STATIC);
  const int found = sqlite3_step(lastVal_);
  const int64_t value = found == SQLITE_ROW ? sqlite3_column_int64(lastVal_, 0) : 0;
  const int64_t increment = found == SQLITE_ROW ? sqlite3_column_int64(lastVal_, 1) : 0;
  const std::string error = found == SQLITE_ROW ? std::string() : sqlite3_errmsg(db_);
  sqlite3_reset(lastVal_);
  sqlite3_clear_bindings(lastVal_);
  if (found != SQLITE_ROW) throw EDatabaseError(error, found, read);
  currval_[seq] = value;
  if (InTransaction()) given_[seq] = value;
  if (ownTransaction_ && InTransaction()) counted_[seq] = increment;
  return value;
}

void SqliteConnection::KeepSequences() {
  for (SqliteConnection* file : files_) file->KeepSequences();
  if (attached_) {
    Scalar(db_, "SELECT KAPRO_SEQUENCES(1)", {});
    return;
  }
  const std::string sql = "UPDATE " + sequenceTable_ +
                          " SET LAST_VALUE = ?2 WHERE NAME = ?1 AND "
                          "(LAST_VALUE - ?2) * INCREMENT_BY < 0";
  for (const auto& [seq, value] : given_)
    Scalar(db_, sql.c_str(), {Variant(seq), Variant(static_cast<long long>(value))});
}

void SqliteConnection::ForgetSequences() {
  for (SqliteConnection* file : files_) file->ForgetSequences();
  if (attached_) {
    Scalar(db_, "SELECT KAPRO_SEQUENCES(0)", {});
    return;
  }
  given_.clear();
  EndCounting();
}

void SqliteConnection::EndCounting() {
  ownTransaction_ = false;
  counted_.clear();
  lastCounted_ = {};
}

int64_t SqliteConnection::CurrVal(const std::string& name) const {
  const std::string seq = SequenceName(name);
  auto it = currval_.find(seq);
  if (it == currval_.end())
    throw EDatabaseError("A sequência " + seq + ".CURRVAL ainda não foi definida nesta sessão",
                         -8002);
  return it->second;
}

// ---- SqliteStatement ----------------------------------------------------------------------

SqliteStatement::SqliteStatement(SqliteConnection& conn, std::unique_ptr<Prepared> prepared)
    : conn_(conn), p_(std::move(prepared)), values_(p_->params.size()) {}

SqliteStatement::~SqliteStatement() {
  if (ownTransaction_) {
    try {
      Close();
    } catch (const EDatabaseError&) {
      // Nothing to report to: the commit failed and its transaction is rolled back.
    }
  }
  conn_.Recycle(std::move(p_));
}

void SqliteStatement::EndOwnTransaction(bool ok) {
  if (!ownTransaction_) return;
  ownTransaction_ = false;
  if (!conn_.InTransaction()) return;  // a routine committed it
  if (ok) {
    try {
      conn_.Commit();
      return;
    } catch (const EDatabaseError&) {
      if (conn_.InTransaction()) conn_.Rollback();
      throw;
    }
  }
  conn_.Rollback();
}

const std::string& SqliteStatement::ParamName(int index) const {
  if (index < 0 || index >= ParamCount())
    throw EDatabaseError("índice de parâmetro " + std::to_string(index) + " fora dos limites", 0,
                         p_->sql);
  return p_->params[static_cast<size_t>(index)];
}

void SqliteStatement::SetParam(int index, const Variant& value) {
  if (static_cast<size_t>(index) >= values_.size()) ParamName(index);  // raises the error
  values_[static_cast<size_t>(index)] = value;
}

const Variant& SqliteStatement::Param(int index) const {
  ParamName(index);
  return values_[static_cast<size_t>(index)];
}

void SqliteStatement::ClearParams() {
  for (Variant& v : values_) v = Variant();
}

void SqliteStatement::Close() {
  if (p_->stmt) sqlite3_reset(p_->stmt);
  active_ = row_ = false;
  EndOwnTransaction(true);
}

void SqliteStatement::Execute() {
  conn_.CountStatement();
  try {
    Run();
  } catch (const EDatabaseError& e) {
    if (!e.Statement().empty()) throw;
    throw EDatabaseError(e.what(), e.Code(), p_->sql);
  }
}

void SqliteStatement::Run() {
  if (active_) Close();  // one stepped to its end is reset already
  rowsAffected_ = 0;
  switch (p_->kind) {
    case Prepared::Kind::NoOp:
      return;
    case Prepared::Kind::SetRole:
      ExecuteSetRole();
      return;
    case Prepared::Kind::CreateSequence:
      ExecuteCreateSequence();
      return;
    case Prepared::Kind::Block:
      conn_.Atomically(p_->sql, [&] {
        RunBlock(conn_, p_->block, p_->params, values_,
                 [this](const std::string& routine) { return conn_.ModesOf(routine); });
      });
      return;
    case Prepared::Kind::Plain:
      break;
  }
  sqlite3_stmt* stmt = p_->stmt;
  // A query steps later, after SetParam may have changed its values: SQLite copies its texts. A
  // statement stepped here reads them in place from values_, and its bindings are cleared before
  // it returns, so no pointer outlives the step (the prepared statement may serve another).
  const bool query = sqlite3_column_count(stmt) > 0;
  struct Cleared {
    sqlite3_stmt* stmt;
    ~Cleared() {
      if (stmt) sqlite3_clear_bindings(stmt);
    }
  } cleared{query ? nullptr : stmt};
  for (size_t k = 0; k < values_.size(); ++k) {
    const int index = static_cast<int>(k + 1);
    const sqlite3_destructor_type texts = query ? SQLITE_TRANSIENT : SQLITE_STATIC;
    const int rc = k < p_->paramScales.size() && p_->paramScales[k]
                       ? BindStoredNumber(stmt, index, values_[k], *p_->paramScales[k], texts)
                       : BindVariant(stmt, index, values_[k], texts);
    if (rc != SQLITE_OK) conn_.Fail(p_->sql);
  }
  if (p_->writes && !conn_.InTransaction()) {
    conn_.BeginWriting(p_->sql);
    ownTransaction_ = true;
  }
  if (query) {
    active_ = true;
    return;
  }
  int rc;
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
  }
  if (rc != SQLITE_DONE) {
    const EDatabaseError error = ErrorFromSqlite(conn_.Handle(), p_->sql);
    sqlite3_reset(stmt);
    EndOwnTransaction(false);
    throw error;
  }
  rowsAffected_ = sqlite3_changes64(conn_.Handle());
  sqlite3_reset(stmt);
  EndOwnTransaction(true);
  if (p_->ddl) conn_.ForgetStatements();  // their result columns may have changed
}

bool SqliteStatement::Next() {
  if (!active_) return row_ = false;
  const int rc = sqlite3_step(p_->stmt);
  if (rc == SQLITE_ROW) {
    row_ = true;
    if (!settled_) {
      // Another connection may have changed the schema since the statement was prepared.
      if (sqlite3_column_count(p_->stmt) != ColumnCount()) p_->Describe();
      SettleTypes();
    }
    return true;
  }
  active_ = row_ = false;
  if (rc != SQLITE_DONE) {
    const EDatabaseError error = ErrorFromSqlite(conn_.Handle(), p_->sql);
    sqlite3_reset(p_->stmt);
    EndOwnTransaction(false);
    throw error;
  }
  sqlite3_reset(p_->stmt);
  EndOwnTransaction(true);
  return false;
}

void SqliteStatement::SettleTypes() {
  settled_ = true;
  for (size_t i = 0; i < p_->columns.size(); ++i) {
    if (p_->typeKnown[i]) continue;
    sqlite3_value* v = sqlite3_column_value(p_->stmt, static_cast<int>(i));
    switch (sqlite3_value_type(v)) {
      // A number an expression gives is a NUMBER without a scale, as on the server: a whole
      // first value must not make a later row's fraction an integer column's.
      case SQLITE_INTEGER:
      case SQLITE_FLOAT:
        p_->columns[i].Type =
            sqlite3_value_subtype(v) == kDateSubtype ? FieldType::Date : FieldType::Float;
        break;
      case SQLITE_TEXT:
        p_->columns[i].Type = FieldType::String;
        break;
      case SQLITE_BLOB:
        p_->columns[i].Type = FieldType::Blob;
        break;
      default:
        continue;  // Null tells nothing; the next statement's first row may
    }
    p_->typeKnown[i] = true;
  }
}

void SqliteStatement::FailColumn(int index) const {
  if (!row_) throw EDatabaseError("nenhum registro corrente", 0, p_->sql);
  throw EDatabaseError("índice de coluna " + std::to_string(index) + " fora dos limites", 0,
                       p_->sql);
}

const Column& SqliteStatement::ColumnAt(int index) const {
  if (index < 0 || index >= ColumnCount())
    throw EDatabaseError("índice de coluna " + std::to_string(index) + " fora dos limites", 0,
                         p_->sql);
  return p_->columns[static_cast<size_t>(index)];
}

int SqliteStatement::FindColumn(std::string_view name) const {
  for (size_t i = 0; i < p_->columns.size(); ++i)
    if (EqualsNoCase(p_->columns[i].Name, name)) return static_cast<int>(i);
  return -1;
}

bool SqliteStatement::IsNull(int index) const {
  CheckColumn(index);
  return sqlite3_column_type(p_->stmt, index) == SQLITE_NULL;
}

int64_t SqliteStatement::AsInteger(int index) const {
  CheckColumn(index);
  if (sqlite3_column_type(p_->stmt, index) == SQLITE_INTEGER)
    return sqlite3_column_int64(p_->stmt, index);
  return Value(index).IsNull() ? 0 : Value(index).AsInteger();
}

double SqliteStatement::AsFloat(int index) const {
  CheckColumn(index);
  const int type = sqlite3_column_type(p_->stmt, index);
  if (type == SQLITE_FLOAT || type == SQLITE_INTEGER) return sqlite3_column_double(p_->stmt, index);
  if (type == SQLITE_NULL) return 0;
  return Value(index).AsFloat();
}

std::string SqliteStatement::AsString(int index) const {
  CheckColumn(index);
  const int type = sqlite3_column_type(p_->stmt, index);
  if (type == SQLITE_TEXT || type == SQLITE_BLOB) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(p_->stmt, index));
    return std::string(text, static_cast<size_t>(sqlite3_column_bytes(p_->stmt, index)));
  }
  return Value(index).AsString();
}

TDateTime SqliteStatement::AsDateTime(int index) const {
  CheckColumn(index);
  const int type = sqlite3_column_type(p_->stmt, index);
  if (type == SQLITE_FLOAT || type == SQLITE_INTEGER)
    return TDateTime(sqlite3_column_double(p_->stmt, index));
  if (type == SQLITE_NULL) return TDateTime(0);
  return Value(index).AsDateTime();
}

std::string SqliteStatement::AsBlob(int index) const {
  CheckColumn(index);
  const void* data = sqlite3_column_blob(p_->stmt, index);
  return std::string(static_cast<const char*>(data),
                     static_cast<size_t>(sqlite3_column_bytes(p_->stmt, index)));
}

Variant SqliteStatement::Value(int index) const {
  CheckColumn(index);
  return VariantFromValue(sqlite3_column_value(p_->stmt, index),
                          p_->columns[static_cast<size_t>(index)].Type);
}

void SqliteStatement::ReadValues(std::pmr::vector<Variant>& out) const {
  if (!row_) throw EDatabaseError("nenhum registro corrente", 0, p_->sql);
  // Read once: the values written below could alias them as far as the compiler knows.
  sqlite3_stmt* stmt = p_->stmt;
  const Column* columns = p_->columns.data();
  const int count = static_cast<int>(p_->columns.size());
  for (int i = 0; i < count; ++i)
    WithValue(sqlite3_column_value(stmt, i), columns[i].Type,
              [&out](auto&& made) { out.emplace_back(made); });
}

void SqliteStatement::ExecuteSetRole() {
  EnableRole(conn_, {p_->words[0], p_->words[1], p_->sql}, values_);
}

void SqliteStatement::ExecuteCreateSequence() {
  // CREATE SEQUENCE name [START WITH n] [INCREMENT BY n] [other options ignored]
  const auto& w = p_->words;
  int64_t start = 1, increment = 1;
  // The number after words k and k+1, with an optional sign word.
  auto number = [&](size_t k, int64_t& value) {
    size_t at = k + 2;
    const bool negative = at < w.size() && w[at] == "-";
    if (negative) ++at;
    if (at >= w.size() || w[at].empty() ||
        w[at].find_first_not_of("0123456789") != std::string::npos)
      throw EDatabaseError("Número inválido na definição da sequência", -1722, p_->sql);
    value = std::stoll(w[at]) * (negative ? -1 : 1);
  };
  for (size_t k = 3; k + 1 < w.size(); ++k) {
    if (w[k] == "START" && w[k + 1] == "WITH") number(k, start);
    if (w[k] == "INCREMENT" && w[k + 1] == "BY") number(k, increment);
  }
  const std::string create =
      "CREATE TABLE IF NOT EXISTS " + conn_.SequenceTable() +
      " (NAME TEXT PRIMARY KEY, LAST_VALUE INTEGER NOT NULL, INCREMENT_BY INTEGER NOT NULL)";
  if (sqlite3_exec(conn_.Handle(), create.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
    conn_.Fail(p_->sql);
  const std::string insert = "INSERT INTO " + conn_.SequenceTable() + " VALUES (?1, ?2, ?3)";
  sqlite3_stmt* stmt = nullptr;
  sqlite3_prepare_v2(conn_.Handle(), insert.c_str(), -1, &stmt, nullptr);
  const std::string name = w[2].find('.') == std::string::npos ? "KAPRO." + w[2] : w[2];
  sqlite3_bind_text(stmt, 1, name.c_str(), -1, SQLITE_TRANSIENT);
  sqlite3_bind_int64(stmt, 2, start - increment);
  sqlite3_bind_int64(stmt, 3, increment);
  const int rc = sqlite3_step(stmt);
  sqlite3_finalize(stmt);
  if (rc != SQLITE_DONE) {
    if (rc == SQLITE_CONSTRAINT || (rc & 0xff) == SQLITE_CONSTRAINT)
      throw EDatabaseError("O nome já é usado por um objeto existente", -955, p_->sql);
    conn_.Fail(p_->sql);
  }
}

}  // namespace kapro::db
