#pragma once
// The records of a data set. Each record is placed in its data set's arena and the list keeps
// their order as pointers, so reading a large result costs no allocation per record, and a
// record never moves while others are added, inserted or removed.
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <memory_resource>
#include <utility>
#include <vector>

#include "core/variant.h"

namespace kapro::data {

enum class UpdateStatus { Unmodified, Modified, Inserted, Deleted };

// The values of a record, by field index. Rows read from the source are taken from their data
// set's arena, so reading a large result costs no allocation per row.
using Row = std::pmr::vector<Variant>;

struct Record {
  Row values;
  // Values as read, kept from the first cached change on (null otherwise).
  std::unique_ptr<Row> original;
  UpdateStatus status = UpdateStatus::Unmodified;
  uint64_t id = 0;
  const Variant& Old(int index) const { return original ? (*original)[index] : values[index]; }
  // Keeps the values as read, once.
  void KeepOriginal() {
    if (!original) original = std::make_unique<Row>(values);
  }
};

class RecordList {
 public:
  template <typename Base, typename Value>
  class Iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = Record;
    using difference_type = std::ptrdiff_t;
    using pointer = Value*;
    using reference = Value&;
    Iterator() = default;
    explicit Iterator(Base at) : at_(at) {}
    reference operator*() const { return **at_; }
    pointer operator->() const { return *at_; }
    Iterator& operator++() {
      ++at_;
      return *this;
    }
    Iterator operator++(int) { return Iterator(at_++); }
    bool operator==(const Iterator& other) const { return at_ == other.at_; }

   private:
    Base at_{};
  };
  using iterator = Iterator<std::vector<Record*>::const_iterator, Record>;
  using const_iterator = Iterator<std::vector<Record*>::const_iterator, const Record>;

  // Records are placed in `storage`, which must outlive the list; their room is given back
  // only when the storage is released.
  explicit RecordList(std::pmr::memory_resource& storage) : storage_(&storage) {}
  ~RecordList() { clear(); }
  RecordList(const RecordList&) = delete;
  RecordList& operator=(const RecordList&) = delete;

  std::size_t size() const { return order_.size(); }
  bool empty() const { return order_.empty(); }
  Record& operator[](std::size_t index) { return *order_[index]; }
  const Record& operator[](std::size_t index) const { return *order_[index]; }
  Record& front() { return *order_.front(); }
  Record& back() { return *order_.back(); }
  iterator begin() { return iterator(order_.begin()); }
  iterator end() { return iterator(order_.end()); }
  const_iterator begin() const { return const_iterator(order_.begin()); }
  const_iterator end() const { return const_iterator(order_.end()); }

  // A new record made of `args`, at the end.
  template <typename... Args>
  Record& emplace_back(Args&&... args) {
    Record* record = New(std::forward<Args>(args)...);
    order_.push_back(record);
    return *record;
  }
  // A new record before the one at `position`.
  Record& insert(std::size_t position, Record&& from);
  // Removes the records at positions [first, last).
  void erase(std::size_t first, std::size_t last);
  // Removes the records for which `drop` answers true; it may change the others.
  template <typename Drop>
  void erase_if(Drop&& drop) {
    std::size_t kept = 0;
    for (Record* record : order_) {
      if (drop(*record))
        Destroy(record);
      else
        order_[kept++] = record;
    }
    order_.resize(kept);
  }
  void clear();

 private:
  template <typename... Args>
  Record* New(Args&&... args) {
    void* room = storage_->allocate(sizeof(Record), alignof(Record));
    return ::new (room) Record{std::forward<Args>(args)...};
  }
  static void Destroy(Record* record) { record->~Record(); }

  std::pmr::memory_resource* storage_;
  std::vector<Record*> order_;
};

}  // namespace kapro::data
