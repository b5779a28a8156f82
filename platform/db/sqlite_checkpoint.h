#pragma once
// The checkpoint of a database file's write-ahead log, run after a commit on a thread and a
// handle of its own instead of in the commit, as SQLite's automatic checkpoint would.
#include <sqlite3.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace kapro::db {

class WalCheckpointer {
 public:
  // The log's size at a commit that asks for a checkpoint: SQLite's automatic one's.
  static constexpr int kFrames = 1000;
  // Past this size a commit waits for the checkpoint running, then runs its own, so that the
  // log stays bounded while the thread is behind.
  static constexpr int kMostFrames = 16 * kFrames;

  explicit WalCheckpointer(std::string file);
  ~WalCheckpointer();
  WalCheckpointer(const WalCheckpointer&) = delete;
  WalCheckpointer& operator=(const WalCheckpointer&) = delete;

  // After a commit that left `frames` frames in the log: true when the thread takes the
  // checkpoint; false when the committing handle must run it itself (the thread is behind, or
  // its last checkpoint failed, or it cannot run).
  bool Request(int frames);
  // Waits for the checkpoint asked for and closes the thread's handle, as before the file is
  // closed or its journal mode changes; a later Request starts again.
  void Stop();

 private:
  void Work();
  // Around a fork: no checkpoint runs while the process is copied, since a lock its thread held
  // would stay held in the child, which has none of its threads.
  static void BeforeFork();
  static void AfterForkInParent();
  static void AfterForkInChild();

  const std::string file_;
  std::mutex mutex_;
  std::condition_variable changed_;
  bool asked_ = false, busy_ = false, stop_ = false, failed_ = false;  // guarded by mutex_
  std::thread thread_;
  WalCheckpointer *previous_ = nullptr, *next_ = nullptr;  // the process's, for a fork
};

}  // namespace kapro::db
