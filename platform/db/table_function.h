#pragma once
// Table functions in FROM, as SQLite eponymous virtual tables: the result columns are
// followed by one hidden column per argument, so "FROM pkg__fn(a, b)" passes a and b as
// equality constraints on the hidden columns. Each call materialises its rows in memory.
#include <string>

#include "platform/db/connection.h"

namespace kapro::db {

class SqliteConnection;

// `spec` must stay at its address while the connection lives.
void RegisterTableModule(SqliteConnection& conn, const std::string& sqliteName,
                         const TableFunctionSpec& spec);

}  // namespace kapro::db
