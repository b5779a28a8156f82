#include "platform/db/sqlite_checkpoint.h"

#include <pthread.h>

#include <utility>

namespace kapro::db {

namespace {

// The process's checkpointers, for the fork handlers: a list through the checkpointers
// themselves, which leaves nothing to free when the library is unloaded.
constinit std::mutex liveMutex;
constinit WalCheckpointer* firstLive = nullptr;  // guarded by liveMutex

}  // namespace

WalCheckpointer::WalCheckpointer(std::string file) : file_(std::move(file)) {
  [[maybe_unused]] static const int handlers =
      pthread_atfork(BeforeFork, AfterForkInParent, AfterForkInChild);
  std::lock_guard lock(liveMutex);
  next_ = std::exchange(firstLive, this);
  if (next_) next_->previous_ = this;
}

WalCheckpointer::~WalCheckpointer() {
  Stop();
  std::lock_guard lock(liveMutex);
  (previous_ ? previous_->next_ : firstLive) = next_;
  if (next_) next_->previous_ = previous_;
}

// Each checkpointer's lock is held, once its thread waits with nothing asked, until the fork is
// done; the thread can start nothing meanwhile.
void WalCheckpointer::BeforeFork() {
  liveMutex.lock();
  for (WalCheckpointer* c = firstLive; c; c = c->next_) {
    std::unique_lock lock(c->mutex_);
    c->changed_.wait(lock, [c] { return !c->busy_ && !c->asked_; });
    lock.release();
  }
}

void WalCheckpointer::AfterForkInParent() {
  for (WalCheckpointer* c = firstLive; c; c = c->next_) c->mutex_.unlock();
  liveMutex.unlock();
}

// The child has the parent's checkpointers but not their threads: a checkpoint asked for there
// starts a thread of the child's own.
void WalCheckpointer::AfterForkInChild() {
  for (WalCheckpointer* c = firstLive; c; c = c->next_) {
    if (c->thread_.joinable()) c->thread_.detach();
    c->mutex_.unlock();
  }
  liveMutex.unlock();
}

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
  if (!thread_.joinable()) {
    thread_ = std::thread([this] { Work(); });
    busy_ = true;  // until it waits
  }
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
  {
    std::lock_guard lock(mutex_);
    stop_ = busy_ = false;
  }
  changed_.notify_all();
}

// A passive checkpoint, as SQLite's automatic one: it copies what no reader still needs and
// leaves the rest for the next. A failure is the next commit's to run again on its handle. The
// thread is busy but while it waits.
void WalCheckpointer::Work() {
  sqlite3* db = nullptr;
  std::unique_lock lock(mutex_);
  for (;;) {
    busy_ = false;
    changed_.notify_all();
    changed_.wait(lock, [this] { return asked_ || stop_; });
    busy_ = true;
    if (!asked_) break;
    asked_ = false;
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
    if (rc != SQLITE_OK && rc != SQLITE_BUSY) failed_ = true;
  }
  lock.unlock();
  sqlite3_close(db);
}

}  // namespace kapro::db
