/*
 * Asks the database for its clock through a one-value select.
 */
#include "framework/app/server_time.h"

namespace kapro {

TDateTime DataServidor(db::Connection& database) {
  return database.SelectValue("select SYSDATE Data from DUAL").AsDateTime();
}

}  // namespace kapro
