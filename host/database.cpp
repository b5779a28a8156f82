#include "host/database.h"

#include "framework/core/exceptions.h"

namespace kapro::host {

void CreateDatabase(const std::string& path, bool demo) {
  (void)demo;
  throw Exception("cannot create " + path + ": the database loader is not built yet");
}

std::unique_ptr<db::Connection> OpenSession(const std::string& path) {
  db::ConnectParams params;
  params.Database = path;
  return db::Connection::Open(params);
}

}  // namespace kapro::host
