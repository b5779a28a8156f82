/*
 * Runs one SQL statement and turns its result into records. Opening binds the parameters,
 * executes, defines fields from the columns and then loads every row, or just the first when the
 * query is forward-only; `FetchRow` supplies the rest, from the read-ahead thread while there is
 * one. A change of SQL drops the statement at once, but the parameters are rebuilt only when next
 * needed. A scroll or change of the master closes and reopens the query so that it binds again.
 */
#include "platform/data/query.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <string>

#include "platform/data/data_source.h"
#include "platform/db/sql_lexer.h"

namespace kapro::data {

FieldType FieldTypeOf(const db::Column& column) {
  switch (column.Type) {
    case db::FieldType::Integer:
      return FieldType::Integer;
    case db::FieldType::Float:
      return FieldType::Float;
    case db::FieldType::String:
      return FieldType::String;
    case db::FieldType::Date:
      return FieldType::DateTime;
    case db::FieldType::Blob:
      return FieldType::Blob;
    case db::FieldType::Unknown:
      break;
  }
  return FieldType::String;
}

namespace {
// The places of each column the statement names right after a ROUND(..., n) ("ROUND(I.PESO, 3)
// PESO" or "... AS PESO"), by the column's name in capitals: a rounded expression stands for a
// number of n places, which neither back end types.
std::map<std::string, int> RoundedColumns(const std::string& sql) {
  // "ROUND(I.PESO, 3) PESO" is followed from the opening parenthesis to its match, then back to
  // the 3 and the comma before it, giving PESO = 3. A ROUND without a literal number of places
  // after a comma is passed over.
  const std::vector<db::Token> t = db::Tokenize(sql);
  std::map<std::string, int> scales;
  for (size_t i = 0; i < t.size(); ++i) {
    if (!db::IsWord(t[i], "ROUND")) continue;
    const size_t open = db::NextCode(t, i);
    if (!db::IsSymbol(t, open, "(")) continue;
    const size_t close = db::Match(t, open, true);
    const size_t places = db::PrevCode(t, close);
    if (close == open || places >= t.size() || t[places].Kind != db::TokenKind::Number ||
        !db::IsSymbol(t, db::PrevCode(t, places), ","))
      continue;
    size_t name = db::NextCode(t, close);
    if (name < t.size() && db::IsWord(t[name], "AS")) name = db::NextCode(t, name);
    if (name >= t.size() || !db::IsWordToken(t[name]) || db::IsWord(t[name], "FROM")) continue;
    const size_t after = db::NextCode(t, name);
    // The name must end the column: in "ROUND(A, 2) END X" the word END is followed by X, so it is
    // not taken for an alias.
    if (after < t.size() && !db::IsSymbol(t, after, ",") && !db::IsWord(t[after], "FROM")) continue;
    std::string_view alias = t[name].Text;
    if (t[name].Kind == db::TokenKind::QuotedIdent) alias = alias.substr(1, alias.size() - 2);
    scales[db::UpperAscii(alias)] = std::stoi(std::string(t[places].Text));
  }
  return scales;
}

// Compares the first run of letters, in capitals: "begin P(:A); end;" is a block, "SELECT 1" is
// not. `ExecSQL` reads parameters back only for blocks.
bool IsBlock(const std::string& sql) {
  size_t start = sql.find_first_not_of(" \t\r\n");
  if (start == std::string::npos) return false;
  std::string word;
  for (size_t i = start; i < sql.size() && std::isalpha(static_cast<unsigned char>(sql[i])); ++i)
    word += static_cast<char>(std::toupper(static_cast<unsigned char>(sql[i])));
  return word == "BEGIN" || word == "DECLARE";
}
}  // namespace

Query::Query(db::Connection* connection) : connection_(connection) {
  SQL.OnChange = [this] { SqlChanged(); };
}

// No close events fire while the query is destroyed.
Query::~Query() {
  SQL.OnChange = nullptr;
  // The observer's callback captures this query, so it must not stay registered after the query is
  // gone.
  if (master_) master_->RemoveObserver(master_observer_);
}

void Query::SetDataSource(DataSource* master) {
  if (master_) master_->RemoveObserver(master_observer_);
  master_ = master;
  if (master_)
    master_observer_ = master_->AddObserver([this](DataEvent event, Field*) {
      if (event == DataEvent::Scroll || event == DataEvent::DataSetChange) MasterChanged();
    });
}

void Query::MasterChanged() {
  DataSet* master = master_->GetDataSet();
  if (!Active() || !master || !master->Active()) return;
  DataSetState state = master->State();
  // While the master's row is being edited or inserted the detail keeps its rows.
  if (state == DataSetState::Edit || state == DataSetState::Insert) return;
  Close();
  Open();
}

void Query::SetConnection(db::Connection* connection) {
  // Setting the same connection again keeps the query open and prepared. Otherwise the statement,
  // made by the old connection, is dropped before the switch.
  if (connection_ == connection) return;
  Close();
  Unprepare();
  connection_ = connection;
}

db::Connection& Query::CheckedConnection() const {
  if (!connection_) Error("Sem conexão com o banco de dados");
  return *connection_;
}

void Query::SqlChanged() {
  Close();
  Unprepare();
  sql_changed_ = true;
}

Params& Query::SyncedParams() const {
  if (!sql_changed_) return params_;
  sql_changed_ = false;
  std::string text = SQL.Text();
  // Text changed and then restored keeps the existing parameters, with no tokenising.
  if (text == params_text_) return params_;
  params_.Rebuild(db::ParamNames(text));
  is_block_ = IsBlock(text);
  params_text_ = std::move(text);
  return params_;
}

void Query::Prepare() {
  SyncedParams();
  if (!statement_) statement_ = CheckedConnection().Prepare(SQL.Text());
  // `params_of_statement_` holds plain pointers into `params_`, so a new version means some may be
  // gone and all are looked up again. A name not found is stored as null, which `BindParams` and
  // `ExecSQL` test for.
  if (mapped_version_ == params_.Version() && !params_of_statement_.empty()) return;
  mapped_version_ = params_.Version();
  params_of_statement_.clear();
  for (int i = 0; i < statement_->ParamCount(); ++i)
    params_of_statement_.push_back(params_.FindParam(statement_->ParamName(i)));
}

void Query::Unprepare() {
  // The read-ahead thread uses the statement by reference, so it is stopped and joined before the
  // statement is destroyed.
  ahead_.reset();
  statement_.reset();
  params_of_statement_.clear();
}

// Every parameter of the statement is set: from the query's parameter, from the master's field
// of the same name when the parameter was given no value, or else Empty (NULL).
void Query::BindParams() {
  Prepare();
  DataSet* master = master_ ? master_->GetDataSet() : nullptr;
  if (master && !master->Active()) master = nullptr;
  for (int i = 0; i < statement_->ParamCount(); ++i) {
    Param* param = params_of_statement_[i];
    // A parameter cleared or set to Null counts as bound, so it sends NULL even when the master
    // has a field of that name.
    Field* field = master && (!param || !param->Bound())
                       ? master->FindField(statement_->ParamName(i))
                       : nullptr;
    if (field)
      statement_->SetParam(i, field->Value());
    else if (param)
      statement_->SetParam(i, param->Value());
    else
      statement_->SetParam(i, Variant());
  }
}

// The row is read as a whole (room is left for the calculated fields, defined after the
// columns).
void Query::ReadRow(Row& row) const {
  row.clear();
  row.reserve(static_cast<size_t>(FieldCount()));
  statement_->ReadValues(row);
}

void Query::OpenCursor() {
  BindParams();
  statement_->Execute();
  // The statement stands on its first row while the fields are defined; the values are read later
  // because `ReadRow` sizes the row by the field count.
  bool has_row = statement_->Next();
  BeginFields();
  const std::map<std::string, int> rounded = RoundedColumns(Text());
  for (int i = 0; i < statement_->ColumnCount(); ++i) {
    const db::Column& column = statement_->ColumnAt(i);
    // Without a precision the scale is unknown (-1), and only then may a Float column take its
    // places from ROUND: precision 10 with scale 2 gives 2, while precision 0 with "ROUND(X, 3) X"
    // gives 3.
    int scale = column.Precision > 0 ? column.Scale : -1;
    if (scale < 0 && column.Type == db::FieldType::Float) {
      const auto it = rounded.find(db::UpperAscii(column.Name));
      if (it != rounded.end()) scale = it->second;
    }
    AddField(column.Name, FieldTypeOf(column), column.Size, scale);
  }
  EndFields();
  Row row = NewRow();
  if (has_row) {
    ReadRow(row);
    // `row` is moved from here and used again below, which works because `ReadRow` clears it and
    // reserves room each time.
    AppendRecord(std::move(row));
  }
  // A cursor left open would fail once its connection rolls back: only a forward-only query
  // reads on demand.
  if (UniDirectional) return;
  while (has_row && FetchRow(row)) AppendRecord(std::move(row));
  statement_->Close();
}

bool Query::FetchRow(Row& row) {
  if (ahead_) {
    // An empty answer means that the thread has stopped and its rows are used up; reading then
    // goes on directly from the statement, at the row after the last one taken. False is the real
    // end of the result.
    if (const std::optional<bool> taken = ahead_->Take(row)) return *taken;
    ahead_.reset();
  }
  if (!statement_ || !statement_->Next()) return false;
  ReadRow(row);
  return true;
}

void Query::CloseCursor() {
  ahead_.reset();
  if (statement_) statement_->Close();
}

void Query::StartReadAhead() {
  // `ahead_` stays set after a stop until its rows are used up, so a new start before then does
  // nothing.
  if (ahead_ || !UniDirectional || !Active() || Eof() || !statement_) return;
  ahead_ = std::make_unique<ReadAhead>(*statement_, [this] {
    Row row = NewRow();
    row.reserve(static_cast<size_t>(FieldCount()));
    return row;
  });
}

void Query::StopReadAhead() {
  // The reader is kept, not reset, since the rows it has already fetched have left the statement
  // and can come only from it.
  if (ahead_) ahead_->Stop();
}

void Query::ExecSQL() {
  Close();
  BindParams();
  statement_->Execute();
  rows_affected_ = statement_->RowsAffected();
  // A block's routines write their OUT arguments into the parameters.
  for (int i = 0; is_block_ && i < statement_->ParamCount(); ++i) {
    Param* param = params_of_statement_[i];
    const Variant& after = statement_->Param(i);
    // `SetValue` marks a parameter as bound, so one whose value did not change is left untouched.
    if (param && !(after == param->Value())) param->SetValue(after);
  }
  statement_->Close();
}

}  // namespace kapro::data
