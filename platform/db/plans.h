#pragma once
// How the server plans a transaction's statements.
#include <string>
#include <vector>

#include "platform/db/connection.h"

namespace kapro::db {

// Until the open transaction ends, its statements run by one plan each, made once: for work of
// many statements run the same way each time (billing), which the server would otherwise plan
// at each run for its values. Nothing on the embedded back end, which keeps a statement's plan.
void PlanOncePerStatement(Connection& conn);

// The server's statistics of the tables ("T" or "T (A, B)": of those columns) taken again, for
// work over many rows written just before it (a return's imported lines), so that its plans find
// them by their indexes. Nothing on the embedded back end.
void RefreshStatistics(Connection& conn, const std::vector<std::string>& tables);

}  // namespace kapro::db
