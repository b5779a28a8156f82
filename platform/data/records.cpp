/*
 * Creates and destroys records in arena storage while a separate list of pointers keeps their
 * order, so inserting or erasing shifts only pointers.
 */
#include "platform/data/records.h"

namespace kapro::data {

Record& RecordList::insert(std::size_t position, Record&& from) {
  Record* record = New(std::move(from));
  order_.insert(order_.begin() + static_cast<std::ptrdiff_t>(position), record);
  return *record;
}

void RecordList::erase(std::size_t first, std::size_t last) {
  // Destructors run while the pointers are still listed; the range must lie within the list.
  for (std::size_t i = first; i < last; ++i) Destroy(order_[i]);
  order_.erase(order_.begin() + static_cast<std::ptrdiff_t>(first),
               order_.begin() + static_cast<std::ptrdiff_t>(last));
}

void RecordList::clear() {
  for (Record* record : order_) Destroy(record);
  order_.clear();
}

}  // namespace kapro::data
