#include "platform/db/pg_connection.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <iterator>
#include <thread>
#include <utility>

#include "platform/db/dialect.h"
#include "platform/db/expression_types.h"
#include "platform/db/oracle_format.h"

namespace kapro::db {

extern const char* const kPgFunctionsSql;  // pg_functions.sql, embedded at build time

namespace {

// Advisory locks of the database: the functions schema's installation, and the write lock of
// transactions.
constexpr int64_t kInstallLock = 0x4B41505253595331LL;
constexpr int64_t kWriteLock = kInstallLock + 1;

// The schemas a statement names (the first part of a dotted name of the system's schemas).
std::vector<std::string> SchemasOf(const std::vector<Token>& tokens) {
  std::vector<std::string> schemas;
  for (size_t i = 0; i + 1 < tokens.size(); ++i) {
    if (tokens[i].Kind != TokenKind::Ident || !IsSymbol(tokens, i + 1, ".")) continue;
    const std::string name = UpperAscii(tokens[i].Text);
    if (IsSchemaName(name) && std::find(schemas.begin(), schemas.end(), name) == schemas.end())
      schemas.push_back(name);
  }
  return schemas;
}

}  // namespace

EDatabaseError ResultError(const PGresult* res, PGconn* conn, const std::string& sql,
                           bool sequences) {
  const char* state = res ? PQresultErrorField(res, PG_DIAG_SQLSTATE) : nullptr;
  const char* primary = res ? PQresultErrorField(res, PG_DIAG_MESSAGE_PRIMARY) : nullptr;
  const char* schema = res ? PQresultErrorField(res, PG_DIAG_SCHEMA_NAME) : nullptr;
  const char* constraint = res ? PQresultErrorField(res, PG_DIAG_CONSTRAINT_NAME) : nullptr;
  return pg::ServerError(state ? state : "", primary ? primary : PQerrorMessage(conn), sql,
                         sequences, schema ? schema : "", constraint ? constraint : "");
}

bool IsServerDatabase(std::string_view database) {
  for (const char* start : {"postgresql://", "postgres://", "service=", "host=", "dbname="})
    if (database.size() >= std::strlen(start) &&
        EqualsNoCase(database.substr(0, std::strlen(start)), start))
      return true;
  return false;
}

// ---- PgConnection -------------------------------------------------------------------------

namespace {

// A password written in the connection text (postgresql://user:secret@host) would travel in
// command lines and settings shown to users: it is refused.
void RefusePasswordInText(const std::string& database) {
  char* error = nullptr;
  PQconninfoOption* options = PQconninfoParse(database.c_str(), &error);
  if (error) PQfreemem(error);
  bool password = false;
  for (PQconninfoOption* o = options; o && o->keyword; ++o)
    if (std::strcmp(o->keyword, "password") == 0 && o->val && *o->val) password = true;
  PQconninfoFree(options);
  if (password)
    throw EDatabaseError(
        "o texto de conexão contém uma senha: informe-a nas configurações (Password), no "
        "arquivo de senhas ou no arquivo de serviço",
        -1017);
}

// The quoted name that follows `before` in libpq's message ("" when the message has none).
std::string QuotedAfter(const std::string& message, const std::string& before) {
  const size_t at = message.find(before + "\"");
  if (at == std::string::npos) return {};
  const size_t start = at + before.size() + 1;
  const size_t end = message.find('"', start);
  return end == std::string::npos ? std::string() : message.substr(start, end - start);
}

// Why a connection failed, in the operator's words, from what the connection was asked (host,
// port, database) and the kind of libpq's failure; libpq's own text for a failure of no known
// kind.
std::string ConnectFailureReason(PGconn* pg, const std::string& message) {
  const std::string host = PQhost(pg) ? PQhost(pg) : "";
  const std::string port = PQport(pg) ? PQport(pg) : "";
  const bool socket = !host.empty() && (host.front() == '/' || host.front() == '@');
  if (const std::string name = QuotedAfter(message, "could not translate host name ");
      !name.empty())
    return "servidor desconhecido: " + name;
  if (const std::string service = QuotedAfter(message, "definition of service "); !service.empty())
    return "serviço desconhecido: " + service;
  if (const std::string file = QuotedAfter(message, "service file "); !file.empty())
    return "arquivo de serviço não encontrado: " + file;
  if (message.find("does not exist") != std::string::npos)
    if (const std::string database = QuotedAfter(message, "database "); !database.empty())
      return "o banco de dados \"" + database + "\" não existe";
  if (message.find("Connection refused") != std::string::npos ||
      (socket && message.find("No such file or directory") != std::string::npos))
    return socket ? "nenhum servidor atende no socket " + host + ", porta " + port
                  : "o servidor " + host + ", porta " + port + ", recusou a conexão";
  if (message.find("timeout expired") != std::string::npos ||
      message.find("timed out") != std::string::npos)
    return "o servidor " + host + ", porta " + port + ", não respondeu a tempo";
  return message;
}

// The desk's time zone as the server's POSIX form of its present offset ("<-0300>+03:00" is
// three hours behind UTC): SYSDATE in the server's SQL and routines is then the desk's clock,
// as in the statements, which bind the desk's own time.
std::string DeskTimeZone() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  const long east = local.tm_gmtoff;
  const long hours = std::labs(east) / 3600, minutes = std::labs(east) / 60 % 60;
  char zone[64];
  std::snprintf(zone, sizeof zone, "<%c%02ld%02ld>%c%02ld:%02ld", east < 0 ? '-' : '+', hours,
                minutes, east < 0 ? '+' : '-', hours, minutes);
  return zone;
}

// A session of the system on the server (dbname: a connection text or a database's name) as
// `user` (empty: libpq's default) with `password` (empty: the password or service file).
// A lock another session holds (the write lock, a row) is waited for `esperaMs` at most, as the
// embedded back end's busy timeout, then the statement fails (55P03). Raises -1017 when the
// server refuses the user or the password.
PGconn* PgLogon(const std::string& dbname, const std::string& user, const std::string& password,
                int esperaMs) {
  const std::string options =
      "-c search_path=kapro_sys,pg_catalog,public -c DateStyle=ISO -c TimeZone=" + DeskTimeZone() +
      " -c extra_float_digits=3 -c lock_timeout=" + std::to_string(std::max(esperaMs, 1));
  std::vector<const char*> keys{"dbname", "options", "client_encoding", "application_name"};
  std::vector<const char*> values{dbname.c_str(), options.c_str(), "UTF8", "kapro"};
  // A user name is a role's name, unquoted: the server keeps it in lower case.
  const std::string lower = LowerAscii(user);
  if (!lower.empty()) {
    keys.push_back("user");
    values.push_back(lower.c_str());
  }
  if (!password.empty()) {
    keys.push_back("password");
    values.push_back(password.c_str());
  }
  keys.push_back(nullptr);
  values.push_back(nullptr);
  PGconn* pg = PQconnectdbParams(keys.data(), values.data(), 1);
  if (PQstatus(pg) != CONNECTION_OK) {
    if (!pg) throw EDatabaseError("memória insuficiente", -12541);
    std::string message = PQerrorMessage(pg);
    while (!message.empty() && message.back() == '\n') message.pop_back();
    const std::string reason = ConnectFailureReason(pg, message);
    PQfinish(pg);
    if (message.find("authentication failed") != std::string::npos ||
        message.find("role \"") != std::string::npos ||
        message.find("no password supplied") != std::string::npos ||
        message.find("not permitted to log in") != std::string::npos)
      throw EDatabaseError("usuário/senha inválidos; logon negado", -1017);
    throw EDatabaseError(
        "Não foi possível conectar ao servidor do banco de dados.\nDetalhe: " + reason, -12541);
  }
  PQsetNoticeProcessor(
      pg, [](void*, const char*) {}, nullptr);  // notices are no errors
  return pg;
}

}  // namespace

