#pragma once
// A statement's rows read on a thread of their own, a few batches ahead of the reader, so that
// stepping the statement and reading its values overlap with what the reader does with each
// row. Meanwhile nothing else may use the statement's connection.
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "platform/data/records.h"
#include "platform/db/connection.h"

namespace kapro::data {

class ReadAhead {
 public:
  // `empty_row` gives, on the caller's thread, a row with room for a whole row of the statement:
  // the thread only writes values into rows that need no more room.
  ReadAhead(db::Statement& statement, const std::function<Row()>& empty_row);
  ~ReadAhead();
  ReadAhead(const ReadAhead&) = delete;
  ReadAhead& operator=(const ReadAhead&) = delete;

  // Waits for the row being read; the rows already read are still given by Take.
  void Stop();
  // The next row, swapped with `row` (given room for a whole row first): true; false at the
  // statement's end; an error of the statement is raised once the rows before it are given.
  // Empty once stopped and every row read is given.
  std::optional<bool> Take(Row& row);

 private:
  static constexpr size_t kRows = 64, kBatches = 4;
  struct Batch {
    std::vector<Row> rows;
    size_t count = 0;
    bool end = false;  // the statement has no row after these
    std::exception_ptr error;
  };
  void Run();

  db::Statement& statement_;
  std::vector<Batch> batches_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Batch*> full_;
  std::vector<Batch*> free_;
  bool finished_ = false;  // the thread has ended
  std::atomic<bool> stop_ = false;
  Batch* current_ = nullptr;  // the batch Take gives rows from
  size_t taken_ = 0;
  std::thread thread_;
};

}  // namespace kapro::data
