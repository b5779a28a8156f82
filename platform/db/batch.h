#pragma once
// Writes that go to the server with the statement after them.
#include <memory>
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
// Up to 32 rows after the last full statement go in one statement of their count, more in
// statements of powers of two rows. `after`, when given, follows the rows ("INSERT INTO T (A, B)
// SELECT S.NEXTVAL, V.COLUMN1 FROM (VALUES " with ") V": each row draws its own number).
void ExecBatchedRows(Connection& conn, const std::string& insert, const std::string& row,
                     const std::vector<std::vector<Variant>>& rows, const std::string& after = {});
// The rows of ExecBatchedRows, where `insert` names the table's columns ("INSERT INTO T (A, B)
// VALUES ") and `row` gives each its own parameter in order ("(:A, :B)"): on the server, inside
// a transaction, sent by COPY ... FROM STDIN, which costs the server less a row than an INSERT's
// parse, bind and plan. It waits: the writes waiting go first, and a failure is raised here,
// none of the rows inserted. Elsewhere, for another `row`, and where a value would not reach its
// column as the INSERT takes it (a number into a text column), as ExecBatchedRows.
void ExecCopiedRows(Connection& conn, const std::string& insert, const std::string& row,
                    const std::vector<std::vector<Variant>>& rows);
// The rows of one table for ExecCopiedRows.
struct CopiedRows {
  const std::string& insert;
  const std::string& row;
  const std::vector<std::vector<Variant>>& rows;
};
// ExecCopiedRows of each table in turn. On the server every copy's rows are made before the
// first is sent, and the copies go in one round trip: a failure is raised here, the tables
// before the failing one inserted, it and those after it not.
void ExecCopiedRows(Connection& conn, const std::vector<CopiedRows>& tables);
// Runs `update` ("UPDATE T SET A = V.COLUMN2, B = B + V.COLUMN3") over the rows of the table
// whose `key` is a row's first value, as batched writes of many rows a statement: each row's
// values are the columns COLUMN1, COLUMN2 ... of the derived table V (so named on both back
// ends), which the SET reads beside the table's values before the statement; `where`, when
// given, joins more (" AND R = V.COLUMN2"). No two rows may reach the same row of the table.
void ExecBatchedUpdate(Connection& conn, const std::string& update, const std::string& key,
                       const std::vector<std::vector<Variant>>& rows,
                       const std::string& where = {});
// Sends the writes left waiting and raises the first one's failure.
void SendBatch(Connection& conn);
// Sends the writes left waiting without waiting for them: on the server the connection's next
// request reads their results first and raises their failure there, as SendBatch raises it; a
// rollback lets them go unread. Elsewhere the same as SendBatch.
void SendBatchAhead(Connection& conn);

// Independent statements sent together: on the server, inside a transaction, in one round trip
// (with the writes waiting ahead of them); elsewhere each runs at Envia in order, as its Execute
// runs it. None of them may read rows another of them writes. After Envia each statement is as
// its Execute leaves it: a query before its first row, a write with its rows affected. A failure
// is raised at Envia, the same as that statement's Execute raises it: the statements before it
// stay run, it and the ones after it are not (a rollback drops them all).
class Lote {
 public:
  explicit Lote(Connection& conn) : conn_(conn) {}
  Lote(const Lote&) = delete;
  Lote& operator=(const Lote&) = delete;
  // Queues the statement, to run with the values its parameters hold at Envia (each statement
  // once a Lote).
  Statement& Adiciona(Statement& statement);
  // Prepares the statement and binds the values to its parameters in order; the Lote keeps it.
  Statement& Adiciona(std::string_view sql, const std::vector<Variant>& params = {});
  // Runs the statements queued since the last Envia.
  void Envia();

 private:
  Connection& conn_;
  std::vector<Statement*> statements_;
  std::vector<std::unique_ptr<Statement>> owned_;
};

}  // namespace kapro::db
