/*
 * Builds the data set's fields from `FieldDefs`, fills it with rows copied from another data set,
 * orders the view by a list of fields and computes aggregates over it. `LoadFrom` leaves the
 * copied rows in `pending_rows_`, and `OpenCursor` turns them into records once the fields exist.
 * The index is a comparison function in `view_order_`; changing it on an open table rebuilds the
 * view and returns to the first row.
 */
#include "platform/data/mem_table.h"

#include "core/exceptions.h"
#include "platform/data/text.h"
#include "platform/db/oracle_format.h"

namespace kapro::data {

void MemTable::AddFieldDef(std::string name, FieldType type, int size, bool required) {
  FieldDefs.push_back({std::move(name), type, size, required});
}

void MemTable::OpenCursor() {
  BeginFields();
  for (const FieldDef& def : FieldDefs)
    AddField(def.Name, def.Type, def.Size, def.Scale).Required = def.Required;
  EndFields();
  // The rows are moved out and the list is then cleared, so a later open does not add them again.
  // `CreateDataSet` opens empty because nothing has been queued.
  for (auto& row : pending_rows_) AppendRecord(std::move(row));
  pending_rows_.clear();
}

void MemTable::CreateDataSet() {
  Close();
  Open();
}

// An edit in progress is cancelled while its record still exists; the view is rebuilt only after
// the records are gone.
void MemTable::EmptyDataSet() {
  CheckActive();
  Cancel();
  Records().clear();
  RebuildView();
  First();
  NotifyRecordsReplaced();
}

void MemTable::LoadFrom(DataSet& source) {
  Close();
  if (!source.Active()) source.Open();
  FieldDefs.clear();
  for (int i = 0; i < source.FieldCount(); ++i) {
    const Field& field = source.Fields(i);
    FieldDefs.push_back(
        {field.FieldName(), field.DataType(), field.Size(), field.Required, field.Scale()});
  }
  // The scan moves the source's own cursor, so its controls are disabled meanwhile and the
  // bookmark brings it back to its row. A source that was closed stays open afterwards.
  source.DisableControls();
  Bookmark bookmark = source.GetBookmark();
  for (source.First(); !source.Eof(); source.Next()) {
    std::vector<Variant> row;
    for (int i = 0; i < source.FieldCount(); ++i) row.push_back(source.Fields(i).Value());
    pending_rows_.push_back(std::move(row));
  }
  if (source.BookmarkValid(bookmark)) source.GotoBookmark(bookmark);
  source.EnableControls();
  Open();
  // A `FieldDef` is filled without provider flags or display format, so they are copied onto the
  // fields that opening has created.
  for (int i = 0; i < source.FieldCount(); ++i) {
    Fields(i).ProviderFlags = source.Fields(i).ProviderFlags;
    Fields(i).DisplayFormat = source.Fields(i).DisplayFormat;
  }
}

void MemTable::SetIndexFieldNames(std::string names) {
  index_field_names_ = std::move(names);
  if (index_field_names_.empty()) {
    view_order_ = nullptr;
  } else {
    std::vector<int> keys;
    size_t start = 0;
    // With "A;B" the rounds give "A" (start 0, end 1) and "B" (start 2, end 3), then start 4
    // passes the size 3 and ends the loop. Empty names, as after a trailing ";", are skipped.
    while (start <= index_field_names_.size()) {
      size_t end = index_field_names_.find(';', start);
      if (end == std::string::npos) end = index_field_names_.size();
      std::string name = index_field_names_.substr(start, end - start);
      if (!name.empty()) keys.push_back(FieldByName(name).Index());
      start = end + 1;
    }
    // The key positions are captured by value because the function outlives this call. Two blank
    // values tie and leave the decision to the next key; when every key ties the answer is false
    // both ways, as a strict ordering requires.
    view_order_ = [keys](const Record& a, const Record& b) {
      for (int k : keys) {
        const Variant &x = a.values[k], &y = b.values[k];
        if (x.IsNullOrEmpty() || y.IsNullOrEmpty()) {
          if (x.IsNullOrEmpty() == y.IsNullOrEmpty()) continue;
          return x.IsNullOrEmpty();  // Nulls first
        }
        auto order = x <=> y;
        if (order < 0) return true;
        if (order > 0) return false;
      }
      return false;
    };
  }
  if (Active()) {
    CheckBrowseMode();
    RebuildView();
    First();
  }
}

Variant MemTable::Aggregate(std::string_view expression) {
  CheckActive();
  size_t open = expression.find('('), close = expression.rfind(')');
  if (open == std::string_view::npos || close == std::string_view::npos || close < open)
    Error("Expressão de agregação inválida: " + std::string(expression));
  std::string function = db::UnicodeUpper(expression.substr(0, open));
  while (!function.empty() && function.back() == ' ') function.pop_back();
  // "SUM( PESO )" has its parentheses at 3 and 10, so the argument is " PESO " before trimming.
  std::string argument(expression.substr(open + 1, close - open - 1));
  while (!argument.empty() && argument.front() == ' ') argument.erase(0, 1);
  while (!argument.empty() && argument.back() == ' ') argument.pop_back();
  bool count_all = function == "COUNT" && argument == "*";
  // Null only for COUNT(*), whose branch in the row function returns before the field is used.
  const Field* field = count_all ? nullptr : &FieldByName(argument);
  if (function != "SUM" && function != "COUNT" && function != "MIN" && function != "MAX" &&
      function != "AVG")
    Error("Expressão de agregação inválida: " + std::string(expression));
  CheckBrowseMode();
  int64_t count = 0;
  double sum = 0;
  Variant best = Variant::Null();
  ForEachVisible([&](const Record& record) {
    if (count_all) {
      ++count;
      return;
    }
    const Variant& value = record.values[field->Index()];
    if (value.IsNullOrEmpty()) return;
    ++count;
    if (function == "SUM" || function == "AVG") sum += value.AsFloat();
    if ((function == "MIN" && (best.IsNull() || value < best)) ||
        (function == "MAX" && (best.IsNull() || value > best)))
      best = value;
  });
  if (function == "COUNT") return Variant(static_cast<long long>(count));
  // This also keeps AVG from dividing by zero. For the values 10, Null and 20, COUNT(*) gives 3,
  // COUNT(F) 2, SUM 30 and AVG 15. MIN and MAX return the stored value itself, while SUM and AVG
  // go through double.
  if (count == 0) return Variant::Null();
  if (function == "SUM") return Variant(sum);
  if (function == "AVG") return Variant(sum / static_cast<double>(count));
  return best;
}

}  // namespace kapro::data
