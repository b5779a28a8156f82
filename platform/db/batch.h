#pragma once
// Writes that go to the server with the statement after them.
#include <string>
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
// Runs `insert` ("INSERT INTO T (A, B) VALUES ") with `row` ("(:A, :B)") once per row, as batched
// writes of many rows a statement, each row's values in the order its parameters first appear.
// The rows after the last full statement go in statements of powers of two rows, so that a few
// statement texts serve every count.
void ExecBatchedRows(Connection& conn, const std::string& insert, const std::string& row,
                     const std::vector<std::vector<Variant>>& rows);
// Sends the writes left waiting and raises the first one's failure.
void SendBatch(Connection& conn);

}  // namespace kapro::db