// Complete before the constructors, whose unwinding destroys the batch.
struct PgConnection::Parameters {
  std::vector<pg::Bound> Bound;
  std::vector<const char*> Data;
  std::vector<Oid> Types;
  std::vector<int> Lengths, Formats;
  int Count() const { return static_cast<int>(Data.size()); }
};

struct PgConnection::Batched {
  std::shared_ptr<const PgPrepared> Statement;
  std::unique_ptr<Parameters> Values;  // Data points into Bound
};

struct PgConnection::InFlight {
  enum class Step { Opening, Utility, Parse, Statement };
  struct Item {
    const PgPrepared* Statement;
    const Parameters* Values;
    Guard Guarded;
    std::string Key, Name;
    bool Parse = false, Parsed = false;
  };
  std::vector<Batched> Batch;
  std::vector<std::string> Opening;
  std::vector<Item> Items;
  std::vector<std::pair<Step, size_t>> Steps;
  bool Sent = false;
};

PgConnection::PgConnection(const ConnectParams& params)
    : database_(params.Database), esperaMs_(params.BusyTimeoutMs) {
  // The password travels as a connection keyword, never in a command line or the URL; without
  // one libpq reads its password file or the service file.
  RefusePasswordInText(params.Database);
  pg_ = PgLogon(params.Database, params.UserName, params.Password, esperaMs_);
  handle_.Conn = pg_;
  handle_.Temporaries = &temporaries_;
  handle_.Statements = &statements_;
  handle_.Owner = this;
  try {
    Setup(params);
  } catch (...) {
    PQfinish(pg_);
    pg_ = nullptr;
    throw;
  }
}

PgConnection::PgConnection(const PgHandle& owner) : pg_(owner.Conn), attached_(true) {
  if (owner.Temporaries) temporaries_ = *owner.Temporaries;
  if (owner.Owner) owner_ = owner.Owner;
  handle_.Conn = pg_;
  handle_.Temporaries = &temporaries_;
  handle_.Statements = owner.Statements ? owner.Statements : &statements_;
  handle_.Owner = owner_;
  if (owner_ == this) session_.User = UpperAscii(PQuser(pg_));
}

PgConnection::~PgConnection() {
  if (pg_ && !attached_) PQfinish(pg_);
  if (login_) PQfinish(login_);
}

void PgConnection::Setup(const ConnectParams&) {
  InstallFunctions();
  // Long texts (a return's whole file) compressed by lz4, several times cheaper for the server
  // than its default; a server without it keeps its own.
  PQclear(PQexec(pg_, "SET default_toast_compression = lz4"));
  session_.User = UpperAscii(PQuser(pg_));
  ReadUserId();
}

void PgConnection::ReadUserId() {
  // The user's id: KAPRO.DB_USER's where the database has it (and the user may read it), else
  // the server's.
  SendBatch();
  const std::string user = Session().User;
  const char* values[] = {user.c_str()};
  for (const char* sql : {"SELECT oid FROM pg_roles WHERE rolname = lower($1)",
                          "SELECT USER_ID FROM kapro.db_user WHERE USERNAME = upper($1)"}) {
    PGresult* res = AskParams(sql, 1, nullptr, values, nullptr, nullptr, 0);
    if (PQresultStatus(res) == PGRES_TUPLES_OK && PQntuples(res) == 1)
      Session().UserId = std::atoll(PQgetvalue(res, 0, 0));
    PQclear(res);
  }
}

PGresult* PgConnection::Ask(const char* sql) {
  CollectAhead();
  SendOpening();
  ++handle_.Statements->RoundTrips;
  ++handle_.Statements->Run;
  return PQexec(pg_, sql);
}

PGresult* PgConnection::AskParams(const char* sql, int count, const Oid* types,
                                  const char* const* values, const int* lengths, const int* formats,
                                  int resultFormat) {
  CollectAhead();
  SendOpening();
  ++handle_.Statements->RoundTrips;
  ++handle_.Statements->Run;
  return PQexecParams(pg_, sql, count, types, values, lengths, formats, resultFormat);
}

void PgConnection::SendOpening() {
  if (owner_->opening_.empty()) return;
  std::string sql;
  for (const std::string& statement : owner_->opening_) sql += statement + ";";
  owner_->opening_.clear();
  ++handle_.Statements->RoundTrips;
  PGresult* res = PQexec(pg_, sql.c_str());
  if (PQresultStatus(res) == PGRES_COMMAND_OK || PQresultStatus(res) == PGRES_TUPLES_OK) {
    PQclear(res);
    return;
  }
  const EDatabaseError error = ResultError(res, pg_, sql, false);
  PQclear(res);
  if (PQtransactionStatus(pg_) != PQTRANS_IDLE) PQclear(Ask("ROLLBACK"));
  throw error;
}

void PgConnection::Exec(const char* sql) {
  SendBatch();
  PGresult* res = Ask(sql);
  const ExecStatusType status = PQresultStatus(res);
  if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
    const EDatabaseError error = ResultError(res, pg_, sql, false);
    PQclear(res);
    throw error;
  }
  PQclear(res);
}

// The functions schema, installed once per database (under an advisory lock, so two desks
// opening a new database do not install it at once).
void PgConnection::InstallFunctions() {
  // The schema's comment names the text it was made from.
  const std::string version =
      "kapro_sys " + std::to_string(std::hash<std::string_view>()(kPgFunctionsSql));
  auto current = [&] {
    PGresult* res = PQexec(pg_,
                           "SELECT obj_description(oid, 'pg_namespace') FROM pg_namespace "
                           "WHERE nspname = 'kapro_sys'");
    const bool ok = PQresultStatus(res) == PGRES_TUPLES_OK && PQntuples(res) == 1 &&
                    PQgetvalue(res, 0, 0) == version;
    PQclear(res);
    return ok;
  };
  if (current()) return;
  const std::string lock = "SELECT pg_advisory_lock(" + std::to_string(kInstallLock) + ")";
  const std::string unlock = "SELECT pg_advisory_unlock(" + std::to_string(kInstallLock) + ")";
  // Another desk's installation is waited for to its end, however long the session's lock wait.
  Exec("SET lock_timeout = 0");
  Exec(lock.c_str());
  try {
    if (!current()) {
      Exec("SET client_min_messages = warning");
      Exec("SET check_function_bodies = off");  // bodies may name functions defined later
      Exec(kPgFunctionsSql);
      Exec(("COMMENT ON SCHEMA kapro_sys IS '" + version + "'").c_str());
      Exec("RESET client_min_messages");
      Exec("RESET check_function_bodies");
    }
  } catch (...) {
    PQclear(Ask(unlock.c_str()));
    PQclear(Ask("RESET lock_timeout"));
    throw;
  }
  Exec(unlock.c_str());
  Exec("RESET lock_timeout");
}

