/*
 * Links a data set and its observers through pointers kept on both sides, so that either can be
 * destroyed first, and passes the data set's events on.
 */
#include "platform/data/data_source.h"

#include <algorithm>

namespace kapro::data {

DataSource::DataSource(DataSet* dataset) {
  SetDataSet(dataset);
}

DataSource::~DataSource() {
  SetDataSet(nullptr);
}

void DataSource::SetDataSet(DataSet* dataset) {
  if (dataset_ == dataset) return;
  if (dataset_) std::erase(dataset_->sources_, this);
  dataset_ = dataset;
  if (dataset_) dataset_->sources_.push_back(this);
  Deliver(DataEvent::DataSetChange, nullptr);
}

int DataSource::AddObserver(Observer observer) {
  observers_.emplace_back(next_id_, std::move(observer));
  return next_id_++;
}

void DataSource::RemoveObserver(int id) {
  std::erase_if(observers_, [id](const auto& entry) { return entry.first == id; });
}

void DataSource::Deliver(DataEvent event, Field* field) {
  if (!Enabled) return;
  // Runs over a copy, since an observer may add or remove observers; one removed meanwhile still
  // gets this event.
  auto observers = observers_;
  for (auto& [id, observer] : observers) observer(event, field);
}

}  // namespace kapro::data
