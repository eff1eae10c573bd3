#pragma once
// An SQLite VFS that passes every call to another VFS and fails the Nth open, write or sync
// after it is armed, as a full disk (ENOSPC) or a failing device (EIO) would. Stores opened
// with `SqlitePrefOptions::vfs = FaultVfs::kName` go through it.
#include <atomic>

namespace sw::test {

enum class FaultOp { Open, Write, Sync };
enum class FaultKind { NoSpace, IoError };

class FaultVfs {
 public:
  static constexpr const char* kName = "sw-fault";

  // Registers the VFS over `base` (not as the default); one at a time.
  explicit FaultVfs(const char* base = "unix-excl");
  ~FaultVfs();
  FaultVfs(const FaultVfs&) = delete;
  FaultVfs& operator=(const FaultVfs&) = delete;

  // Counts calls of `op` from now on and fails the `nth` (1: the next one), and only that one.
  void arm(FaultOp op, int nth, FaultKind kind);
  void disarm();
  bool fired() const { return fired_.load(); }
  // Calls of each kind since the last arm() or resetCounts().
  int count(FaultOp op) const { return counts_[static_cast<int>(op)].load(); }
  void resetCounts();

  // Called by the shim: whether this call fails, and with which SQLite code.
  int check(FaultOp op);

 private:
  std::atomic<int> counts_[3]{};
  std::atomic<int> armedOp_{-1};
  std::atomic<int> nth_{0};
  std::atomic<int> kind_{0};
  std::atomic<bool> fired_{false};
};

}  // namespace sw::test