// The session's values as the server's settings kapro.*: what the functions schema (the
// date format) and the routines in the server read.
// Every connection of the session writes the opener's values and remembers what it wrote there,
// so an attached connection neither writes values of its own nor leaves the opener's record
// stale.
void PgConnection::SyncSession() {
  const SessionContext& s = Session();
  // A clock of its own (SetClock) is SYSDATE for the views and the routines in the server too.
  const std::string clock = owner_->clock_ ? pg::TimestampText(SysDate()) : "";
  auto& synced = owner_->synced_;
  if (synced && synced->first == s && synced->second == clock) return;
  SendBatch();  // the writes before the change run with the values they were sent under
  std::string roles;
  for (const std::string& role : s.Roles) roles += (roles.empty() ? "" : ",") + role;
  const std::string company = NumberLiteral(s.Company);
  const std::string language = std::to_string(s.Language);
  const std::string flags =
      std::string(s.NoInsert ? "1" : "0") + (s.NoUpdate ? "1" : "0") + (s.NoDelete ? "1" : "0");
  const std::string uid = std::to_string(s.UserId);
  const char* values[] = {s.DateFormat.c_str(), company.c_str(), language.c_str(), flags.c_str(),
                          roles.c_str(),        s.User.c_str(),  uid.c_str(),      clock.c_str()};
  PGresult* res = AskParams(
      "SELECT set_config('kapro.date_format', $1, false), set_config('kapro.empresa', $2, false), "
      "set_config('kapro.idioma', $3, false), set_config('kapro.no_dml', $4, false), "
      "set_config('kapro.roles', $5, false), set_config('kapro.user', $6, false), "
      "set_config('kapro.uid', $7, false), set_config('kapro.sysdate', $8, false)",
      8, nullptr, values, nullptr, nullptr, 0);
  const bool ok = PQresultStatus(res) == PGRES_TUPLES_OK;
  const EDatabaseError error = ok ? EDatabaseError("") : ResultError(res, pg_, "SET", false);
  PQclear(res);
  if (!ok) throw error;
  synced.emplace(s, clock);
}

void PgConnection::EnsureSchemas(const std::vector<std::string>& schemas) {
  for (const std::string& schema : schemas) {
    if (schemas_.count(schema)) continue;
    if (!IsSqlName(schema)) continue;
    Exec(("CREATE SCHEMA IF NOT EXISTS " + schema).c_str());
    schemas_.insert(schema);
  }
}

std::shared_ptr<const PgPrepared> PgConnection::Recast(const PgPrepared& p) {
  std::shared_ptr<const PgPrepared> again = Build(p.sql, true);
  if (p.kind == PgPrepared::Kind::Plain && !p.readOnly) cache_[p.sql] = again;
  return again;
}

std::shared_ptr<const PgPrepared> PgConnection::Build(std::string_view sql, bool cast) {
  auto p = std::make_shared<PgPrepared>();
  p->cast = cast;
  p->sql = std::string(sql);
  const std::vector<Token> tokens = Tokenize(sql);
  if (OnlyComments(tokens)) {
    p->kind = PgPrepared::Kind::NoOp;
    return p;
  }
  p->params = ParamNames(sql);
  if (ParseBlock(tokens, p->params, p->sql, p->block)) {
    p->kind = PgPrepared::Kind::Block;
    return p;
  }
  const std::vector<std::string> words = Words(tokens);
  if (ParseSetRole(tokens, words, p->role)) {
    p->kind = PgPrepared::Kind::SetRole;
    p->sql = p->role.Masked;
    return p;
  }
  if (words.empty()) {
    p->kind = PgPrepared::Kind::NoOp;
    return p;
  }
  for (size_t k = 0; k < tokens.size(); ++k)
    if (IsSymbol(tokens, k, ";") && NextCode(tokens, k) < tokens.size())
      throw EDatabaseError("Só um comando pode ser executado de cada vez", 0, p->sql);
  if (words.size() >= 5 && words[0] == "CREATE" && words[1] == "GLOBAL" &&
      words[2] == "TEMPORARY") {
    const std::string name =
        words[4].find('.') == std::string::npos ? "KAPRO." + words[4] : words[4];
    if (std::find(temporaries_.begin(), temporaries_.end(), name) == temporaries_.end()) {
      temporaries_.push_back(name);
      temporaryTables_.emplace_back(sql);
      cache_.clear();  // statements naming it were mapped to a table of the schema
    }
  }
  MappedSql mapped;
  try {
    mapped = MapToPostgres(
        tokens, temporaries_,
        [this](const std::string& name, std::string& canonical) {
          return owner_->routines_.Resolve(name, canonical);
        },
        cast);
  } catch (const EDatabaseError& e) {
    throw EDatabaseError(e.what(), e.Code(), p->sql);
  }
  // SYSDATE, USER and UID: parameters after the statement's own, bound at each execution;
  // in a definition (a view) the server's own expressions of them.
  const bool ddl = words[0] == "CREATE" || words[0] == "ALTER" || words[0] == "DROP";
  std::string text = pg::PlaceSessionValues(mapped, ddl, p->session);
  if (words.size() >= 3 && words[0] == "CREATE" && words[1] == "SEQUENCE") {
    // A descending sequence has no upper bound, as on the embedded back end (the server's
    // would be -1).
    const auto has = [&](const char* w) {
      return std::find(words.begin(), words.end(), w) != words.end();
    };
    const auto by = std::find(words.begin(), words.end(), "BY");
    if (by != words.end() && by + 1 != words.end() && *(by + 1) == "-" && !has("MAXVALUE"))
      text += std::string(" MAXVALUE 9223372036854775807") + (has("START") ? "" : " START WITH -1");
  }
  p->text = std::move(text);
  p->params = std::move(mapped.Params);
  p->dateWhenNull = std::move(mapped.DateWhenNull);
  for (const Token& t : tokens)
    if (t.Kind == TokenKind::QuotedIdent)
      p->quoted.insert(std::string(t.Text.substr(1, t.Text.size() - 2)));
  p->written = WrittenNames(p->sql);
  p->ddl = ddl;
  if (p->ddl && !(words.size() > 2 && words[1] == "GLOBAL")) p->schemas = SchemasOf(tokens);
  p->write = (words[0] == "INSERT" || words[0] == "UPDATE" || words[0] == "DELETE") &&
             std::find(words.begin(), words.end(), "RETURNING") == words.end();
  p->sequences = p->text.find("NEXTVAL(") != std::string::npos ||
                 p->text.find("CURRVAL(") != std::string::npos;
  return p;
}

std::unique_ptr<Statement> PgConnection::Prepare(std::string_view sql) {
  auto it = cache_.find(std::string(sql));
  if (it != cache_.end()) return std::make_unique<PgStatement>(*this, it->second);
  std::shared_ptr<const PgPrepared> p = Build(sql);
  if (p->kind != PgPrepared::Kind::SetRole) cache_.emplace(std::string(sql), p);
  return std::make_unique<PgStatement>(*this, std::move(p));
}

std::unique_ptr<Statement> PgConnection::PrepareReadOnly(std::string_view sql) {
  auto p = std::const_pointer_cast<PgPrepared>(Build(sql));
  const std::vector<std::string> words = Words(Tokenize(sql));
  const bool query = !words.empty() && (words[0] == "SELECT" || words[0] == "WITH");
  if (p->kind != PgPrepared::Kind::Plain || !query)
    throw EDatabaseError("Aqui só é permitida uma consulta que lê dados", 0, std::string(sql));
  p->readOnly = true;  // the server refuses its writes (a read-only savepoint or transaction)
  return std::make_unique<PgStatement>(*this, std::move(p));
}

