/*
 * Reads a data set by visible index, so its current record stays put, and classifies field types
 * for display.
 */
#include "platform/ui/rows.h"

namespace kapro::ui {

std::vector<const data::Record*> VisibleRecords(data::DataSet& dataset) {
  std::vector<const data::Record*> records;
  if (!dataset.Active()) return records;
  // The count collected so far is the next index to ask for; a null record ends the walk.
  for (const data::Record* r = dataset.VisibleRecord(0); r != nullptr;
       r = dataset.VisibleRecord(static_cast<int>(records.size()))) {
    records.push_back(r);
  }
  return records;
}

int CurrentPosition(const data::DataSet& dataset) {
  // A record being inserted has no place among the visible rows yet.
  if (!dataset.Active() || dataset.State() == data::DataSetState::Insert) return -1;
  return dataset.CurrentPosition();
}

bool IsDateType(data::FieldType type) {
  using data::FieldType;
  return type == FieldType::Date || type == FieldType::Time || type == FieldType::DateTime;
}

}  // namespace kapro::ui
