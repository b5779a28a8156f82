#include "database/loader.h"

#include <algorithm>
#include <filesystem>
#include <optional>

#include "database/routines/routines.h"
#include "platform/db/auth.h"
#include "platform/db/pg_connection.h"
#include "platform/db/sql_lexer.h"

namespace kapro::database {

namespace {

bool IsTemporary(std::string_view statement) {
  std::vector<std::string> words;
  for (const db::Token& t : db::Tokenize(statement)) {
    if (t.Kind != db::TokenKind::Ident) continue;
    words.push_back(db::UpperAscii(t.Text));
    if (words.size() == 3) break;
  }
  return words.size() == 3 && words[0] == "CREATE" && words[1] == "GLOBAL" &&
         words[2] == "TEMPORARY";
}

// Runs the statements of the scripts whose path starts with `folder`. A server refuses a view
// or a reference to a table that a later script creates (-942): such a statement runs again
// after the others, until a pass makes no progress.
void RunScripts(db::Connection& conn, std::string_view folder, bool temporary) {
  std::vector<std::pair<const Script*, std::string>> pending;
  for (const Script& script : Scripts())
    if (script.Path.starts_with(folder))
      for (std::string& statement : db::SplitStatements(script.Text))
        if (IsTemporary(statement) == temporary)
          pending.emplace_back(&script, std::move(statement));
  while (!pending.empty()) {
    std::vector<std::pair<const Script*, std::string>> later;
    std::optional<EDatabaseError> first;
    for (auto& [script, statement] : pending) {
      try {
        conn.ExecSQL(statement);
      } catch (const EDatabaseError& e) {
        EDatabaseError error(std::string(script->Path) + ": " + e.what(), e.Code(), e.Statement());
        if (e.Code() != -942) throw error;
        if (!first) first = error;
        later.emplace_back(script, std::move(statement));
      }
    }
    if (later.size() == pending.size()) throw *first;
    pending = std::move(later);
  }
}

// On a server: the application role's rights on every schema of the system. No user is its
// member (a demo user made one by an earlier version is no longer): a session reaches them by
// logging on as the role with its password.
void GrantRole(db::Connection& conn, const CreateOptions& options) {
  std::vector<std::string> schemas;
  for (const Script& script : Scripts()) {
    if (!script.Path.starts_with("schema/")) continue;
    const std::string_view rest = script.Path.substr(7);
    const std::string schema(rest.substr(0, rest.find('/')));
    if (std::find(schemas.begin(), schemas.end(), schema) == schemas.end())
      schemas.push_back(schema);
  }
  const std::string role = dynamic_cast<db::PgConnection&>(conn).ServerRoleName("KAPRO_USER");
  for (const std::string& schema : schemas) {
    if (!db::IsSqlName(schema)) continue;
    conn.ExecSQL("GRANT USAGE ON SCHEMA " + schema + " TO " + role);
    conn.ExecSQL("GRANT SELECT, INSERT, UPDATE, DELETE ON ALL TABLES IN SCHEMA " + schema + " TO " +
                 role);
    conn.ExecSQL("GRANT USAGE, SELECT ON ALL SEQUENCES IN SCHEMA " + schema + " TO " + role);
  }
  if (!options.DemoPassword.empty() && db::IsSqlName(options.DemoUser))
    conn.ExecSQL("REVOKE " + role + " FROM " + options.DemoUser);
}

}  // namespace

void CreateDatabase(const std::string& path, const CreateOptions& options) {
  namespace fs = std::filesystem;
  const bool server = db::IsServerDatabase(path);
  if (!server && fs::exists(path))
    throw EDatabaseError("O arquivo do banco de dados já existe: " + path);
  try {
    db::ConnectParams params;
    params.Database = path;
    params.Create = true;
    params.Password = options.ServerPassword;
    auto conn = db::Connection::Open(params);
    if (options.Clock) conn->SetClock(options.Clock);
    // On a server the schema is made in one transaction too, so a failure leaves nothing.
    if (server && conn->SelectValue("SELECT COUNT(*) FROM INFORMATION_SCHEMA.TABLES WHERE "
                                    "TABLE_SCHEMA = 'kapro' AND TABLE_NAME = 'config_kapro'")
                          .AsInteger() != 0)
      throw EDatabaseError("O banco de dados já contém as tabelas do sistema: " + path);
    db::Transaction tx(*conn);
    RunScripts(*conn, "schema/", false);
    if (!options.RolePassword.empty()) db::SaveRole(*conn, "KAPRO_USER", options.RolePassword);
    if (!options.DemoPassword.empty()) {
      // The demo computes its documents' access keys with the system's routines.
      routines::RegisterAll(*conn);
      RunScripts(*conn, "demo/", false);
      db::SaveUser(*conn, options.DemoUser, 1, options.DemoPassword);
    }
    if (server && !options.RolePassword.empty()) GrantRole(*conn, options);
    tx.Commit();
    if (!options.DemoPassword.empty()) RefreshStatistics(*conn);
  } catch (...) {
    if (server) throw;
    std::error_code ignored;
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) fs::remove(path + suffix, ignored);
    throw;
  }
}

void RefreshStatistics(db::Connection& conn) {
  if (dynamic_cast<db::PgConnection*>(&conn) != nullptr) conn.ExecSQL("ANALYZE");
}

void RegisterDatabase(db::Connection& conn) {
  RunScripts(conn, "schema/", true);
  routines::RegisterAll(conn);
}

std::unique_ptr<db::Connection> OpenDatabase(db::ConnectParams params) {
  if (!db::IsServerDatabase(params.Database) && !std::filesystem::exists(params.Database))
    throw EDatabaseError("Arquivo do banco de dados não encontrado: " + params.Database);
  params.Create = false;
  auto conn = db::Connection::Open(params);
  RegisterDatabase(*conn);
  return conn;
}

}  // namespace kapro::database
