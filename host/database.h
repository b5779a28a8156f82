#pragma once
// The host's own database session.
#include <memory>
#include <string>

#include "platform/db/connection.h"

namespace kapro::host {

// Creates a new database file from the schema, with the demonstration data when asked.
void CreateDatabase(const std::string& path, bool demo);
// Opens the database file as the host's session, with the database's routines registered.
std::unique_ptr<db::Connection> OpenSession(const std::string& path);

}  // namespace kapro::host
