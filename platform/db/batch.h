#pragma once
// Writes that go to the server with the statement after them.
#include <string_view>
#include <vector>

#include "platform/db/connection.h"

namespace kapro::db {

// Runs a write (INSERT, UPDATE or DELETE without RETURNING) whose rows-affected count nobody
// reads. Inside a transaction the server back end sends it with the connection's next statement
// that waits (or the commit, or SendBatch) in one round trip, and its failure is raised there,
// naming it: the writes before it stay; it, the ones after it and the statement that sent it are
// not run; a rollback drops it. Elsewhere, and for any other statement, the same as Execute.
void ExecuteBatched(Statement& statement);
// Prepares, binds the values to the parameters in order and runs the statement so.
void ExecBatched(Connection& conn, std::string_view sql, const std::vector<Variant>& params = {});
// Sends the writes left waiting and raises the first one's failure.
void SendBatch(Connection& conn);

}  // namespace kapro::db
