#pragma once
// How the server plans a transaction's statements, and the forms of a statement that cost it
// less.
#include <memory>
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

// The sequence's (a name) next `count` values in order: on the server by one query of a series,
// a few plan steps however many; on the embedded back end by queries of up to 64, a union of a
// row a branch (short texts, which it maps at each run).
std::vector<double> NextValues(Connection& conn, const std::string& sequence, size_t count);
// NextValues as one statement, prepared, to run beside others (a Lote): on the server; none
// elsewhere, where NextValues draws them.
std::unique_ptr<Statement> NextValuesStatement(Connection& conn, const std::string& sequence,
                                               size_t count);

}  // namespace kapro::db
