#pragma once
// The embedded database: its DDL (one file per table or sequence under database/schema,
// embedded at build time), the loader that creates a database file from it, the demo data,
// and the registration of the database's routines on a connection.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/connection.h"

namespace kapro::database {

struct Script {
  std::string_view Path;  // "schema/KAPRO/CONFIG_KAPRO.sql", "demo/demo.sql"
  std::string_view Text;
};

// Every embedded script, sorted by path.
const std::vector<Script>& Scripts();

struct CreateOptions {
  // Password of the application role KAPRO_USER (a setting of the caller; empty: no role).
  std::string RolePassword;
  // Load demo/*.sql and create the demo user with this password (a setting; empty: no demo).
  std::string DemoPassword;
  std::string DemoUser = "DEMO";
  // The password of the server's user that creates the schema (a setting; empty: libpq's
  // password file or service file).
  std::string ServerPassword;
  // What SYSDATE reads while the scripts run, so demo rows dated from today follow a fixed date
  // (tests); empty: the machine's clock.
  std::function<TDateTime()> Clock;
};

// Creates a new database file from every DDL script in one transaction. Refuses a file that
// already exists; a failure leaves no file behind. On a server (db::IsServerDatabase) the
// schemas, tables, views and sequences are made in its database, which must not hold them yet.
void CreateDatabase(const std::string& path, const CreateOptions& options = {});

// Refreshes the planner's statistics after a bulk load (the demo rows, a bench's rows): the
// server plans its joins from them, and tables loaded since its last ANALYZE look empty to it.
// SQLite plans without them: nothing is done there.
void RefreshStatistics(db::Connection& conn);

// Registers the database's routines on a connection its caller opened, and creates the
// per-connection scratch tables (global temporary tables) on it.
void RegisterDatabase(db::Connection& conn);

// Opens an existing database file (a missing file is an error, never a new empty file) or a
// server's database, and registers the database's routines on the new connection.
std::unique_ptr<db::Connection> OpenDatabase(db::ConnectParams params);

}  // namespace kapro::database
