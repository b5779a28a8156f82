/*
 * Writes one changed record to the database: Apply picks the statement for the kind of change and
 * a connection, and ExecuteForRecord binds the record's values by parameter name and runs it.
 */
#include "platform/data/update_sql.h"

#include "platform/data/query.h"
#include "platform/data/text.h"

namespace kapro::data {

Strings& UpdateSQL::SQL(UpdateKind kind) {
  switch (kind) {
    case UpdateKind::Insert:
      return InsertSQL;
    case UpdateKind::Delete:
      return DeleteSQL;
    case UpdateKind::Modify:
      break;
  }
  return ModifySQL;
}

void UpdateSQL::Apply(UpdateKind kind, DataSet& dataset, const Record& record) {
  std::string sql = SQL(kind).Text();
  if (sql.find_first_not_of(" \t\r\n") == std::string::npos) return;
  db::Connection* connection = connection_;
  // The object's own connection comes first; without one, only a Query can lend its connection.
  if (!connection) {
    if (auto* query = dynamic_cast<Query*>(&dataset)) connection = &query->CheckedConnection();
  }
  if (!connection) dataset.Error("Sem conexão com o banco de dados");
  ExecuteForRecord(*connection, sql, dataset, record);
}

int64_t ExecuteForRecord(db::Connection& connection, const std::string& sql, const DataSet& dataset,
                         const Record& record) {
  std::unique_ptr<db::Statement> statement = connection.Prepare(sql);
  for (int i = 0; i < statement->ParamCount(); ++i) {
    std::string_view name = statement->ParamName(i);
    bool old = name.size() > 4 && SameTextCI(name.substr(0, 4), "OLD_");
    // OLD_PRICE looks for a field PRICE first, and then for one whose whole name is OLD_PRICE.
    const Field* field = dataset.FindField(old ? name.substr(4) : name);
    if (!field) field = dataset.FindField(name);
    if (!field)
      throw EDatabaseError("Sem valor para o parâmetro '" + std::string(name) + "'", 0, sql);
    int index = field->Index();
    // The lengths differ only when the field was found without the prefix. A field really named
    // OLD_PRICE matches the parameter in length and gives its new value.
    statement->SetParam(i, old && field->FieldName().size() != name.size() ? record.Old(index)
                                                                           : record.values[index]);
  }
  statement->Execute();
  int64_t rows = statement->RowsAffected();
  statement->Close();
  return rows;
}

}  // namespace kapro::data
