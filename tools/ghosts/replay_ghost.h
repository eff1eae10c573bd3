#pragma once
// A ghost from a replay file: the replay re-simulated headless, with the drive watcher sampling
// the driven vehicle's pose after every step, gives the file's level drives; a ghost races one
// of them. Nothing of the replay's own profile is touched (the runner plays it on a scratch
// profile), and no other engine may be running meanwhile.
#include <optional>
#include <string>
#include <vector>

#include "render3d/drive_watcher.h"

namespace sw::ghosts {

struct ReplayDrives {
  std::vector<view::Drive> drives;  // in the order they were driven
  int focusLevel = 0;  // the level a level's file was cut for (0: a whole run's file)
  // Not empty when the re-simulation parted from the recording (the ghost then follows the
  // re-simulation): where and how, in words.
  std::string divergence;
};

// Null, with the reason, when the file cannot be read, is for another program or content, or
// the game cannot boot on it.
std::optional<ReplayDrives> drivesOfReplay(const std::string& path, const std::string& program,
                                           const std::string& contentDir, std::string* error);

// The drive of `level` a ghost races: its fastest completed one, else the one that went on
// longest; `level` 0 takes the level the file was cut for, else the first level driven. Null
// when the replay never drove it.
const view::Drive* ghostDrive(const ReplayDrives& replay, int level);

// The levels driven, in words: "level 3", "levels 1, 2 and 5", "no level".
std::string levelsDriven(const ReplayDrives& replay);

// The ghost for `level` (0: the file's first) from `path`, or null with a message that names
// the file: "FILE: ..." (refused), "FILE drives level 3, not level 5", "FILE drives no level".
std::optional<view::Drive> loadGhost(const std::string& path, int level, const std::string& program,
                                     const std::string& contentDir, std::string* error, std::string* warning);

}  // namespace sw::ghosts
