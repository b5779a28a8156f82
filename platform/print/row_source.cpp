/*
 * Forwards the report's row reading to a data set it refers to but does not own, so the data set
 * must outlive it.
 */
#include "platform/print/row_source.h"

#include "platform/data/dataset.h"

namespace kapro::print {

void DataSetRows::First() {
  if (!dataset_.Active()) dataset_.Open();
  dataset_.First();
}

void DataSetRows::Next() {
  dataset_.Next();
}

bool DataSetRows::Eof() const {
  // A closed data set counts as finished.
  return !dataset_.Active() || dataset_.Eof();
}

Variant DataSetRows::Value(const std::string& field) const {
  return dataset_.FieldByName(field).Value();
}

std::string DataSetRows::Text(const std::string& field) const {
  return dataset_.FieldByName(field).DisplayText();
}

}  // namespace kapro::print
