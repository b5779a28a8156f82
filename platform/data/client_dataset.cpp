/*
 * Turns the change log of the data set into INSERT, UPDATE and DELETE statements on one table and
 * settles the log by how each went. ApplyUpdates first posts or cancels an edit in progress, then
 * runs a statement per changed record and collects the failures, ends the transaction if it began
 * it, and only then asks the reconcile handler about the failures. The answers go through
 * ResolveUpdates, which accepts, reverts or keeps each record. Cached updates are switched on in
 * the constructor, since without them Post would not fill the log.
 */
#include "platform/data/client_dataset.h"

#include <map>
#include <optional>

#include "platform/data/update_sql.h"

namespace kapro::data {

ClientDataSet::ClientDataSet(db::Connection* connection) : connection_(connection) {
  SetCachedUpdates(true);
}

std::string ClientDataSet::GenerateSQL(UpdateKind kind, const Record& record) const {
  if (UpdateTableName.empty()) Error("Nenhuma tabela de atualização informada");
  // Null and empty count as the same value, so going from one to the other writes nothing.
  auto changed = [&](const Field& f) {
    const Variant &now = record.values[f.Index()], &old = record.Old(f.Index());
    return now.IsNullOrEmpty() != old.IsNullOrEmpty() || (!now.IsNullOrEmpty() && !(now == old));
  };
  if (kind == UpdateKind::Insert) {
    std::string columns, values;
    for (int i = 0; i < FieldCount(); ++i) {
      const Field& f = Fields(i);
      // Empty values are left out of the column list, so the table's own defaults apply to them.
      if (!(f.ProviderFlags & pfInUpdate) || record.values[i].IsNullOrEmpty()) continue;
      columns += (columns.empty() ? "" : ", ") + f.FieldName();
      values += (values.empty() ? ":" : ", :") + f.FieldName();
    }
    return "INSERT INTO " + UpdateTableName + " (" + columns + ") VALUES (" + values + ")";
  }
  std::string where;
  for (int i = 0; i < FieldCount(); ++i) {
    const Field& f = Fields(i);
    bool use = Mode == UpdateMode::WhereAll ? (f.ProviderFlags & pfInWhere) != 0
               : Mode == UpdateMode::WhereKeyOnly
                   ? (f.ProviderFlags & pfInKey) != 0
                   : (f.ProviderFlags & pfInKey) != 0 || (kind == UpdateKind::Modify && changed(f));
    if (!use || IsBlobType(f.DataType())) continue;
    where += where.empty() ? " WHERE " : " AND ";
    where += record.Old(i).IsNullOrEmpty() ? f.FieldName() + " IS NULL"
                                           : f.FieldName() + " = :OLD_" + f.FieldName();
  }
  // Refuses a statement without a condition, which would change every row of the table.
  if (where.empty()) Error("Não foi possível localizar o registro: nenhuma chave informada");
  if (kind == UpdateKind::Delete) return "DELETE FROM " + UpdateTableName + where;
  std::string sets;
  for (int i = 0; i < FieldCount(); ++i) {
    const Field& f = Fields(i);
    if (!(f.ProviderFlags & pfInUpdate) || !changed(f)) continue;
    sets += (sets.empty() ? "" : ", ") + f.FieldName() + " = :" + f.FieldName();
  }
  if (sets.empty()) return {};
  return "UPDATE " + UpdateTableName + " SET " + sets + where;
}

int ClientDataSet::ApplyUpdates(int max_errors) {
  CheckActive();
  CheckBrowseMode();
  if (!connection_) Error("Sem conexão com o banco de dados");
  std::optional<db::Transaction> transaction;
  if (!connection_->InTransaction()) transaction.emplace(*connection_);
  std::map<uint64_t, std::pair<EDatabaseError, UpdateKind>> failures;
  for (const Record& record : Records()) {
    if (record.status == UpdateStatus::Unmodified) continue;
    UpdateKind kind = record.status == UpdateStatus::Inserted  ? UpdateKind::Insert
                      : record.status == UpdateStatus::Deleted ? UpdateKind::Delete
                                                               : UpdateKind::Modify;
    try {
      std::string sql = GenerateSQL(kind, record);
      if (sql.empty()) continue;
      // No row means the old values no longer match; more than one means the condition does not
      // single out the record. Both count as a failure of this record, and the loop goes on.
      if (ExecuteForRecord(*connection_, sql, *this, record) != 1)
        throw EDatabaseError("Registro não encontrado ou alterado por outro usuário", 0, sql);
    } catch (const EDatabaseError& error) {
      failures.emplace(record.id, std::make_pair(error, kind));
    }
  }
  int errors = static_cast<int>(failures.size());
  // With a transaction of the caller's nothing is rolled back or committed here; ending it is left
  // to the caller.
  if (max_errors >= 0 && errors > max_errors) {
    if (transaction) transaction.reset();  // rolls back
  } else if (transaction) {
    transaction->Commit();
  }
  bool rolled_back = max_errors >= 0 && errors > max_errors;
  bool aborted = false;
  std::map<uint64_t, ReconcileAction> actions;
  for (auto& [id, failure] : failures) {
    ReconcileAction action = ReconcileAction::Skip;
    // After an Abort the handler is not asked again, and the remaining failures get Skip.
    if (!aborted && OnReconcileError)
      action = OnReconcileError(*this, failure.first, failure.second);
    if (action == ReconcileAction::Abort) aborted = true;
    actions[id] = action;
  }
  ResolveUpdates([&](const Record& record) {
    auto it = actions.find(record.id);
    // Not a failure: the record leaves the log, unless the rollback undid its statement.
    if (it == actions.end()) return rolled_back ? Resolution::Keep : Resolution::Accept;
    switch (it->second) {
      case ReconcileAction::Cancel:
      case ReconcileAction::Refresh:
        return Resolution::Revert;
      case ReconcileAction::Merge:
      case ReconcileAction::Correct:
        return Resolution::Accept;
      default:
        return Resolution::Keep;
    }
  });
  return errors;
}

void ClientDataSet::ApplyUpdates() {
  ApplyUpdates(0);
}

}  // namespace kapro::data
