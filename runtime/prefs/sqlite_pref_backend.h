#pragma once
// The preference store of one player profile, in one SQLite file.
//
// One table of typed values, WAL mode with synchronous=NORMAL: every write is committed before it
// returns and survives a crash of the process; a power loss can take the lazy writes since the
// last checkpoint. A batch begun as PrefDurability::Synced (a milestone) also syncs the log
// before commitBatch() returns, so a power loss keeps it. Checkpoints run on a background
// thread with its own connection, never on the game thread; one that fails (its sync) is a
// failed write like any other, seen by the next call on the game thread. A file that is not a database, is damaged or holds something else is moved aside
// (see pref_file.h) and a fresh store starts; a path that cannot be opened at all gives a store
// in memory for this run. Every call except the constructor and destructor is for one thread.
//
// A write that does not commit (a full disk, an I/O error) is reported: the call returns false,
// `writeFailure()` says what failed, and the store stops writing to the file, so the file keeps
// the last state that committed whole. The run goes on with every value in memory, the failed
// write included. A batch (beginBatch .. commitBatch) is one transaction: all of it or nothing.
// The coin ledger is a second table of the same file (`coin_ledger`), its entries written like
// values: in a batch, with the batch.
//
// By default the process holds the file for itself (SQLite's "unix-excl" VFS): the log index
// lives in memory instead of a shared-memory file, so a commit takes no file locks, about half
// the cost of a shared file. Another process opening the profile meanwhile finds it locked (the
// store it makes falls back to memory); open the file only through this class.
#include <chrono>
#include <cstddef>
#include <memory>
#include <string>

#include "platform/prefs.h"

namespace sw::rt {

struct SqlitePrefOptions {
  // WAL size in pages (1 KiB each in a store made here) past which the background thread is asked
  // to checkpoint.
  int checkpointAfterPages = 256;
  // Checkpoint this often as well, bounding what a power loss can take; 0 checkpoints by size only.
  std::chrono::milliseconds checkpointInterval{2000};
  // The log never grows past this size. A writer that never pauses keeps the background
  // checkpoints from ever reaching the end of the log, so it would grow without end: near this
  // size the writing thread copies the log back itself once (a stall of one checkpoint), and the
  // next write starts the log over. A log left larger by an earlier run is cut to this size.
  std::size_t maxLogBytes = 4u << 20;
  // Lets other processes open the file at the same time (SQLite's default locking with a
  // shared-memory index); every commit then pays for file locks.
  bool shareWithOtherProcesses = false;
  // The SQLite VFS to open the file with; empty picks "unix-excl" or, when shared, the default.
  // Tests name a fault-injecting one here.
  std::string vfs;
  // For commands that only read: nothing is created, moved or copied; a damaged file (or log)
  // is reported as an open failure and left exactly as it is.
  bool readOnly = false;
};

class SqlitePrefBackend final : public PrefBackend {
 public:
  explicit SqlitePrefBackend(std::string path, SqlitePrefOptions options = {});
  ~SqlitePrefBackend() override;
  SqlitePrefBackend(const SqlitePrefBackend&) = delete;
  SqlitePrefBackend& operator=(const SqlitePrefBackend&) = delete;

  const std::string& path() const;
  // False when the values live in memory only (the file could not be opened or created).
  bool persistent() const;
  // Why the file could not be opened when not persistent(), in words for the player ("the file
  // is read-only", "... is a folder"); empty otherwise.
  const std::string& openFailure() const;
  // True when the open failed because another process holds the file.
  bool heldByAnotherProcess() const;
  // Where a damaged file found at open was moved, and why; empty when none was.
  const std::string& movedAsidePath() const;
  const std::string& movedAsideReason() const;
  // Where a copy of a log that had lost saved changes was kept at open, and what was lost; empty
  // when the log was whole. The store opened with what the log still held.
  const std::string& damagedLogCopy() const;
  const std::string& damagedLogReason() const;
  // True when the open failed because the disk took no write (full or failing): a fresh store
  // could not be created.
  bool openFailedForSpace() const;
  // The first write that did not commit or sync (a background checkpoint's included), with its
  // reason; empty while every write committed.
  const std::string& writeFailure() const;

  std::optional<PrefValue> get(std::string_view key) override;
  bool set(std::string_view key, const PrefValue& value) override;
  bool remove(std::string_view key) override;
  bool clear() override;
  std::vector<std::pair<std::string, PrefValue>> all() override;
  void beginBatch(PrefDurability durability = PrefDurability::Committed) override;
  bool commitBatch() override;
  bool appendCoinEntry(const CoinEntry& entry) override;
  std::vector<CoinEntry> coinEntries(std::int64_t afterId) override;
  std::optional<CoinEntry> lastCoinEntry() override;

  // For tools and tests: runs a background checkpoint now and waits for it (up to `timeout`).
  // False when there is no background thread (in-memory store) or it did not finish in time.
  bool checkpointNow(std::chrono::milliseconds timeout = std::chrono::seconds(10));
  std::size_t completedCheckpoints() const;
  // Checkpoints the writer ran itself after a commit, the log being near its bound: under
  // sustained writes, the slowest writes.
  std::size_t writerCheckpoints() const;
  // Synced commits so far (each one log sync).
  std::size_t syncedCommits() const;
  bool waitForCheckpoints(std::size_t count, std::chrono::milliseconds timeout = std::chrono::seconds(10)) const;

 private:
  struct Store;
  std::unique_ptr<Store> store_;
};

}  // namespace sw::rt