namespace {

bool Succeeded(const PGresult* res) {
  const ExecStatusType status = PQresultStatus(res);
  return status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
}

std::string_view StateOf(const PGresult* res) {
  const char* state = PQresultErrorField(res, PG_DIAG_SQLSTATE);
  return state ? state : "";
}

bool MessageHas(const PGresult* res, std::string_view part) {
  return std::string_view(PQresultErrorMessage(res)).find(part) != std::string_view::npos;
}

// A text or Null given where nothing tells its type (a routine's argument), or where two uses
// tell two types (":o = 'D'" beside a VARCHAR2 column): a text. False when none was retyped.
bool RetypeAsText(const PGresult* res, std::vector<Oid>& types) {
  const std::string_view state = StateOf(res);
  const char* message = PQresultErrorField(res, PG_DIAG_MESSAGE_PRIMARY);
  const size_t inconsistent = pg::InconsistentParameter(state, message ? message : "");
  bool retyped = false;
  for (size_t k = 0; k < types.size(); ++k) {
    if (types[k] != 0 || (state != "42P18" && k != inconsistent)) continue;
    types[k] = pg::kText;
    retyped = true;
  }
  return retyped;
}

// Roles belong to the whole server: two databases changing one at once make the later change
// fail without effect ("tuple concurrently updated"); it is made again once the other is done.
constexpr int kConcurrentTries = 50;
constexpr auto kConcurrentPause = std::chrono::milliseconds(20);
bool ChangedConcurrently(const PGresult* res) {
  return StateOf(res) == "XX000" && MessageHas(res, "concurrently");
}

// Writes batched before they are sent: the server's answers to them wait in the client.
constexpr size_t kBatchLimit = 256;

}  // namespace

PGresult* PgConnection::Send(const std::string& text, bool savepoint) {
  SendBatch();
  for (int tries = 0;; ++tries) {
    PGresult* res = AskParams(text.c_str(), 0, nullptr, nullptr, nullptr, nullptr, 0);
    if (tries == kConcurrentTries || !ChangedConcurrently(res)) return res;
    PQclear(res);
    if (savepoint) Exec("ROLLBACK TO SAVEPOINT KAPRO_ST");
    std::this_thread::sleep_for(kConcurrentPause);
  }
}

// Sends the batch's writes under one savepoint, then the statement with what guards it, in one
// round trip: the savepoint (and the read-only mark) before it, the statement's preparation at
// its second run, its release after. On failure what ran is undone before the error result is
// given back; when a write of the batch failed, the batch is undone whole and run again a write
// at a time (RunAgain), so the failure raised is that write's, and then the statement after it.
PGresult* PgConnection::Pipeline(const PgPrepared* p, Guard guard, const Parameters* params,
                                 bool commit) {
  std::vector<Sent> statements;
  if (p) statements.push_back({p, guard, params});
  std::vector<PGresult*> results;
  size_t failed = 0;
  PGresult* failure = Pipeline(statements, commit, results, failed);
  return failure || !p ? failure : results[0];
}

PGresult* PgConnection::Pipeline(const std::vector<Sent>& statements, bool commit,
                                 std::vector<PGresult*>& results, size_t& failed) {
  InFlight flight = SendPipeline(statements, commit);
  return ReceivePipeline(flight, statements, commit, results, failed);
}

PgConnection::InFlight PgConnection::SendPipeline(const std::vector<Sent>& statements,
                                                  bool commit) {
  CollectAhead();
  InFlight flight;
  std::vector<Batched>& batch = flight.Batch = std::move(owner_->batch_);
  owner_->batch_.clear();
  const std::vector<std::string>& opening = flight.Opening = std::move(owner_->opening_);
  owner_->opening_.clear();
  std::vector<InFlight::Item>& items = flight.Items;
  for (const Batched& b : batch)
    items.push_back({b.Statement.get(), b.Values.get(), Guard::None, {}, {}, false});
  for (const Sent& sent : statements)
    items.push_back({sent.Statement, sent.Values, sent.Guarded, {}, {}, false});
  for (InFlight::Item& item : items) {
    if (item.Statement->ddl) continue;  // a definition runs once: not kept
    item.Key = pg::StatementKey(item.Statement->text, item.Values->Types);
    // A statement run once (a loader's insert) is not kept on the server: its first run is
    // unnamed and marks it; the second prepares it.
    const auto [it, first] = handle_.Statements->Names.try_emplace(item.Key);
    item.Parse = !first && it->second.empty();
    item.Name = item.Parse ? "kapro_" + std::to_string(++handle_.Statements->Count) : it->second;
    if (item.Parse) it->second = item.Name;  // a later item of the same text runs it
  }
  handle_.Statements->Run += items.size();
  using Step = InFlight::Step;
  auto& steps = flight.Steps;
  bool& sent = flight.Sent = PQenterPipelineMode(pg_) == 1;
  size_t at = 0;
  const auto utility = [&](const char* sql) {
    sent = sent && PQsendQueryParams(pg_, sql, 0, nullptr, nullptr, nullptr, nullptr, 0) == 1;
    steps.emplace_back(Step::Utility, at);
  };
  for (const std::string& statement : opening) {
    utility(statement.c_str());
    steps.back().first = Step::Opening;
  }
  for (; at < items.size(); ++at) {
    const InFlight::Item& item = items[at];
    const Parameters& values = *item.Values;
    const char* text = item.Statement->text.c_str();
    if (at == 0 && !batch.empty()) utility("SAVEPOINT KAPRO_BATCH");
    if (item.Guarded == Guard::ReadOnlyTransaction) utility("BEGIN READ ONLY");
    if (item.Guarded == Guard::Savepoint || item.Guarded == Guard::ReadOnly)
      utility("SAVEPOINT KAPRO_ST");
    if (item.Guarded == Guard::ReadOnly) utility("SET LOCAL transaction_read_only = on");
    if (item.Parse) {
      sent = sent &&
             PQsendPrepare(pg_, item.Name.c_str(), text, values.Count(), values.Types.data()) == 1;
      steps.emplace_back(Step::Parse, at);
    }
    if (item.Name.empty())
      sent = sent &&
             PQsendQueryParams(pg_, text, values.Count(), values.Types.data(), values.Data.data(),
                               values.Lengths.data(), values.Formats.data(), 0) == 1;
    else
      sent = sent && PQsendQueryPrepared(pg_, item.Name.c_str(), values.Count(), values.Data.data(),
                                         values.Lengths.data(), values.Formats.data(), 0) == 1;
    steps.emplace_back(Step::Statement, at);
    if (at + 1 == batch.size()) utility("RELEASE SAVEPOINT KAPRO_BATCH");
    if (item.Guarded == Guard::ReadOnlyTransaction) utility("COMMIT");
    if (item.Guarded == Guard::Savepoint) utility("RELEASE SAVEPOINT KAPRO_ST");
    if (item.Guarded == Guard::ReadOnly) {
      utility("ROLLBACK TO SAVEPOINT KAPRO_ST");  // undoes the read-only mark
      utility("RELEASE SAVEPOINT KAPRO_ST");
    }
  }
  if (commit) utility("COMMIT");
  sent = sent && PQpipelineSync(pg_) == 1;
  ++handle_.Statements->RoundTrips;
  return flight;
}

