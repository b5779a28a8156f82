#pragma once
// In-memory data sets: field definitions, rows appended and posted in memory, filters, an
// index by a list of fields and aggregates over the visible rows.
#include <string>
#include <string_view>
#include <vector>

#include "platform/data/dataset.h"

namespace kapro::data {

class MemTable : public DataSet {
 public:
  std::vector<FieldDef> FieldDefs;
  void AddFieldDef(std::string name, FieldType type, int size = 0, bool required = false);
  // Opens the data set empty with the field definitions.
  void CreateDataSet();
  // Removes every row (and every pending change).
  void EmptyDataSet();
  // Copies the field definitions and the rows of `source` (opened when closed) and opens.
  void LoadFrom(DataSet& source);

  // Fields separated by ";"; the visible rows are kept in ascending order of them.
  void SetIndexFieldNames(std::string names);
  const std::string& IndexFieldNames() const { return index_field_names_; }

  // SUM(F), COUNT(*), COUNT(F), MIN(F), MAX(F), AVG(F) over the visible rows; Nulls are
  // skipped; Null when no value was seen (COUNT gives 0).
  Variant Aggregate(std::string_view expression);

 protected:
  void OpenCursor() override;

 private:
  std::vector<std::vector<Variant>> pending_rows_;
  std::string index_field_names_;
};

}  // namespace kapro::data
