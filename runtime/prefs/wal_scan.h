#pragma once
// Reads a store's write-ahead log the way SQLite recovers it, before SQLite opens it, to tell a
// log that lost saved changes from one that only ends in a write a crash interrupted.
//
// SQLite replays frames up to the first one whose checksum or salts fail and ignores the rest in
// silence. Frames after the break that still carry the log's salts, one of them ending a
// transaction, are committed changes the replay drops: the log was damaged (a flipped bit, a
// cut in its middle). A break in the log's last transaction alone is what a crash or a power cut
// leaves while a commit is being written, and is no damage: nothing after it was saved.
#include <filesystem>
#include <string>

namespace sw::rt {

struct WalScan {
  bool damaged = false;
  std::string reason;  // in words, when damaged
  int frames = 0;      // whole frames in the file
  int replayed = 0;    // frames SQLite replays: up to the last commit before the break
  int dropped = 0;     // frames of committed transactions after the break
};

// A missing, empty or header-only log is no damage.
WalScan scanWal(const std::filesystem::path& walPath);

}  // namespace sw::rt
