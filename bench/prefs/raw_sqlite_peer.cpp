/*
 * Writes integer preferences to a SQLite database in WAL mode and runs the checkpoints itself. A
 * commit fires the hook, which counts it and, depending on the log's length, wakes a background
 * thread that checkpoints on a second connection, or checkpoints on the writer. The threads share
 * atomics for the commit count and pending flag, and a mutex for the rest. Writes belong on one
 * thread, as the connections are opened without SQLite's mutexes.
 */
#include "raw_sqlite_peer.h"

#include <algorithm>
#include <cstdio>

namespace bench {
namespace {

constexpr int kCheckpointAfterPages = 256;
constexpr std::chrono::milliseconds kInterval{2000};
constexpr std::chrono::milliseconds kPause{2};
constexpr std::chrono::milliseconds kLongestWait{50};
constexpr long long kMaxLogBytes = 4 << 20;

void exec(sqlite3* db, const char* sql) {
  char* error = nullptr;
  if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK)
    std::fprintf(stderr, "%s: %s\n", sql, error != nullptr ? error : "?");
  sqlite3_free(error);
}

}  // namespace

RawSqlitePeer::RawSqlitePeer(const std::string& path) {
  constexpr int kFlags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
  sqlite3_open_v2(path.c_str(), &db_, kFlags, "unix-excl");
  // The page size comes first: it cannot change once the database is in WAL mode.
  exec(db_, "PRAGMA page_size = 1024");
  exec(db_, "PRAGMA journal_mode = WAL");
  exec(db_, "PRAGMA synchronous = NORMAL");
  sqlite3_wal_autocheckpoint(db_, 0);
  exec(db_,
       "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value) WITHOUT ROWID;"
       "CREATE TABLE coin_ledger(id INTEGER PRIMARY KEY, game_time REAL NOT NULL, wall_time TEXT NOT NULL, "
       "amount INTEGER NOT NULL, balance_after INTEGER NOT NULL, cause TEXT NOT NULL, detail TEXT NOT NULL, "
       "offer TEXT NOT NULL)");
  exec(db_, "PRAGMA journal_size_limit = 4194304");
  sqlite3_prepare_v2(db_,
                     "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3) "
                     "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value",
                     -1, &upsert_, nullptr);
  // The same bound as the store: frames of a page and a 24-byte header after a 32-byte header,
  // less a margin of 32, and the writer's own checkpoint at half of it.
  const long long frames = (kMaxLogBytes - 32) / (1024 + 24) - 32;
  // (4194304 - 32) / 1048 gives 4002 frames, less 32 is 3970; half of that, 1985, is the soft
  // limit.
  logPageLimit_ = static_cast<int>(std::max(1LL, frames));
  logPageSoftLimit_ = std::max(1, logPageLimit_ / 2);
  // Set after sqlite3_wal_autocheckpoint, which uses the same hook slot and would replace this
  // one.
  sqlite3_wal_hook(db_, &RawSqlitePeer::onCommit, this);

  sqlite3_open_v2(path.c_str(), &checkpointDb_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, "unix-excl");
  sqlite3_wal_autocheckpoint(checkpointDb_, 0);
  exec(checkpointDb_, "PRAGMA journal_mode");  // reads the database, so the connection finds the log
  thread_ = std::thread([this] { runCheckpoints(); });
}

RawSqlitePeer::~RawSqlitePeer() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_one();
  // The thread must have ended before its connection is used here; a pass under way finishes
  // first.
  thread_.join();
  sqlite3_wal_checkpoint_v2(checkpointDb_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
  sqlite3_close(checkpointDb_);
  sqlite3_finalize(upsert_);
  sqlite3_close(db_);
}

bool RawSqlitePeer::step() {
  const int rc = sqlite3_step(upsert_);
  // Without the reset the next bind would be refused as misuse.
  sqlite3_reset(upsert_);
  return rc == SQLITE_DONE;
}

bool RawSqlitePeer::set(const char* key, int value) {
  sqlite3_bind_text(upsert_, 1, key, -1, SQLITE_STATIC);
  sqlite3_bind_text(upsert_, 2, "int", 3, SQLITE_STATIC);
  sqlite3_bind_int(upsert_, 3, value);
  return step();
}

