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

CheckResult checkLevel(sw::rt::Engine& engine, int level);

}  // namespace levelgen
