#include "platform/ui/rows.h"

namespace kapro::ui {

namespace {
// Reaches the data set's own walk over its visible records.
struct VisibleWalk : data::DataSet {
  static void Run(data::DataSet& dataset, const std::function<void(const data::Record&)>& visit) {
    (dataset.*(&VisibleWalk::ForEachVisible))(visit);
  }
};
}  // namespace

std::vector<const data::Record*> VisibleRecords(data::DataSet& dataset) {
  std::vector<const data::Record*> records;
  if (!dataset.Active()) return records;
  VisibleWalk::Run(dataset, [&](const data::Record& r) { records.push_back(&r); });
  return records;
}

int CurrentPosition(const data::DataSet& dataset) {
  if (!dataset.Active() || dataset.State() == data::DataSetState::Insert) return -1;
  return dataset.RecNo() - 1;
}

}  // namespace kapro::ui
