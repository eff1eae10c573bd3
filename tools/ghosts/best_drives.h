#pragma once
// The profile's best drive of each level, raced as a ghost: the fastest completed drive, kept as
// its replay file in the profile's "ghosts" folder (level_007.swr), the poses a ghost follows
// taken from it as it was driven (level_007.poses, so that racing it needs no re-simulation),
// and a small record of both (level_007.json: the finish time, the vehicle, each file's length
// and hash, so that files that do not match their record are never raced); and whether the
// window races them.
// Every file is written beside its target, synced and renamed over it: a stop at any moment
// leaves the last whole state.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sw::ghosts {

struct BestDrive {
  int level = 0;
  double seconds = 0;  // from the level's start to its finish
  int vehicle = 0;
  std::string replay;  // the replay file's path
  std::string poses;   // the poses file's path
};

class BestDrives {
 public:
  explicit BestDrives(std::string profileDir);

  std::string folder() const { return folder_; }
  std::string replayPath(int level) const;
  std::string posesPath(int level) const;
  std::string recordPath(int level) const;

  // The level's stored best; none when nothing is stored, or (with the reason in `problem`) when
  // its record does not read or its replay or poses are missing or not the ones recorded.
  std::optional<BestDrive> best(int level, std::string* problem = nullptr) const;
  // Every level's that reads, by level; the reasons of those that do not in `problems`.
  std::vector<BestDrive> all(std::vector<std::string>* problems = nullptr) const;

  enum class Offer { First, Faster, NotFaster, Failed };
  // Keeps a completed drive when the level has no best yet (or none that reads) or it is faster
  // than the best: its replay and poses first, then its record. Failed, with the reason, when a
  // file could not be written (a best before it is then no longer raced).
  Offer offer(int level, double seconds, int vehicle, std::string_view replay, std::string_view poses,
              std::string* error);
  // Takes the level's best away; false, with the reason, when it could not.
  bool forget(int level, std::string* error);

  // Whether the window races the best drive of the level it enters (stored in settings.json;
  // true unless set off).
  bool raceByDefault() const;
  bool setRaceByDefault(bool race, std::string* error);

 private:
  std::string folder_;
};

// A stable hash of bytes (FNV-1a, 64 bits) as 16 hex digits.
std::string bytesHash(std::string_view bytes);

// Writes `bytes` to `path` through "<path>.tmp", synced and renamed over it, the folder synced
// after; false, with the reason, when any step fails (the target keeps what it held).
bool writeFileWhole(const std::string& path, std::string_view bytes, std::string* error);

}  // namespace sw::ghosts
