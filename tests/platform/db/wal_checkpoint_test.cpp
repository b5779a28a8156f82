// The embedded back end copies a large commit's log into the database file after the commit, on
// a thread of its own: the file still gets it and closes as before.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <chrono>
#include <filesystem>
#include <thread>

#include "tests/platform/db/db_fixture.h"

namespace kapro::db {
namespace {

class LogCheckpoint : public ::testing::Test {
 protected:
  testing::TestDatabase db{testing::CurrentTestName()};
  std::filesystem::path file;
  void SetUp() override {
    if (testing::OnServer()) GTEST_SKIP() << "SQLite only: its write-ahead log";
    file = db.Params().Database;
    db.Open()->ExecSQL(
        "CREATE TABLE KAPRO_FIN.PAGINA (ID NUMBER(10) PRIMARY KEY, TEXTO VARCHAR2(400))");
  }
  // About 1,500 pages of 4 KiB in one transaction: more than a checkpoint waits for.
  static void WriteLog(Connection& conn, int first) {
    Transaction tx(conn);
    auto q = conn.Prepare("INSERT INTO KAPRO_FIN.PAGINA VALUES (:ID, :TEXTO)");
    q->SetParam("TEXTO", Variant(std::string(400, 'x')));
    for (int i = 0; i < 12000; ++i) {
      q->SetParam("ID", Variant(first + i));
      q->Execute();
    }
    tx.Commit();
  }
  bool FileHolds(uintmax_t bytes) const {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::filesystem::file_size(file) < bytes) {
      if (std::chrono::steady_clock::now() > end) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
  }
  std::filesystem::path Log() const { return file.string() + "-wal"; }
};

// Each writer's commit reaches the file with no further statement; a writer opened later sees
// the first one's rows.
TEST_F(LogCheckpoint, EachWritersLogReachesTheFileAfterItsCommit) {
  auto first = db.Open();
  WriteLog(*first, 0);
  EXPECT_TRUE(FileHolds(12000 * 400));
  auto later = db.Open();
  EXPECT_EQ(later->SelectValue("SELECT COUNT(*) FROM KAPRO_FIN.PAGINA").AsInteger(), 12000);
  WriteLog(*later, 12000);
  EXPECT_TRUE(FileHolds(2 * 12000 * 400));
  EXPECT_EQ(first->SelectValue("SELECT COUNT(*) FROM KAPRO_FIN.PAGINA").AsInteger(), 24000);
}

// Closed right after a large commit, the connection is the file's last: the log goes into the
// file and is removed, and the file opens again whole.
TEST_F(LogCheckpoint, AConnectionClosedRightAfterACommitLeavesNoLog) {
  WriteLog(*db.Open(), 0);
  EXPECT_FALSE(std::filesystem::exists(Log()));
  EXPECT_FALSE(std::filesystem::exists(file.string() + "-shm"));
  EXPECT_GE(std::filesystem::file_size(file), 12000u * 400u);
  EXPECT_EQ(db.Open()->SelectValue("SELECT COUNT(*) FROM KAPRO_FIN.PAGINA").AsInteger(), 12000);
}

// A process forked right after a large commit, as a desk of the concurrency tests is, opens the
// file and writes: the fork waits for the checkpoint's thread to be idle, so the child, which
// has none of the parent's threads, holds no lock the thread took (SQLite's, the allocator's).
TEST_F(LogCheckpoint, AProcessForkedWhileACheckpointRunsOpensAndWritesTheFile) {
  auto conn = db.Open();
  const ConnectParams params = db.Params();
  for (int k = 0; k < 40; ++k) {
    WriteLog(*conn, k * 12000);
    const pid_t pid = fork();
    if (pid == 0) {
      int code = 0;
      try {
        ConnectParams mine = params;
        mine.BusyTimeoutMs = 60000;
        auto desk = Connection::Open(mine);
        Transaction tx(*desk);
        desk->ExecSQL("INSERT INTO KAPRO_FIN.PAGINA VALUES (:ID, 'y')", {Variant(-1 - k)});
        tx.Commit();
      } catch (...) {
        code = 1;
      }
      _exit(code);
    }
    int status = -1;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (waitpid(pid, &status, WNOHANG) == 0) {
      if (std::chrono::steady_clock::now() > end) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        FAIL() << "the child forked after commit " << k << " hangs";
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << k;
  }
}

}  // namespace
}  // namespace kapro::db
