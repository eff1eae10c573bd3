#pragma once
// Drives a level of the written content with the autopilot, as a player would see it.
#include <string>
#include <vector>

#include "hazards.h"

namespace sw::rt {
class Engine;
}

namespace levelgen {

struct CheckResult {
  bool completed = false;
  float seconds = 0;  // game time from the start to the finish (or to giving up)
  std::string why;    // when not completed
  // With the level's hazards given:
  PathTimeline timeline;    // when the vehicle passed each point of the path
  float reached = 0;        // m along the path
  int culprit = -1;         // when a hazard most likely stopped the drive: its id
  std::vector<int> passed;  // ids of the hazards the vehicle got past, in order
};

// Selects the level and vehicle 0, enters the level scene, lets the autopilot drive and answers
// the help overlays, until the level is complete, lost or the autopilot gives up. Hazard poses
// follow game time, so a drive on a freshly started engine meets them the same way every time.
CheckResult checkLevel(sw::rt::Engine& engine, int level);
CheckResult checkLevel(sw::rt::Engine& engine, int level, const HazardLayout& hazards);
// Closes the help overlays that are open, as a player would.
void answerHelp();

}  // namespace levelgen