PGresult* PgConnection::ReceivePipeline(InFlight& flight, const std::vector<Sent>& statements,
                                        bool commit, std::vector<PGresult*>& results,
                                        size_t& failed) {
  results.assign(statements.size(), nullptr);
  failed = statements.size();
  std::vector<Batched>& batch = flight.Batch;
  const std::vector<std::string>& opening = flight.Opening;
  std::vector<InFlight::Item>& items = flight.Items;
  const bool sent = flight.Sent;
  using Step = InFlight::Step;
  // Each command gives its result and then a null; the sync ends the round trip.
  PGresult* failure = nullptr;
  size_t failedItem = items.size();
  bool unopened = false;
  for (const auto& [step, item] : sent ? flight.Steps : decltype(flight.Steps)()) {
    PGresult* res = PQgetResult(pg_);
    if (!res) break;
    while (PGresult* more = PQgetResult(pg_)) PQclear(more);
    if (step == Step::Parse && Succeeded(res)) items[item].Parsed = true;
    if (!failure && !Succeeded(res) && PQresultStatus(res) != PGRES_PIPELINE_ABORTED) {
      failure = res;
      failedItem = item;
      unopened = step == Step::Opening;
    } else if (step == Step::Statement && !failure && item >= batch.size()) {
      results[item - batch.size()] = res;
    } else {
      PQclear(res);
    }
  }
  while (PGresult* rest = PQgetResult(pg_)) PQclear(rest);  // the sync
  PQexitPipelineMode(pg_);
  if (!sent && !failure) {
    failure = PQmakeEmptyPGresult(pg_, PGRES_FATAL_ERROR);
    failedItem = 0;
  }
  // A preparation that failed or never ran (not sent, or after a failure) is not kept.
  for (const InFlight::Item& item : items)
    if (item.Parse && !item.Parsed) handle_.Statements->Names[item.Key].clear();
  if (!failure) return nullptr;
  if (unopened || (!sent && !opening.empty())) {
    // The transaction did not open: nothing of it ran.
    for (PGresult*& res : results) PQclear(std::exchange(res, nullptr));
    if (PQtransactionStatus(pg_) != PQTRANS_IDLE) PQclear(Ask("ROLLBACK"));
    return failure;
  }
  if (failedItem < batch.size()) {
    PQclear(Ask("ROLLBACK TO SAVEPOINT KAPRO_BATCH; RELEASE SAVEPOINT KAPRO_BATCH"));
    PQclear(failure);
    RunAgain(batch);
    return !statements.empty() || commit ? Pipeline(statements, commit, results, failed) : nullptr;
  }
  if (failedItem < items.size() && sent) failed = failedItem - batch.size();
  for (size_t k = failed; k < results.size(); ++k) PQclear(std::exchange(results[k], nullptr));
  const Guard undone = failedItem < items.size() ? items[failedItem].Guarded : Guard::None;
  if (undone == Guard::ReadOnlyTransaction)
    PQclear(Ask("ROLLBACK"));
  else if (undone != Guard::None)
    PQclear(Ask("ROLLBACK TO SAVEPOINT KAPRO_ST; RELEASE SAVEPOINT KAPRO_ST"));
  return failure;
}

void PgConnection::RunAgain(std::vector<Batched>& writes) {
  for (Batched& write : writes) {
    std::shared_ptr<const PgPrepared> p = write.Statement;
    PGresult* res = nullptr;
    try {
      res = RunBound(*p, *write.Values);
    } catch (const EDatabaseError& e) {
      if (e.Code() != -932 || p->cast) throw;
      p = Recast(*p);
      res = RunBound(*p, *write.Values);
    }
    PQclear(res);
  }
}

void PgConnection::DropBatch() {
  owner_->batch_.clear();
  if (!owner_->ahead_) return;
  // The writes sent ahead are read and let go: the rollback undoes them.
  const std::unique_ptr<InFlight> flight = std::move(owner_->ahead_);
  for (size_t k = 0; flight->Sent && k < flight->Steps.size(); ++k) {
    PGresult* res = PQgetResult(pg_);
    if (!res) break;
    PQclear(res);
    while (PGresult* more = PQgetResult(pg_)) PQclear(more);
  }
  while (PGresult* rest = PQgetResult(pg_)) PQclear(rest);  // the sync
  PQexitPipelineMode(pg_);
  for (const InFlight::Item& item : flight->Items)
    if (item.Parse) handle_.Statements->Names[item.Key].clear();
}

void PgConnection::SendBatch() {
  CollectAhead();
  if (owner_->batch_.empty()) return;
  PQclear(Pipeline(nullptr, Guard::None, nullptr));
}

void PgConnection::SendBatchAhead() {
  CollectAhead();
  if (owner_->batch_.empty()) return;
  SendOpening();
  owner_->ahead_ = std::make_unique<InFlight>(SendPipeline({}, false));
}

void PgConnection::CollectAhead() {
  if (!owner_->ahead_) return;
  const std::unique_ptr<InFlight> flight = std::move(owner_->ahead_);
  std::vector<PGresult*> results;
  size_t failed = 0;
  PQclear(ReceivePipeline(*flight, {}, false, results, failed));
}

void PgConnection::Batch(const std::shared_ptr<const PgPrepared>& p,
                         const std::vector<Variant>& values) {
  SyncSession();
  auto bound = std::make_unique<Parameters>(Bind(*p, values));
  owner_->batch_.push_back({p, std::move(bound)});
  if (owner_->batch_.size() >= kBatchLimit) SendBatch();
}

PgConnection::Parameters PgConnection::Bind(const PgPrepared& p,
                                            const std::vector<Variant>& values) {
  const size_t count = values.size() + p.session.size();
  Parameters params;
  params.Bound.resize(count);
  params.Data.assign(count, nullptr);
  params.Types.assign(count, 0);
  params.Lengths.assign(count, 0);
  params.Formats.assign(count, 0);
  for (size_t k = 0; k < count; ++k) {
    pg::Bound& bound = params.Bound[k];
    if (k < values.size()) {
      bound = pg::BindValue(values[k]);
    } else {
      const std::string& word = p.session[k - values.size()];
      bound = pg::BindValue(word == "SYSDATE" ? Variant(SysDate())
                            : word == "USER"  ? Variant(Session().User)
                                              : Variant(static_cast<long long>(Session().UserId)));
    }
    if (bound.Null) {
      if (k < p.dateWhenNull.size() && p.dateWhenNull[k]) params.Types[k] = pg::kTimestamp;
      continue;
    }
    params.Types[k] = bound.Type;
    params.Data[k] = bound.Text.c_str();
    params.Formats[k] = bound.Binary || pg::ReadAsBytes(bound) ? 1 : 0;
    params.Lengths[k] = static_cast<int>(bound.Text.size());
  }
  return params;
}

PGresult* PgConnection::Run(const PgPrepared& p, const std::vector<Variant>& values) {
  SyncSession();
  EnsureSchemas(p.schemas);
  Parameters params = Bind(p, values);
  return RunBound(p, params);
}

PgConnection::Guard PgConnection::GuardOf(const PgPrepared& p) const {
  const bool transaction = InTransaction();
  return p.readOnly    ? (transaction ? Guard::ReadOnly : Guard::ReadOnlyTransaction)
         : transaction ? Guard::Savepoint
                       : Guard::None;
}

void PgConnection::RunTogether(const std::vector<PgStatement*>& statements) {
  const bool plain = std::all_of(statements.begin(), statements.end(), [](PgStatement* st) {
    return st->Prepared().kind == PgPrepared::Kind::Plain;
  });
  if (!InTransaction() || !plain || statements.size() < 2) {
    for (PgStatement* st : statements) st->Execute();
    return;
  }
  SyncSession();
  std::vector<Parameters> params;
  params.reserve(statements.size());
  std::vector<Sent> sent;
  for (PgStatement* st : statements) {
    const PgPrepared& p = st->Prepared();
    EnsureSchemas(p.schemas);
    params.push_back(Bind(p, st->Values()));
    sent.push_back({&p, GuardOf(p), &params.back()});
  }
  std::vector<PGresult*> results;
  size_t failed = 0;
  PGresult* failure = Pipeline(sent, false, results, failed);
  for (size_t k = 0; k < statements.size(); ++k)
    if (results[k]) statements[k]->Take(results[k]);
  if (!failure) return;
  if (failed == statements.size()) {
    const PgPrepared& p = statements.front()->Prepared();
    const EDatabaseError error = ResultError(failure, pg_, p.sql, p.sequences);
    PQclear(failure);
    throw error;
  }
  PQclear(failure);
  for (size_t k = failed; k < statements.size(); ++k) statements[k]->Execute();
}

