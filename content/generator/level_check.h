#pragma once
#include <functional>
// Drives a level of the written content with the autopilot, as a player would see it.
#include <string>
#include <vector>

#include "hazards.h"

namespace sw::rt {
class Engine;
}

namespace levelgen {

// How a drive is made: with which vehicle, entering the level after how much game time, by
// which driver, and from where.
struct DrivePlan {
  int vehicle = 0;
  float entry = 0;  // s of game time before the level is entered
  // The reckless driver drives the route at its planned speeds, never reading the hazards and
  // never waiting; the careful one waits for each lane hazard's window.
  bool reckless = false;
  // -1: from the start; k: from the level's save point k (0 first along the path), at rest, as a
  // revive puts the vehicle there.
  int savePoint = -1;
  // Called once the profile holds what the drive sets, before its first frame (a recorder of
  // the drive begins here).
  std::function<void()> beforeFirstFrame;
};

// The longest a careful driver may be asked to wait at one spot, in seconds of game time.
inline constexpr float kMaxHold = 15;

struct CheckResult {
  // Reached the finish, and (careful driver) never waited more than kMaxHold at one spot nor
  // went on without a clear window.
  bool completed = false;
  float seconds = 0;  // game time from the start to the finish (or to giving up)
  std::string why;    // when not completed
  // With the level's hazards given:
  PathTimeline timeline;    // when the vehicle passed each point of the path
  float reached = 0;        // m along the path
  int culprit = -1;         // when a hazard most likely stopped the drive: its id
  std::vector<int> passed;  // ids of the hazards the vehicle got past, in order
  // The autopilot's waits: how many, the longest, and the holds ended for want of patience.
  int holds = 0;
  float longestHold = 0;
  int fallbacks = 0;
  int savePoints = 0;  // save points of the level
};

// Selects the level and vehicle 0, enters the level scene, lets the autopilot drive and answers
// the help overlays, until the level is complete, lost or the autopilot gives up. Hazard poses
// follow game time, so a drive on a freshly started engine meets them the same way every time.
CheckResult checkLevel(sw::rt::Engine& engine, int level);
CheckResult checkLevel(sw::rt::Engine& engine, int level, const HazardLayout& hazards);
// The same with vehicle `vehicle`, the level entered after `entrySeconds` of game time (the
// hazards that follow game time are then met in another phase).
CheckResult checkLevel(sw::rt::Engine& engine, int level, const HazardLayout& hazards, int vehicle,
                       float entrySeconds);
CheckResult checkLevel(sw::rt::Engine& engine, int level, const HazardLayout& hazards, const DrivePlan& drive);

// How long each lane hazard of the level leaves the lane open, for the vehicle that fares worst.
struct HazardWindow {
  int id = -1;             // the hazard's id (from its object's name), -1 when not known
  std::string part;        // the moving part
  float seconds = 0;       // the narrowest window
  float departures = 0;    // the moments to set off in, in that window
  int vehicle = 0;         // of the vehicle it is narrowest for
};
// The level entered on a fresh engine; every vehicle's windows, the narrowest per hazard, in
// order along the path.
std::vector<HazardWindow> hazardWindows(sw::rt::Engine& engine, int level);
// Closes the help overlays that are open, as a player would.
void answerHelp();

}  // namespace levelgen
