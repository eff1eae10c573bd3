#pragma once
// An SQLite VFS that passes every call to another VFS and keeps, for every file it sees, what a
// disk would still hold after a power cut: the content as of the file's last sync. At a chosen
// moment (the Nth write, sync, truncate or delete) it freezes: the image of the disk at that
// instant is kept, with each write made since a file's last sync kept or lost at random (a disk
// may have written any of them, in any order), while the live files go on unchanged.
// Stores opened with `SqlitePrefOptions::vfs = PowerCutVfs::kName` go through it.
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace sw::test {

class PowerCutVfs {
 public:
  static constexpr const char* kName = "sw-power-cut";
  // Path -> content of each file on the frozen disk.
  using DiskImage = std::map<std::string, std::string>;

  explicit PowerCutVfs(const char* base = "unix-excl");
  ~PowerCutVfs();
  PowerCutVfs(const PowerCutVfs&) = delete;
  PowerCutVfs& operator=(const PowerCutVfs&) = delete;

  // Forgets every file and freezes at the `nth` change from now on (0: never). `atFreeze` runs
  // at that instant, under the VFS's lock, on whichever thread made the change.
  void arm(std::uint64_t nth, std::uint32_t seed, std::function<void()> atFreeze);
  // Changes (writes, syncs, truncates, deletes) since the last arm().
  std::uint64_t changes() const;
  // The disk as it was at the freeze; empty until then.
  std::optional<DiskImage> frozen() const;
  // Freezes now unless it already did (the run ended before the chosen moment).
  void freezeNow();

  // Called by the shim, under no lock of its own.
  void opened(const std::string& path);
  void wrote(const std::string& path, const void* data, int size, std::int64_t offset);
  void truncated(const std::string& path, std::int64_t size);
  void synced(const std::string& path);
  void deleted(const std::string& path);

 private:
  struct Change {
    bool truncate = false;
    std::int64_t offset = 0;  // or the size a truncate cuts to
    std::string bytes;
  };
  struct File {
    std::optional<std::string> durable;  // absent: not on the disk yet
    std::vector<Change> pending;         // since the last sync
  };
  // Counts a change; at the chosen one, freezes before it is made.
  void countLocked();
  void freezeLocked();

  mutable std::mutex mutex_;
  std::map<std::string, File> files_;
  std::uint64_t changes_ = 0;
  std::uint64_t freezeAt_ = 0;
  std::mt19937 random_;
  std::function<void()> atFreeze_;
  std::optional<DiskImage> frozen_;
};

}  // namespace sw::test