PGresult* PgConnection::RunBound(const PgPrepared& p, Parameters& params) {
  const Guard guard = GuardOf(p);
  bool replanned = false;
  for (int tries = 0;; ++tries) {
    PGresult* res = Pipeline(&p, guard, &params);
    if (Succeeded(res)) return res;
    const std::string_view state = StateOf(res);
    bool again = false;
    if (RetypeAsText(res, params.Types)) {
      again = true;
    } else if (state == "0A000" && !replanned && MessageHas(res, "cached plan")) {
      // A table the statement reads was changed since it was prepared: prepared again.
      replanned = again = true;
      const auto kept = handle_.Statements->Names.find(pg::StatementKey(p.text, params.Types));
      if (kept != handle_.Statements->Names.end()) {
        if (!kept->second.empty()) PQclear(Ask(("DEALLOCATE " + kept->second).c_str()));
        handle_.Statements->Names.erase(kept);
      }
    } else if (tries < kConcurrentTries && ChangedConcurrently(res)) {
      again = true;
      std::this_thread::sleep_for(kConcurrentPause);
    }
    if (!again) {
      const EDatabaseError error = ResultError(res, pg_, p.sql, p.sequences);
      PQclear(res);
      throw error;
    }
    PQclear(res);
  }
}

// A transaction writes alone, as on the embedded back end (BEGIN IMMEDIATE): the system reads
// a counter (a nosso número, a file number) and writes it back in one transaction, which two
// desks at once on the server would otherwise both read before either writes.
void PgConnection::Begin() {
  owner_->opening_ = {"BEGIN", "SELECT pg_advisory_xact_lock(" + std::to_string(kWriteLock) + ")"};
}

void PgConnection::StartTransaction() {
  if (InTransaction()) throw EDatabaseError("já há uma transação ativa", 0, "BEGIN");
  Begin();
}

void PgConnection::StartTransactionWithoutWriteLock() {
  if (InTransaction()) throw EDatabaseError("já há uma transação ativa", 0, "BEGIN");
  owner_->opening_ = {"BEGIN"};
}

void PgConnection::TakeWriteLock() {
  if (!InTransaction()) return;
  const std::string lock = "SELECT pg_advisory_xact_lock(" + std::to_string(kWriteLock) + ")";
  if (owner_->opening_.empty())
    Exec(lock.c_str());
  else
    owner_->opening_.push_back(lock);
}

void PgConnection::PlanOncePerStatement() {
  if (!InTransaction()) return;
  const char* const generic = "SET LOCAL plan_cache_mode = force_generic_plan";
  if (owner_->opening_.empty())
    Exec(generic);
  else
    owner_->opening_.emplace_back(generic);
}

// The last writes travel with COMMIT; a transaction that sent nothing has nothing to end.
void PgConnection::Commit() {
  if (!InTransaction()) return;
  if (owner_->batch_.empty() && !owner_->opening_.empty()) {
    owner_->opening_.clear();
    return;
  }
  try {
    if (owner_->batch_.empty()) {
      Exec("COMMIT");
    } else if (PGresult* res = Pipeline(nullptr, Guard::None, nullptr, true)) {
      const EDatabaseError error = ResultError(res, pg_, "COMMIT", false);
      PQclear(res);
      throw error;
    }
  } catch (const EDatabaseError&) {
    SessionSettingsUndone();  // a transaction that fails to commit is rolled back
    throw;
  }
}

void PgConnection::Rollback() {
  if (!InTransaction()) return;
  DropBatch();
  if (!owner_->opening_.empty()) {  // nothing was sent
    owner_->opening_.clear();
    return;
  }
  SessionSettingsUndone();
  Exec("ROLLBACK");
}

bool PgConnection::InTransaction() const {
  return !owner_->opening_.empty() || PQtransactionStatus(pg_) != PQTRANS_IDLE;
}

namespace {

// A prepared transaction's name goes into the statement's text: letters, digits and "_" only.
const std::string& NomeTransacaoPreparada(const std::string& gid) {
  const bool valido = !gid.empty() && gid.size() <= 64 &&
                      std::all_of(gid.begin(), gid.end(),
                                  [](unsigned char c) { return std::isalnum(c) || c == '_'; });
  if (!valido) throw EDatabaseError("nome inválido de transação preparada", 0, gid);
  return gid;
}

}  // namespace

void PgConnection::PrepareTransaction(const std::string& gid) {
  const std::string sql = "PREPARE TRANSACTION '" + NomeTransacaoPreparada(gid) + "'";
  if (!InTransaction()) throw EDatabaseError("nenhuma transação a preparar", 0, sql);
  try {
    Exec(sql.c_str());
  } catch (const EDatabaseError&) {
    if (InTransaction()) PQclear(Ask("ROLLBACK"));
    SessionSettingsUndone();
    throw;
  }
}

void PgConnection::FinishPrepared(const std::string& gid, bool commit) {
  const std::string sql = std::string(commit ? "COMMIT" : "ROLLBACK") + " PREPARED '" +
                          NomeTransacaoPreparada(gid) + "'";
  Exec(sql.c_str());
}

std::vector<std::string> PgConnection::PreparedTransactions(const std::string& prefix,
                                                            int olderThanSeconds) {
  SendBatch();
  const std::string idade = std::to_string(std::max(olderThanSeconds, 0));
  const char* valores[] = {prefix.c_str(), idade.c_str()};
  PGresult* res = AskParams(
      "SELECT gid FROM pg_catalog.pg_prepared_xacts WHERE database = current_database() AND "
      "left(gid, length($1)) = $1 AND prepared <= now() - make_interval(secs => $2::int) "
      "ORDER BY prepared",
      2, nullptr, valores, nullptr, nullptr, 0);
  if (PQresultStatus(res) != PGRES_TUPLES_OK) {
    const EDatabaseError error = ResultError(res, pg_, "pg_prepared_xacts", false);
    PQclear(res);
    throw error;
  }
  std::vector<std::string> nomes;
  for (int i = 0; i < PQntuples(res); ++i) nomes.emplace_back(PQgetvalue(res, i, 0));
  PQclear(res);
  return nomes;
}

void PgConnection::Atomically(const std::function<void()>& work) {
  const bool own = !InTransaction();
  if (own)
    Begin();
  else
    Exec("SAVEPOINT KAPRO_BLOCK");
  try {
    work();
  } catch (...) {
    // A routine that committed or rolled back has ended what was opened here.
    if (InTransaction()) {
      SessionSettingsUndone();
      DropBatch();  // made after the savepoint, which Exec sent them before
      if (own && !owner_->opening_.empty()) {
        owner_->opening_.clear();  // nothing was sent
      } else if (own) {
        PQclear(Ask("ROLLBACK"));
      } else {
        PQclear(Ask("ROLLBACK TO SAVEPOINT KAPRO_BLOCK"));
        PQclear(Ask("RELEASE SAVEPOINT KAPRO_BLOCK"));
      }
    }
    throw;
  }
  if (!InTransaction()) return;
  if (own)
    Commit();
  else
    PQclear(Ask("RELEASE SAVEPOINT KAPRO_BLOCK"));
}

