/*
 * Turns a replay file into a ghost by running the game through it again and collecting the drives
 * seen on the way. loadGhost calls drivesOfReplay to run the replay, has ghostDrive pick one drive
 * for the level, and returns a copy of it. A replay that parts from its recording still yields
 * drives, and the difference is passed on as a warning.
 */
#include "ghosts/replay_ghost.h"

#include <algorithm>
#include <set>

#include <fmt/format.h>

#include "replay/replay_runner.h"
#include "runtime/boot/engine.h"

namespace sw::ghosts {

// Empty only when the replay cannot be opened; a divergence is noted in the result instead.
std::optional<ReplayDrives> drivesOfReplay(const std::string& path, const std::string& program,
                                           const std::string& contentDir, std::string* error) {
  replay::RunnerOptions options;
  options.program = program;
  options.contentDir = contentDir;
  auto runner = replay::ReplayRunner::open(path, options, error);
  if (!runner) return std::nullopt;
  ReplayDrives out;
  out.focusLevel = runner->file().end.level;
  {
    // Subscribed once the game is booted (a boot puts the game's process state back to a start).
    view::DriveWatcher watcher(runner->engine().world(), true);
    // The lambda holds the watcher by reference, so the steps have to run inside this block, while
    // the watcher lives.
    runner->onStep = [&](const replay::StepInfo&) { watcher.afterFrame(); };
    runner->runToEnd();
    watcher.finish();
    out.drives = watcher.takeEnded();
  }
  // A negative firstDifference means there is no step to name, so the verdict's text stands alone.
  if (const replay::Verdict v = runner->verdict(); !v.same)
    out.divergence = v.firstDifference >= 0 ? fmt::format("it parted from its recording at step {}: {}", v.firstDifference, v.what)
                                            : v.what;
  return out;
}

// Level 0 means the caller names none: the replay's focus level is taken, and if that is 0 too,
// the level of the first drive. The pointer leads into replay.drives, so it lasts only as long as
// they do; null when no drive is of that level.
const view::Drive* ghostDrive(const ReplayDrives& replay, int level) {
  if (level == 0) level = replay.focusLevel;
  if (level == 0 && !replay.drives.empty()) level = replay.drives.front().level;
  const view::Drive* best = nullptr;
  for (const view::Drive& d : replay.drives) {
    if (d.level != level) continue;
    // A completed drive beats an unfinished one; between two completed the shorter wins, between
    // two unfinished the longer. With 40 s unfinished, then 35 s and 32 s completed, the choice
    // moves from 40 to 35 to 32. Equal drives keep the earlier.
    const bool better = !best || (d.completed && !best->completed) ||
                        (d.completed == best->completed && (d.completed ? d.seconds < best->seconds : d.seconds > best->seconds));
    if (better) best = &d;
  }
  return best;
}

// Levels are named once each, in the order first driven: drives of 3, 1, 3 and 7 give "levels 3, 1
// and 7".
std::string levelsDriven(const ReplayDrives& replay) {
  std::vector<int> levels;
  for (const view::Drive& d : replay.drives)
    if (std::find(levels.begin(), levels.end(), d.level) == levels.end()) levels.push_back(d.level);
  if (levels.empty()) return "no level";
  if (levels.size() == 1) return fmt::format("level {}", levels[0]);
  std::string text = "levels ";
  for (std::size_t i = 0; i < levels.size(); ++i)
    text += fmt::format("{}{}", i == 0 ? "" : i + 1 == levels.size() ? " and " : ", ", levels[i]);
  return text;
}

std::optional<view::Drive> loadGhost(const std::string& path, int level, const std::string& program,
                                     const std::string& contentDir, std::string* error, std::string* warning) {
  auto fail = [error](std::string why) -> std::optional<view::Drive> {
    if (error) *error = std::move(why);
    return std::nullopt;
  };
  // A string of its own, because the reason is needed below even when the caller passes no error.
  std::string why;
  auto replay = drivesOfReplay(path, program, contentDir, &why);
  // The reader's reasons name the file already, mostly.
  if (!replay) return fail(why.find(path) != std::string::npos ? why : path + ": " + why);
  if (warning && !replay->divergence.empty()) *warning = path + ": " + replay->divergence + "; the ghost follows the replay as it runs now";
  const view::Drive* d = ghostDrive(*replay, level);
  if (!d && replay->drives.empty()) return fail(path + " drives no level");
  if (!d) return fail(fmt::format("{} drives {}, not level {}", path, levelsDriven(*replay), level));
  // Copied out, since d points into replay, which ends with this function.
  return *d;
}

}  // namespace sw::ghosts
