#pragma once
// Copies a WAL-mode database's log back into the database file on a thread of its own, with its
// own connection, so the game thread never pays for a checkpoint (two fsyncs: 0.1 to several ms).
// A checkpoint also bounds what a power loss can take to the writes since the last one.
//
// A checkpoint that overlaps a burst of writes slows each of them down and cannot empty the log
// anyway (the writer keeps adding to it), so an asked-for checkpoint waits for the writer to
// pause, though never longer than a bounded delay.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

struct sqlite3;

namespace sw::rt {

class WalCheckpointer {
 public:
  // Opens its own connection to `path` through the VFS named `vfs` (null: the default). With
  // `interval` > 0 it also checkpoints that often when there were commits since the last one.
  WalCheckpointer(const std::string& path, const char* vfs, std::chrono::milliseconds interval);
  // Stops the thread, then runs a last checkpoint.
  ~WalCheckpointer();
  WalCheckpointer(const WalCheckpointer&) = delete;
  WalCheckpointer& operator=(const WalCheckpointer&) = delete;

  // False when the connection could not be opened: no thread runs, and the log is only
  // copied back when the database is closed.
  bool running() const { return thread_.joinable(); }

  // Called by the writer after each commit; cheap (one relaxed atomic add).
  void noteCommit() { commits_.fetch_add(1, std::memory_order_relaxed); }
  // Asks for a checkpoint once the writer pauses. Once a request is pending, further calls only
  // read an atomic flag.
  void request();

  // Runs a checkpoint at once and waits until one that started after this call has finished, or
  // until `timeout` passes. Returns whether it finished.
  bool checkpointNow(std::chrono::milliseconds timeout);
  std::size_t completedCheckpoints() const;
  // Why the first checkpoint that failed did (its sync, a write of the file); empty while none
  // did. After a failure the thread checkpoints no more.
  std::string failure() const;
  // Waits (up to `timeout`) until no pass is under way.
  void waitForRunningPass(std::chrono::milliseconds timeout) const;
  // Waits until `count` checkpoints have finished in all, or until `timeout` passes.
  bool waitForCheckpoints(std::size_t count, std::chrono::milliseconds timeout) const;

 private:
  bool opensLog();
  void run();
  void waitForPause(std::unique_lock<std::mutex>& lock);
  void checkpoint();

  sqlite3* db_ = nullptr;
  std::chrono::milliseconds interval_;
  std::atomic<std::uint64_t> commits_{0};
  std::atomic<bool> pending_{false};
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  mutable std::condition_variable done_;
  bool requested_ = false;
  bool immediate_ = false;
  bool stopping_ = false;
  std::size_t started_ = 0;
  std::size_t completed_ = 0;
  std::atomic<bool> failed_{false};
  std::string failure_;  // under mutex_
  std::thread thread_;
};

}  // namespace sw::rt