// ---- users and roles -------------------------------------------------------------------------

std::string PgConnection::ServerRoleName(std::string_view role) {
  const std::string name = UpperAscii(role);
  if (name != "KAPRO_USER") return name;
  SendBatch();
  PGresult* res = Ask("SELECT current_setting('kapro.app_role', true)");
  const std::string named =
      PQresultStatus(res) == PGRES_TUPLES_OK && PQntuples(res) == 1 && !PQgetisnull(res, 0, 0)
          ? PQgetvalue(res, 0, 0)
          : "";
  PQclear(res);
  if (named.empty()) return name;
  if (!IsSqlName(named) || named.find('.') != std::string::npos)
    throw EDatabaseError("papel de aplicação inválido em kapro.app_role: " + named);
  return UpperAscii(named);
}

void PgConnection::SaveServerRole(std::string_view role, std::string_view password, bool login) {
  const std::string name = login ? UpperAscii(role) : ServerRoleName(role);
  if (!IsSqlName(name) || name.find('.') != std::string::npos)
    throw EDatabaseError("nome de papel inválido: " + name);
  const std::string lower = LowerAscii(name);
  const std::string secret(password);
  char* hash = PQencryptPasswordConn(pg_, secret.c_str(), lower.c_str(), nullptr);
  if (!hash) throw EDatabaseError(PQerrorMessage(pg_));
  const std::string verifier = hash;
  PQfreemem(hash);
  if (verifier.find('\'') != std::string::npos) throw EDatabaseError("resumo de senha inválido");
  const char* values[] = {lower.c_str()};
  SendBatch();
  PGresult* res = AskParams("SELECT 1 FROM pg_roles WHERE rolname = $1", 1, nullptr, values,
                            nullptr, nullptr, 0);
  const bool exists = PQresultStatus(res) == PGRES_TUPLES_OK && PQntuples(res) == 1;
  PQclear(res);
  const bool transaction = InTransaction();
  for (const std::string& sql :
       {exists ? std::string() : "CREATE ROLE " + name + (login ? " LOGIN NOINHERIT" : " LOGIN"),
        "ALTER ROLE " + name + (login ? " NOINHERIT" : " LOGIN") + " PASSWORD '" + verifier +
            "'"}) {
    if (sql.empty()) continue;
    if (transaction) Exec("SAVEPOINT KAPRO_ST");
    PGresult* done = Send(sql, transaction);
    const char* state = PQresultErrorField(done, PG_DIAG_SQLSTATE);
    // Another database may have made the role in between.
    const bool made =
        state && (std::string_view(state) == "42710" || std::string_view(state) == "23505");
    const bool ok = PQresultStatus(done) == PGRES_COMMAND_OK || made;
    const EDatabaseError error = ok ? EDatabaseError("") : ResultError(done, pg_, "ROLE", false);
    PQclear(done);
    if (transaction)
      Exec(ok && !made ? "RELEASE SAVEPOINT KAPRO_ST" : "ROLLBACK TO SAVEPOINT KAPRO_ST");
    if (!ok) throw error;
  }
}

void PgConnection::EnableServerRole(const SetRoleStatement& statement,
                                    const std::vector<Variant>& values) {
  const std::string role = ServerRoleName(statement.Role);
  const char* params[] = {role.c_str()};
  SendBatch();
  PGresult* res = AskParams(
      "SELECT current_user = session_user, quote_ident(current_user), "
      "EXISTS (SELECT 1 FROM pg_roles WHERE rolname = lower($1) AND "
      "has_schema_privilege(rolname, 'kapro', 'USAGE')), "
      "EXISTS (SELECT 1 FROM pg_roles WHERE rolname = lower($1) AND "
      "pg_has_role(session_user, oid, 'MEMBER'))",
      1, nullptr, params, nullptr, nullptr, 0);
  if (PQresultStatus(res) != PGRES_TUPLES_OK || PQntuples(res) != 1) {
    const EDatabaseError error = ResultError(res, pg_, statement.Masked, false);
    PQclear(res);
    throw error;
  }
  const bool own = PQgetvalue(res, 0, 0)[0] == 't';
  const std::string previous = PQgetvalue(res, 0, 1);
  const bool server = PQgetvalue(res, 0, 2)[0] == 't' && IsSqlName(role);
  const bool member = PQgetvalue(res, 0, 3)[0] == 't';
  PQclear(res);
  if (server && !member) {
    LogOnAsRole(role, statement, values);
    return;
  }
  if (server) {
    // A site whose users are still members of the role (set up before the role logged on).
    // The session's temporary tables made before are the user's: the role may use them too
    // (no other session can reach them, whatever the grant).
    Exec(
        "DO $$ DECLARE t record; BEGIN FOR t IN SELECT relname FROM pg_class WHERE relnamespace "
        "= pg_my_temp_schema() AND relkind = 'r' AND relowner = (SELECT oid FROM pg_roles WHERE "
        "rolname = current_user) LOOP EXECUTE format('GRANT ALL ON pg_temp.%I TO PUBLIC', "
        "t.relname); END LOOP; END $$");
    Exec(("SET ROLE " + role).c_str());
  }
  try {
    EnableRole(*this, statement, values);
  } catch (...) {
    if (server) Exec(own ? "RESET ROLE" : ("SET ROLE " + previous).c_str());
    throw;
  }
  if (server) ReadUserId();
}

void PgConnection::LogOnAsRole(const std::string& serverRole, const SetRoleStatement& statement,
                               const std::vector<Variant>& values) {
  if (attached_ || InTransaction())
    throw EDatabaseError("o papel é assumido ao abrir a sessão, antes de qualquer outro trabalho",
                         -1031, statement.Masked);
  const std::string password = values.empty() ? statement.Password : values[0].AsString();
  PGconn* role = nullptr;
  try {
    // The user's own session names the server; its database is this one.
    role = PgLogon(database_, serverRole, password, esperaMs_);
  } catch (const EDatabaseError& e) {
    if (e.Code() != -1017) throw;
    throw EDatabaseError("senha inválida para o papel " + statement.Role, -1979, statement.Masked);
  }
  // The user's session stays open beside it, unused, for what still holds its handle.
  PGconn* user = pg_;
  pg_ = role;
  handle_.Conn = pg_;
  try {
    EnableRole(*this, statement, values);
  } catch (...) {
    pg_ = user;
    handle_.Conn = pg_;
    PQfinish(role);
    throw;
  }
  if (login_) PQfinish(login_);
  login_ = user;
  // What the user's session had prepared and written is not on the role's; its scratch tables
  // are made again there.
  cache_.clear();
  statements_ = PgStatements{};
  schemas_.clear();
  SessionSettingsUndone();
  for (const std::string& sql : temporaryTables_) ExecSQL(sql);
  ReadUserId();
}

// ---- routines: run by the client, called from blocks and CallRoutine ------------------------

// An attached connection uses the opener's routines and clock and changes neither.
void PgConnection::Refuse(const char* what) const {
  if (attached_) throw EDatabaseError(std::string("uma conexão anexada não pode ") + what);
}

void PgConnection::SetClock(std::function<TDateTime()> clock) {
  Refuse("acertar o relógio");
  clock_ = std::move(clock);
}

void PgConnection::RegisterRoutine(std::string_view fullName, RoutineSpec spec) {
  Refuse("registrar rotinas");
  routines_.Register(fullName, std::move(spec));
  cache_.clear();  // statements naming it call the server's function of that name
}

