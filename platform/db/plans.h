#pragma once
// How the server plans a transaction's statements.
#include "platform/db/connection.h"

namespace kapro::db {

// Until the open transaction ends, its statements run by one plan each, made once: for work of
// many statements run the same way each time (billing), which the server would otherwise plan
// at each run for its values. Nothing on the embedded back end, which keeps a statement's plan.
void PlanOncePerStatement(Connection& conn);

}  // namespace kapro::db
