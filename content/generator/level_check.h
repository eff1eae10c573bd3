#pragma once
// Drives a level of the written content with the autopilot, as a player would see it.
#include <string>

namespace sw::rt {
class Engine;
}

namespace levelgen {

struct CheckResult {
  bool completed = false;
  float seconds = 0;  // game time from the start to the finish (or to giving up)
  std::string why;    // when not completed
};

// Selects the level and vehicle 0, enters the level scene, lets the autopilot drive and answers
// the help overlays, until the level is complete, lost or the autopilot gives up.
CheckResult checkLevel(sw::rt::Engine& engine, int level);
// Closes the help overlays that are open, as a player would.
void answerHelp();

}  // namespace levelgen
