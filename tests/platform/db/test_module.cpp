/*
 * Gives the server module the same routines the tests register.
 */
#include "platform/db/spi_connection.h"
#include "tests/platform/db/test_routines.h"

namespace kapro::db {

void RegisterModuleRoutines(Connection& conn) {
  testing::RegisterTestRoutines(conn);
}

}  // namespace kapro::db
