#pragma once
#include "framework/core/datetime.h"
#include "platform/db/connection.h"

namespace kapro {

// The database server's date and time ("select SYSDATE Data from DUAL").
TDateTime DataServidor(db::Connection& database);

}  // namespace kapro