// A table function in FROM is the server's function of that name (the module's copy, built from
// the same source); the registration tells the dialect the name.
void PgConnection::RegisterTableFunction(std::string_view fullName, TableFunctionSpec spec) {
  Refuse("registrar rotinas");
  routines_.RegisterTable(fullName, std::move(spec));
  cache_.clear();
}

bool PgConnection::HasRoutine(std::string_view fullName) const {
  return owner_->routines_.Find(fullName) != nullptr;
}

Variant PgConnection::CallRoutine(std::string_view fullName, std::vector<Variant>& args) {
  return owner_->routines_.Call(*this, fullName, args);
}

std::vector<ParamMode> PgConnection::ModesOf(const std::string& routine) const {
  return owner_->routines_.ModesOf(routine);
}

// ---- PgStatement --------------------------------------------------------------------------

PgStatement::PgStatement(PgConnection& conn, std::shared_ptr<const PgPrepared> prepared)
    : conn_(conn), p_(std::move(prepared)), values_(p_->params.size()) {}

PgStatement::~PgStatement() {
  PQclear(result_);
}

const std::string& PgStatement::ParamName(int index) const {
  if (index < 0 || index >= ParamCount())
    throw EDatabaseError("índice de parâmetro " + std::to_string(index) + " fora dos limites", 0,
                         p_->sql);
  return p_->params[static_cast<size_t>(index)];
}

int PgStatement::FindParam(std::string_view name) const {
  return FindName(p_->params, name);
}

void PgStatement::SetParam(int index, const Variant& value) {
  ParamName(index);
  values_[static_cast<size_t>(index)] = value;
}

const Variant& PgStatement::Param(int index) const {
  ParamName(index);
  return values_[static_cast<size_t>(index)];
}

void PgStatement::ClearParams() {
  for (Variant& v : values_) v = Variant();
}

void PgStatement::Close() {
  PQclear(result_);
  result_ = nullptr;
  row_ = -1;
}

void PgStatement::Execute() {
  try {
    Run();
  } catch (const EDatabaseError& e) {
    if (!e.Statement().empty()) throw;
    throw EDatabaseError(e.what(), e.Code(), p_->sql);
  }
}

void PgStatement::ExecuteBatched() {
  if (p_->kind != PgPrepared::Kind::Plain || !p_->write || !conn_.InTransaction()) {
    Execute();
    return;
  }
  Close();
  columns_.clear();
  rowsAffected_ = 0;
  try {
    conn_.Batch(p_, values_);
  } catch (const EDatabaseError& e) {
    if (!e.Statement().empty()) throw;
    throw EDatabaseError(e.what(), e.Code(), p_->sql);
  }
}

void PgStatement::Run() {
  Close();
  rowsAffected_ = 0;
  switch (p_->kind) {
    case PgPrepared::Kind::NoOp:
      return;
    case PgPrepared::Kind::SetRole:
      conn_.EnableServerRole(p_->role, values_);
      return;
    case PgPrepared::Kind::Block:
      conn_.Atomically([&] {
        RunBlock(conn_, p_->block, p_->params, values_,
                 [this](const std::string& routine) { return conn_.ModesOf(routine); });
      });
      return;
    case PgPrepared::Kind::Plain:
      break;
  }
  PGresult* result = nullptr;
  try {
    result = conn_.Run(*p_, values_);
  } catch (const EDatabaseError& e) {
    // (a batched write's failure, raised here, names that write)
    if (e.Code() != -932 || p_->cast || e.Statement() != p_->sql) throw;
    const bool readOnly = p_->readOnly;
    auto again = std::const_pointer_cast<PgPrepared>(conn_.Recast(*p_));
    if (readOnly) again->readOnly = true;
    p_ = std::move(again);
    result = conn_.Run(*p_, values_);
  }
  Take(result);
}

void PgStatement::Take(PGresult* result) {
  Close();
  result_ = result;
  const char* tuples = PQcmdTuples(result_);
  rowsAffected_ = *tuples ? std::atoll(tuples) : 0;
  if (PQresultStatus(result_) == PGRES_TUPLES_OK && PQnfields(result_) > 0) {
    Describe();
  } else {
    Close();
    columns_.clear();
  }
}

void PgStatement::Describe() {
  columns_.clear();
  for (int i = 0; i < PQnfields(result_); ++i) {
    Column c;
    c.Type = pg::ColumnType(PQftype(result_, i), PQfmod(result_, i), c);
    // An expression without an alias is named as the statement wrote it, as on SQLite.
    const std::string name = PQfname(result_, i);
    const size_t k = static_cast<size_t>(i);
    c.Name =
        p_->written.size() == static_cast<size_t>(PQnfields(result_)) && !p_->written[k].empty()
            ? p_->written[k]
        : p_->quoted.count(name) ? name
                                 : UpperAscii(name);
    columns_.push_back(std::move(c));
  }
}

bool PgStatement::Next() {
  if (!result_) return false;
  if (row_ + 1 >= PQntuples(result_)) {
    Close();
    return false;
  }
  ++row_;
  return true;
}

void PgStatement::CheckColumn(int index) const {
  if (!result_ || row_ < 0) throw EDatabaseError("nenhum registro corrente", 0, p_->sql);
  if (index < 0 || index >= ColumnCount())
    throw EDatabaseError("índice de coluna " + std::to_string(index) + " fora dos limites", 0,
                         p_->sql);
}

const char* PgStatement::Raw(int index) const {
  CheckColumn(index);
  return PQgetisnull(result_, row_, index) ? nullptr : PQgetvalue(result_, row_, index);
}

const Column& PgStatement::ColumnAt(int index) const {
  if (index < 0 || index >= ColumnCount())
    throw EDatabaseError("índice de coluna " + std::to_string(index) + " fora dos limites", 0,
                         p_->sql);
  return columns_[static_cast<size_t>(index)];
}

int PgStatement::FindColumn(std::string_view name) const {
  for (size_t i = 0; i < columns_.size(); ++i)
    if (EqualsNoCase(columns_[i].Name, name)) return static_cast<int>(i);
  return -1;
}

bool PgStatement::IsNull(int index) const {
  return Raw(index) == nullptr;
}

int64_t PgStatement::AsInteger(int index) const {
  const Variant v = Value(index);
  return v.IsNull() ? 0 : v.AsInteger();
}

double PgStatement::AsFloat(int index) const {
  const Variant v = Value(index);
  return v.IsNull() ? 0 : v.AsFloat();
}

std::string PgStatement::AsString(int index) const {
  const Variant v = Value(index);
  return v.IsNull() ? std::string() : v.AsString();
}

TDateTime PgStatement::AsDateTime(int index) const {
  const Variant v = Value(index);
  return v.IsNull() ? TDateTime(0) : v.AsDateTime();
}

std::string PgStatement::AsBlob(int index) const {
  const char* raw = Raw(index);
  if (!raw) return {};
  return PQftype(result_, index) == pg::kBytea ? pg::BytesFromText(raw) : std::string(raw);
}

Variant PgStatement::Value(int index) const {
  const char* raw = Raw(index);
  if (!raw) return Variant::Null();
  return pg::ValueFromText(PQftype(result_, index), columns_[static_cast<size_t>(index)].Type, raw);
}

void PgStatement::ReadValues(std::pmr::vector<Variant>& out) const {
  if (!result_ || row_ < 0) throw EDatabaseError("nenhum registro corrente", 0, p_->sql);
  for (int i = 0; i < ColumnCount(); ++i) out.push_back(Value(i));
}

}  // namespace kapro::db
