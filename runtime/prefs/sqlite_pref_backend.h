#pragma once
// The preference store of one player profile, in one SQLite file.
//
// One table of typed values, WAL mode with synchronous=NORMAL: every write is committed before it
// returns and survives a crash of the process; a power loss can take the writes since the last
// checkpoint. Checkpoints run on a background thread with its own connection, never on the
// game thread. A file that is not a database, is damaged or holds something else is moved aside
// (see pref_file.h) and a fresh store starts; a path that cannot be opened at all gives a store
// in memory for this run. Every call except the constructor and destructor is for one thread.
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
  // Lets other processes open the file at the same time (SQLite's default locking with a
  // shared-memory index); every commit then pays for file locks.
  bool shareWithOtherProcesses = false;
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
  // Where a damaged file found at open was moved; empty when none was.
  const std::string& movedAsidePath() const;

  std::optional<PrefValue> get(std::string_view key) override;
  void set(std::string_view key, const PrefValue& value) override;
  void remove(std::string_view key) override;
  void clear() override;
  std::vector<std::pair<std::string, PrefValue>> all() override;

  // For tools and tests: runs a background checkpoint now and waits for it (up to `timeout`).
  // False when there is no background thread (in-memory store) or it did not finish in time.
  bool checkpointNow(std::chrono::milliseconds timeout = std::chrono::seconds(10));
  std::size_t completedCheckpoints() const;
  bool waitForCheckpoints(std::size_t count, std::chrono::milliseconds timeout = std::chrono::seconds(10)) const;

 private:
  struct Store;
  std::unique_ptr<Store> store_;
};

}  // namespace sw::rt
