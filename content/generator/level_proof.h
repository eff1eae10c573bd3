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
  float window = 0;                 // s: the narrowest window a lane hazard leaves (0: none)
  std::string windowPart;           // of that hazard's part
  int windowVehicle = 0;            // for that vehicle
  std::string why;                  // when not completed
};

// Writes the level file for a plan (and forgets cached content) and returns its hazards.
using LevelWriter = std::function<HazardLayout(const LevelPlan&)>;

Proof proveLevel(int level, int attempts, const sw::rt::EngineOptions& options, const LevelWriter& write,
                 std::ostream& progress);

// "level  37:  48.2 s  layout 0  9 hazards passed: Blade, Doors, ... (1 retimed)"
std::string reportLine(int level, const Proof& p);

// The narrowest window a lane hazard may leave, in seconds of the vehicle's passage: 1.5 s for
// the hazards whose pace the generator sets, 1 s for a loop car, which keeps the traffic's own
// speed (its loop can only be made wider).
inline constexpr float kMinClearWindow = 1.5f;
inline constexpr float kMinTrafficWindow = 1.0f;
// And within it, the moments a vehicle waiting at the spot may set off in: the autopilot wants
// the lane clear a quarter of a second either side of its planned passage (a loop car's are
// not linted: its pace is the traffic's).
inline constexpr float kMinDepartures = 0.6f;
inline float minClearWindow(const std::string& kind) { return kind == "LoopCar" ? kMinTrafficWindow : kMinClearWindow; }

// The drives a layout must finish: (vehicle, game seconds before the level is entered).
struct ProofDrive {
  int vehicle;
  float entry;
};
std::vector<ProofDrive> proofDrives();

}  // namespace levelgen
