#pragma once
// The client data set: an in-memory data set filled from a query, whose change log is
// written back to one table with statements generated from the fields' provider flags.
// Failed records go through the reconcile handler.
#include <functional>
#include <string>

#include "core/exceptions.h"
#include "platform/data/mem_table.h"
#include "platform/db/connection.h"

namespace kapro::data {

enum class ReconcileAction { Skip, Abort, Merge, Correct, Cancel, Refresh };
// Which fields locate the row: those with pfInWhere, the keys (pfInKey) alone, or the keys
// and the changed fields.
enum class UpdateMode { WhereAll, WhereKeyOnly, WhereChanged };

class ClientDataSet : public MemTable {
 public:
  explicit ClientDataSet(db::Connection* connection = nullptr);

  void SetConnection(db::Connection* connection) { connection_ = connection; }
  std::string UpdateTableName;
  UpdateMode Mode = UpdateMode::WhereAll;
  std::function<ReconcileAction(ClientDataSet&, const EDatabaseError&, UpdateKind)>
      OnReconcileError;

  // Writes the change log in one transaction (unless the caller holds one). When more than
  // `max_errors` records fail (-1: any number may fail) everything is rolled back and the
  // log kept; otherwise the written records leave the log and each failed one is settled by
  // the reconcile handler (Skip and Abort keep it, Cancel and Refresh revert it, Merge and
  // Correct drop it from the log). Returns the number of failed records.
  int ApplyUpdates(int max_errors);
  void ApplyUpdates() override;  // ApplyUpdates(0)

  // The statement written for one change, with ":X" / ":OLD_X" parameters; empty when a
  // modification changed no updatable field.
  std::string GenerateSQL(UpdateKind kind, const Record& record) const;

 private:
  db::Connection* connection_;
};

}  // namespace kapro::data
