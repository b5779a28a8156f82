#include "database/loader.h"

#include <filesystem>

#include "database/routines/routines.h"
#include "platform/db/auth.h"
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

void RunScript(db::Connection& conn, const Script& script, bool temporary) {
  for (const std::string& statement : db::SplitStatements(script.Text)) {
    if (IsTemporary(statement) != temporary) continue;
    try {
      conn.ExecSQL(statement);
    } catch (const EDatabaseError& e) {
      throw EDatabaseError(std::string(script.Path) + ": " + e.what(), e.Code(), e.Statement());
    }
  }
}

}  // namespace

void CreateDatabase(const std::string& path, const CreateOptions& options) {
  namespace fs = std::filesystem;
  if (fs::exists(path)) throw EDatabaseError("database file already exists: " + path);
  try {
    db::ConnectParams params;
    params.Database = path;
    params.Create = true;
    auto conn = db::Connection::Open(params);
    db::Transaction tx(*conn);
    for (const Script& script : Scripts())
      if (script.Path.starts_with("schema/")) RunScript(*conn, script, false);
    if (!options.RolePassword.empty()) db::SaveRole(*conn, "KAPRO_USER", options.RolePassword);
    if (!options.DemoPassword.empty()) {
      for (const Script& script : Scripts())
        if (script.Path.starts_with("demo/")) RunScript(*conn, script, false);
      db::SaveUser(*conn, options.DemoUser, 1, options.DemoPassword);
    }
    tx.Commit();
  } catch (...) {
    std::error_code ignored;
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) fs::remove(path + suffix, ignored);
    throw;
  }
}

void RegisterDatabase(db::Connection& conn) {
  for (const Script& script : Scripts())
    if (script.Path.starts_with("schema/")) RunScript(conn, script, true);
  routines::RegisterAll(conn);
}

std::unique_ptr<db::Connection> OpenDatabase(db::ConnectParams params) {
  if (!std::filesystem::exists(params.Database))
    throw EDatabaseError("database file not found: " + params.Database);
  params.Create = false;
  auto conn = db::Connection::Open(params);
  RegisterDatabase(*conn);
  return conn;
}

}  // namespace kapro::database
