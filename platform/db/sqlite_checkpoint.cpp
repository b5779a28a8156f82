#include "platform/db/sqlite_checkpoint.h"

#include <utility>

namespace kapro::db {

bool WalCheckpointer::Request(int frames) {
  std::unique_lock lock(mutex_);
  if (std::exchange(failed_, false)) return false;
  if (busy_ || asked_) {
    if (frames < kMostFrames) {
      asked_ = true;  // once more when the one running ends
      return true;
    }
    changed_.wait(lock, [this] { return !busy_ && !asked_; });
    return false;
  }
  if (!thread_.joinable()) thread_ = std::thread([this] { Work(); });
  asked_ = true;
  lock.unlock();
  changed_.notify_all();
  return true;
}

void WalCheckpointer::Stop() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  changed_.notify_all();
  if (thread_.joinable()) thread_.join();
  std::lock_guard lock(mutex_);
  stop_ = false;
}

// A passive checkpoint, as SQLite's automatic one: it copies what no reader still needs and
// leaves the rest for the next. A failure is the next commit's to run again on its handle.
void WalCheckpointer::Work() {
  sqlite3* db = nullptr;
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return asked_ || stop_; });
    if (!asked_) break;
    asked_ = false;
    busy_ = true;
    lock.unlock();
    // A handle opens the log at its first read.
    if (!db &&
        (sqlite3_open_v2(file_.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK ||
         sqlite3_exec(db, "PRAGMA schema_version", nullptr, nullptr, nullptr) != SQLITE_OK)) {
      sqlite3_close(db);
      db = nullptr;
    }
    const int rc =
        db ? sqlite3_wal_checkpoint_v2(db, "main", SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr)
           : SQLITE_CANTOPEN;
    lock.lock();
    busy_ = false;
    if (rc != SQLITE_OK && rc != SQLITE_BUSY) failed_ = true;
    changed_.notify_all();
  }
  lock.unlock();
  sqlite3_close(db);
}

}  // namespace kapro::db
