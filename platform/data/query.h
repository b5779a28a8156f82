#pragma once
// Query: a data set over one SQL statement on a database connection. The SQL is a list of
// lines; changing it closes the query and rebuilds its parameters (values of parameters whose
// names survive are kept) when they are next used. Without cached updates a query is read-only
// unless it has an update object, which then writes each post at once.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/data/dataset.h"
#include "platform/data/params.h"
#include "platform/data/read_ahead.h"
#include "platform/data/strings.h"
#include "platform/db/connection.h"

namespace kapro::data {

class DataSource;

class Query : public DataSet {
 public:
  explicit Query(db::Connection* connection = nullptr);
  ~Query() override;

  db::Connection* Connection() const { return connection_; }
  void SetConnection(db::Connection* connection);
  db::Connection& CheckedConnection() const;  // raises when none is set

  Strings SQL;
  std::string Text() const { return SQL.Text(); }

  Params& GetParams() { return SyncedParams(); }
  int ParamCount() const { return SyncedParams().Count(); }
  Param& ParamByName(std::string_view name) const { return SyncedParams().ParamByName(name); }

  // Master-detail: parameters that were given no value take the master's current field of the
  // same name, and the query reopens as the master moves. The source must outlive the query
  // or be unset first.
  void SetDataSource(DataSource* master);
  DataSource* GetDataSource() const { return master_; }

  void Prepare();
  void Unprepare();
  bool Prepared() const { return statement_ != nullptr; }
  // Runs a statement that returns no rows (or a block); OUT parameters are read back.
  void ExecSQL();
  int64_t RowsAffected() const { return rows_affected_; }

  // Forward-only and open: the rows after the current one are read on a thread of their own,
  // ahead of Next, until StopReadAhead or Close. Meanwhile nothing else may use the connection.
  // An error reading a row is raised by the Next that reaches it.
  void StartReadAhead();
  // Waits for the row being read; Next gives the rows already read, then reads on its own.
  void StopReadAhead();

 protected:
  void OpenCursor() override;
  void CloseCursor() override;
  bool FetchRow(Row& row) override;
  bool CanModifyRecords() const override { return CachedUpdates() || GetUpdateObject() != nullptr; }
  bool RereadsOnRefresh() const override { return true; }

 private:
  void SqlChanged();
  // The parameters of the current SQL: the text is tokenised when they are first asked for
  // after a change, and only when it differs from the text they were built for.
  Params& SyncedParams() const;
  void BindParams();
  void ReadRow(Row& row) const;

  void MasterChanged();

  db::Connection* connection_ = nullptr;
  DataSource* master_ = nullptr;
  int master_observer_ = 0;
  mutable Params params_;
  mutable std::string params_text_;
  mutable bool sql_changed_ = false;
  std::unique_ptr<db::Statement> statement_;
  std::unique_ptr<ReadAhead> ahead_;         // stopped before the statement goes
  std::vector<Param*> params_of_statement_;  // by the statement's parameter index
  int mapped_version_ = -1;
  int64_t rows_affected_ = 0;
  mutable bool is_block_ = false;
};

// Reads the query's rows ahead while it lives (from the row it stands on).
class ReadAheadScope {
 public:
  explicit ReadAheadScope(Query& query) : query_(query) { query_.StartReadAhead(); }
  ~ReadAheadScope() { query_.StopReadAhead(); }
  ReadAheadScope(const ReadAheadScope&) = delete;
  ReadAheadScope& operator=(const ReadAheadScope&) = delete;

 private:
  Query& query_;
};

// Field type of a data set field for a result column of the database.
FieldType FieldTypeOf(const db::Column& column);

}  // namespace kapro::data
