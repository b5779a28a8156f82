#pragma once
// The update object of a query: the statements that write a cached (or live) change.
// ":OLD_X" takes the value field X had when read, ":X" its new value.
#include "platform/data/dataset.h"
#include "platform/data/strings.h"
#include "platform/db/connection.h"

namespace kapro::data {

class UpdateSQL : public UpdateObject {
 public:
  // Without a connection the statements run on the connection of the query they update.
  explicit UpdateSQL(db::Connection* connection = nullptr) : connection_(connection) {}

  Strings ModifySQL, InsertSQL, DeleteSQL;
  Strings& SQL(UpdateKind kind);

  // An empty statement writes nothing; a statement that is only a comment is a no-op.
  void Apply(UpdateKind kind, DataSet& dataset, const Record& record) override;

 private:
  db::Connection* connection_;
};

// Runs `sql` with ":OLD_X" bound to the old and ":X" to the new value of field X of `record`;
// a parameter that names no field raises EDatabaseError. Returns the rows affected.
int64_t ExecuteForRecord(db::Connection& connection, const std::string& sql, const DataSet& dataset,
                         const Record& record);

}  // namespace kapro::data
