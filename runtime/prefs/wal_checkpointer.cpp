#include "runtime/prefs/wal_checkpointer.h"

#include <sqlite3.h>

#include <string_view>

#include "platform/log.h"

namespace sw::rt {
namespace {

// The writer counts as paused after this long without a commit.
constexpr std::chrono::milliseconds kPause{2};
// An asked-for checkpoint waits at most this long for a pause.
constexpr std::chrono::milliseconds kLongestWait{50};

}  // namespace

WalCheckpointer::WalCheckpointer(const std::string& path, const char* vfs, std::chrono::milliseconds interval)
    : interval_(interval) {
  // The connection is only ever used by one thread at a time (this one, then the worker, then
  // the destructor after the join), so it needs no mutex of its own.
  int rc = sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, vfs);
  if (rc != SQLITE_OK) {
    log::warning("prefs: no background checkpoints for {} ({}); the log is copied back on close", path,
                 db_ != nullptr ? sqlite3_errmsg(db_) : sqlite3_errstr(rc));
    sqlite3_close(db_);
    db_ = nullptr;
    return;
  }
  sqlite3_wal_autocheckpoint(db_, 0);
  // A connection only finds the log once it has read the database; until then a checkpoint on it
  // silently does nothing.
  if (!opensLog()) {
    log::warning("prefs: no background checkpoints for {} (it is not in WAL mode)", path);
    sqlite3_close(db_);
    db_ = nullptr;
    return;
  }
  thread_ = std::thread([this] { run(); });
}

WalCheckpointer::~WalCheckpointer() {
  if (thread_.joinable()) {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
  }
  if (db_ != nullptr) {
    checkpoint();
    sqlite3_close(db_);
  }
}

void WalCheckpointer::request() {
  if (pending_.load(std::memory_order_relaxed)) return;
  {
    std::lock_guard lock(mutex_);
    pending_.store(true, std::memory_order_relaxed);
    requested_ = true;
  }
  wake_.notify_one();
}

bool WalCheckpointer::checkpointNow(std::chrono::milliseconds timeout) {
  if (!thread_.joinable()) return false;
  std::unique_lock lock(mutex_);
  // A pass already under way may have started before the caller's last write: wait for the next.
  const std::size_t target = started_ + 1;
  pending_.store(true, std::memory_order_relaxed);
  requested_ = true;
  immediate_ = true;
  wake_.notify_one();
  return done_.wait_for(lock, timeout, [&] { return completed_ >= target; });
}

void WalCheckpointer::waitForRunningPass(std::chrono::milliseconds timeout) const {
  std::unique_lock lock(mutex_);
  if (!thread_.joinable()) return;
  done_.wait_for(lock, timeout, [&] { return completed_ >= started_; });
}

std::size_t WalCheckpointer::completedCheckpoints() const {
  std::lock_guard lock(mutex_);
  return completed_;
}

bool WalCheckpointer::waitForCheckpoints(std::size_t count, std::chrono::milliseconds timeout) const {
  std::unique_lock lock(mutex_);
  if (!thread_.joinable()) return completed_ >= count;
  return done_.wait_for(lock, timeout, [&] { return completed_ >= count; });
}

bool WalCheckpointer::opensLog() {
  sqlite3_stmt* stmt = nullptr;
  bool wal = false;
  if (sqlite3_prepare_v2(db_, "PRAGMA journal_mode", -1, &stmt, nullptr) == SQLITE_OK &&
      sqlite3_step(stmt) == SQLITE_ROW) {
    const unsigned char* mode = sqlite3_column_text(stmt, 0);
    wal = mode != nullptr && std::string_view(reinterpret_cast<const char*>(mode)) == "wal";
  }
  sqlite3_finalize(stmt);
  return wal;
}

void WalCheckpointer::run() {
  // Not read from commits_: the writer may already have committed before this thread runs.
  std::uint64_t commitsAtLastPass = 0;
  std::unique_lock lock(mutex_);
  for (;;) {
    auto asked = [this] { return requested_ || stopping_; };
    if (interval_.count() > 0) {
      wake_.wait_for(lock, interval_, asked);
    } else {
      wake_.wait(lock, asked);
    }
    if (stopping_) return;
    if (requested_) {
      if (!immediate_) waitForPause(lock);
      if (stopping_) return;
    } else if (commits_.load(std::memory_order_relaxed) == commitsAtLastPass) {
      continue;  // the timer ran out with nothing new in the log
    }
    requested_ = false;
    immediate_ = false;
    pending_.store(false, std::memory_order_relaxed);
    commitsAtLastPass = commits_.load(std::memory_order_relaxed);
    ++started_;
    lock.unlock();
    checkpoint();
    lock.lock();
    ++completed_;
    done_.notify_all();
  }
}

void WalCheckpointer::waitForPause(std::unique_lock<std::mutex>& lock) {
  const auto giveUp = std::chrono::steady_clock::now() + kLongestWait;
  for (;;) {
    const std::uint64_t seen = commits_.load(std::memory_order_relaxed);
    wake_.wait_for(lock, kPause, [this] { return stopping_ || immediate_; });
    if (stopping_ || immediate_) return;
    if (commits_.load(std::memory_order_relaxed) == seen) return;
    if (std::chrono::steady_clock::now() >= giveUp) return;
  }
}

void WalCheckpointer::checkpoint() {
  // PASSIVE copies what it can without waiting for the writer or readers, so the game thread
  // is never blocked by it. SQLITE_BUSY only means another checkpoint was running.
  if (failed_.load(std::memory_order_acquire)) return;
  int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
  if (rc != SQLITE_OK && rc != SQLITE_BUSY) {
    const std::string why = sqlite3_errmsg(db_);
    log::error("prefs: background checkpoint failed: {}", why);
    std::lock_guard lock(mutex_);
    failure_ = why.empty() ? std::string(sqlite3_errstr(rc)) : why;
    failed_.store(true, std::memory_order_release);
  }
}

std::string WalCheckpointer::failure() const {
  // The game thread asks on every write: one atomic load while all is well.
  if (!failed_.load(std::memory_order_acquire)) return {};
  std::lock_guard lock(mutex_);
  return failure_;
}

}  // namespace sw::rt
