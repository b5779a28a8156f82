/*
 * Passes batches of rows between a reading thread and the caller of `Take`. Empty batches wait in
 * `free_` and filled ones in `full_`, both guarded by `mutex_`; a batch outside the queues belongs
 * to one side alone, so its rows are handled without the lock.
 */
#include "platform/data/read_ahead.h"

namespace kapro::data {

ReadAhead::ReadAhead(db::Statement& statement, const std::function<Row()>& empty_row)
    : statement_(statement), batches_(kBatches) {
  for (Batch& batch : batches_) {
    batch.rows.reserve(kRows);
    for (size_t i = 0; i < kRows; ++i) batch.rows.push_back(empty_row());
    free_.push_back(&batch);
  }
  // Started last, when all batches are in place. `batches_` is not resized afterwards, so the
  // queued pointers stay valid.
  thread_ = std::thread([this] { Run(); });
}

ReadAhead::~ReadAhead() {
  Stop();
}

void ReadAhead::Stop() {
  if (!thread_.joinable()) return;
  {
    // Setting the flag under the lock keeps the thread from missing the wake-up between testing
    // its condition and going to sleep.
    const std::lock_guard lock(mutex_);
    stop_ = true;
  }
  changed_.notify_all();
  thread_.join();
}

void ReadAhead::Run() {
  for (;;) {
    Batch* batch = nullptr;
    {
      std::unique_lock lock(mutex_);
      changed_.wait(lock, [this] { return stop_ || !free_.empty(); });
      if (stop_) break;
      batch = free_.back();
      free_.pop_back();
    }
    batch->count = 0;
    try {
      while (batch->count < kRows && !stop_) {
        if (!statement_.Next()) {
          batch->end = true;
          break;
        }
        Row& row = batch->rows[batch->count];
        row.clear();
        statement_.ReadValues(row);
        ++batch->count;
      }
    } catch (...) {
      batch->error = std::current_exception();
    }
    const bool last = batch->end || batch->error;
    {
      const std::lock_guard lock(mutex_);
      // A batch cut short by a stop, the end or an error is still queued, so the rows counted in
      // it are not lost.
      full_.push_back(batch);
    }
    changed_.notify_all();
    if (last) break;
  }
  {
    const std::lock_guard lock(mutex_);
    finished_ = true;
  }
  changed_.notify_all();
}

std::optional<bool> ReadAhead::Take(Row& row) {
  for (;;) {
    if (current_ != nullptr) {
      if (taken_ < current_->count) {
        Row& next = current_->rows[taken_++];
        // The batch receives the caller's buffer in exchange, so that buffer is enlarged here, on
        // the caller's thread, before the reading thread fills it.
        row.reserve(next.capacity());
        row.swap(next);
        return true;
      }
      if (current_->error) {
        // The error is raised once; later calls find `end` set and return false.
        current_->end = true;
        std::rethrow_exception(std::exchange(current_->error, nullptr));
      }
      if (current_->end) return false;
      {
        const std::lock_guard lock(mutex_);
        free_.push_back(std::exchange(current_, nullptr));
      }
      changed_.notify_all();
    }
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return finished_ || !full_.empty(); });
    if (full_.empty()) return std::nullopt;
    current_ = full_.front();
    full_.pop_front();
    taken_ = 0;
  }
}

}  // namespace kapro::data
