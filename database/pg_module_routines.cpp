/*
 * Registers on a connection the routines RegisterDatabase does, without running its
 * temporary-table scripts.
 */
#include "database/routines/routines.h"
#include "platform/db/spi_connection.h"

namespace kapro::db {

void RegisterModuleRoutines(Connection& conn) {
  database::routines::RegisterAll(conn);
}

}  // namespace kapro::db
