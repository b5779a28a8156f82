#pragma once
// A data source links controls to a data set: it tells its observers of data changes, state
// changes and scrolls of the data set it points to.
#include <functional>
#include <vector>

#include "platform/data/dataset.h"

namespace kapro::data {

class DataSource {
 public:
  // `field` is the changed field for FieldChange, else null.
  using Observer = std::function<void(DataEvent event, Field* field)>;

  explicit DataSource(DataSet* dataset = nullptr);
  ~DataSource();
  DataSource(const DataSource&) = delete;
  DataSource& operator=(const DataSource&) = delete;

  DataSet* GetDataSet() const { return dataset_; }
  void SetDataSet(DataSet* dataset);
  DataSetState State() const { return dataset_ ? dataset_->State() : DataSetState::Inactive; }
  bool Enabled = true;

  // Returns an id for RemoveObserver.
  int AddObserver(Observer observer);
  void RemoveObserver(int id);

 private:
  friend class DataSet;
  void Deliver(DataEvent event, Field* field);

  DataSet* dataset_ = nullptr;
  std::vector<std::pair<int, Observer>> observers_;
  int next_id_ = 1;
};

}  // namespace kapro::data
