#pragma once
// Reading the visible records of a data set without moving its cursor, for grids and lookup
// lists.
#include <vector>

#include "platform/data/dataset.h"

namespace kapro::ui {

// The visible records in the data set's order (all rows fetched).
std::vector<const data::Record*> VisibleRecords(data::DataSet& dataset);
// 0-based position of the current record among the visible ones; -1 when none (closed,
// empty, or a new record not yet posted).
int CurrentPosition(const data::DataSet& dataset);
// Dates, times and date-times, which grids and edits show and read as dates.
bool IsDateType(data::FieldType type);

}  // namespace kapro::ui
