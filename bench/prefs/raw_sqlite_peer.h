#pragma once
// Plain SQLite tuned and checkpointed exactly as the preference store is, written against the
// SQLite API alone, so that a ratio against it is the store's own cost: the same file held by
// this process ("unix-excl"), 1 KiB pages, WAL with synchronous=NORMAL, the same table and
// upsert, no automatic checkpoint on the writer; a background thread with its own connection
// runs a PASSIVE checkpoint once the log holds 256 pages (after the writer pauses 2 ms, waiting
// at most 50 ms) and every 2 s when there were commits; near half of the 4 MB log bound the
// writer copies the log back itself. A milestone is one IMMEDIATE transaction followed by one
// sync of the log, as the store's synced batch.
#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

namespace bench {

class RawSqlitePeer {
 public:
  explicit RawSqlitePeer(const std::string& path);
  ~RawSqlitePeer();
  RawSqlitePeer(const RawSqlitePeer&) = delete;
  RawSqlitePeer& operator=(const RawSqlitePeer&) = delete;

  bool set(const char* key, int value);
  // The keys written in one transaction, on the disk when this returns.
  bool milestone(const char* const* keys, int count, int value);
  std::size_t checkpoints() const { return checkpoints_.load(std::memory_order_relaxed); }
  // The writer's own checkpoints near the log's bound that completed.
  std::size_t writerCheckpoints() const { return writerCheckpoints_; }

 private:
  static int onCommit(void* self, sqlite3* db, const char* schema, int logPages);
  void requestCheckpoint();
  void runCheckpoints();
  void waitForRunningPass();
  bool step();
  int syncLog();

  sqlite3* db_ = nullptr;
  sqlite3* checkpointDb_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  int logPageLimit_ = 0;
  int logPageSoftLimit_ = 0;
  std::size_t writerCheckpoints_ = 0;

  std::thread thread_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable done_;
  std::size_t started_ = 0;
  std::size_t completed_ = 0;
  bool requested_ = false;
  bool stopping_ = false;
  std::atomic<bool> pending_{false};
  std::atomic<std::uint64_t> commits_{0};
  std::atomic<std::size_t> checkpoints_{0};
};

}  // namespace bench
