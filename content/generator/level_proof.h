#pragma once
// Proves one level: lays it out, times its bare track with a drive, places the hazards timed
// against that drive, then checks that every lane hazard leaves the lane open long enough for
// every vehicle (a hazard that does not is slowed down, and taken out if that does not do) and
// drives it with every vehicle and from several entry moments; a hazard that stops a drive is
// retimed, and taken out if retiming does not clear the way; a layout that cannot be finished is
// replaced by a gentler one. The last resort is the bare track, which every layout must pass
// first.
#include <functional>
#include <iosfwd>
#include <map>
#include <string>
#include <vector>

#include "level_design.h"

namespace sw::rt {
struct EngineOptions;
}

namespace levelgen {

struct Proof {
  bool completed = false;
  int layout = 0;                   // the attempt of planLevel that was kept
  float seconds = 0;                // game time of the drive to the finish
  int hazards = 0;                  // placed in the kept layout
  std::vector<std::string> passed;  // kinds of the hazards passed on the way, in order
  int retimes = 0;                  // retimes asked for by blocked drives
  int removed = 0;                  // hazards taken out
  bool bare = false;                // no layout with hazards could be finished: the bare track
  int calmed = 0;                   // hazards slowed down to leave a wider window
  int drives = 0;                   // drives of the kept layout that finished (vehicles x entries)
  int savePointDrives = 0;          // of them, from a save point
  float longestHold = 0;            // s: the longest wait of any of them
  int variant = 0;                  // the draw of the hazards that was kept
  double reckless = -1;             // % of the reckless driver's drives that finished (-1: not driven)
  float window = 0;                 // s: the narrowest window a lane hazard leaves (0: none)
  std::string windowPart;           // of that hazard's part
  int windowVehicle = 0;            // for that vehicle
  std::string why;                  // when not completed
};

// Writes the level file for a plan (and forgets cached content) and returns its hazards.
using LevelWriter = std::function<HazardLayout(const LevelPlan&)>;

// `variant`: which draw of the hazards (HazardTuning::variant).
Proof proveLevel(int level, int attempts, const sw::rt::EngineOptions& options, const LevelWriter& write,
                 std::ostream& progress, int variant = 0);

// "level  37:  48.2 s  layout 0  9 hazards passed: Blade, Doors, ... (1 retimed)"
std::string reportLine(int level, const Proof& p);
// The report file: `header`, the level lines of `old` with those of `proven` in their place, in
// order of level, and a line of totals (the sweep's lines of `old` are dropped: stale now).
std::string mergedReport(const std::string& header, const std::string& old, const std::map<int, std::string>& proven);

// The narrowest window a lane hazard may leave on any cycle, in seconds of the vehicle's passage
// (loop cars included: a calmed one goes round a wider loop), and within it the moments a
// vehicle waiting at the spot may set off in (the autopilot wants the lane clear a quarter of a
// second either side of its planned passage).
inline constexpr float kMinClearWindow = 1.2f;
inline constexpr float kMinDepartures = 0.5f;

// The drives a layout must finish from the start: (vehicle, game seconds before the level is
// entered); then every vehicle from every save point at rest, as after a revive.
struct ProofDrive {
  int vehicle;
  float entry;
  int savePoint = -1;
};
std::vector<ProofDrive> proofDrives();
std::vector<ProofDrive> savePointDrives(int savePoints);

}  // namespace levelgen