bool RawSqlitePeer::milestone(const char* const* keys, int count, int value) {
  exec(db_, "BEGIN IMMEDIATE");
  bool ok = true;
  // set() stands before ok, so the remaining keys are still written after one fails.
  for (int k = 0; k < count; ++k) ok = set(keys[k], value) && ok;
  exec(db_, "COMMIT");
  return syncLog() == SQLITE_OK && ok;
}

// With synchronous at NORMAL a commit leaves the log unsynced, so milestone() syncs it here. A log
// file that is not open counts as success.
int RawSqlitePeer::syncLog() {
  sqlite3_file* log = nullptr;
  if (sqlite3_file_control(db_, "main", SQLITE_FCNTL_JOURNAL_POINTER, &log) != SQLITE_OK || log == nullptr ||
      log->pMethods == nullptr)
    return SQLITE_OK;
  return log->pMethods->xSync(log, SQLITE_SYNC_NORMAL);
}

int RawSqlitePeer::onCommit(void* self, sqlite3* db, const char* schema, int logPages) {
  auto* peer = static_cast<RawSqlitePeer*>(self);
  peer->commits_.fetch_add(1, std::memory_order_relaxed);
  if (logPages >= kCheckpointAfterPages) peer->requestCheckpoint();
  if (logPages >= peer->logPageSoftLimit_) {
    // BUSY: the background pass is running; the next commit tries again, and at the bound this
    // one waits for that pass to end.
    int rc = sqlite3_wal_checkpoint_v2(db, schema, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    // From 1985 to 3969 pages a busy checkpoint is skipped; from 3970 the commit waits.
    if (rc == SQLITE_BUSY && logPages >= peer->logPageLimit_) {
      peer->waitForRunningPass();
      rc = sqlite3_wal_checkpoint_v2(db, schema, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    }
    if (rc == SQLITE_OK) ++peer->writerCheckpoints_;
  }
  // SQLite would report any other code as the result of a write that is already committed.
  return SQLITE_OK;
}

void RawSqlitePeer::requestCheckpoint() {
  // Spares the writer the mutex while an earlier request has yet to be taken up.
  if (pending_.load(std::memory_order_relaxed)) return;
  {
    std::lock_guard lock(mutex_);
    pending_.store(true, std::memory_order_relaxed);
    requested_ = true;
  }
  wake_.notify_one();
}

void RawSqlitePeer::waitForRunningPass() {
  std::unique_lock lock(mutex_);
  // A pass raises started_ before it runs and completed_ after, so equal counts mean none is
  // running. After a second the wait gives up and the caller tries anyway.
  done_.wait_for(lock, std::chrono::seconds(1), [this] { return completed_ >= started_; });
}

void RawSqlitePeer::runCheckpoints() {
  std::uint64_t commitsAtLastPass = 0;
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait_for(lock, kInterval, [this] { return requested_ || stopping_; });
    if (stopping_) return;
    if (requested_) {
      // Waits for the writer to pause, as long as it allows.
      const auto giveUp = std::chrono::steady_clock::now() + kLongestWait;
      for (;;) {
        // An unchanged count over 2 ms means the writer has paused; under steady writes the pass
        // starts after about 50 ms regardless.
        const std::uint64_t seen = commits_.load(std::memory_order_relaxed);
        wake_.wait_for(lock, kPause, [this] { return stopping_; });
        if (stopping_) return;
        if (commits_.load(std::memory_order_relaxed) == seen || std::chrono::steady_clock::now() >= giveUp) break;
      }
    } else if (commits_.load(std::memory_order_relaxed) == commitsAtLastPass) {
      continue;
    }
    // Cleared before the pass, so that a commit during it can ask for another.
    requested_ = false;
    pending_.store(false, std::memory_order_relaxed);
    commitsAtLastPass = commits_.load(std::memory_order_relaxed);
    ++started_;
    lock.unlock();
    sqlite3_wal_checkpoint_v2(checkpointDb_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    checkpoints_.fetch_add(1, std::memory_order_relaxed);
    lock.lock();
    ++completed_;
    done_.notify_all();
  }
}

}  // namespace bench
