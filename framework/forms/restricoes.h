#pragma once
// The user's restrictions on inserting, changing and deleting records, as the database
// session holds them.
#include "platform/db/connection.h"

namespace kapro {

struct Restricoes {
  bool NO_Insert = false;
  bool NO_Update = false;
  bool NO_Delete = false;
};

Restricoes LeRestricoes(db::Connection* conn);

}  // namespace kapro
