// The loop cars of the committed levels: each leaves the lane open long enough on every lap,
// with moments to set off in from its waiting spot, for every vehicle; and they come back
// through the campaign rather than in one level.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>

#include "level_check.h"
#include "level_proof.h"
#include "runtime/core/content_json.h"
#include "support/game_fixture.h"

namespace {

// The levels whose template holds a loop car.
std::set<int> levelsWithLoopCars() {
  std::set<int> out;
  for (int n = 1; n <= 100; ++n) {
    char name[64];
    std::snprintf(name, sizeof name, "%s/levels/level_%03d.json", STUNTWAY_CONTENT_DIR, n);
    const sw::rt::JsonRead t = sw::rt::readJsonFile(name);
    EXPECT_TRUE(t.ok()) << name << ": " << t.error;
    if (t.ok() && t.doc.dump().find("\"Hazard_") != std::string::npos &&
        t.doc.dump().find("_LoopCar\"") != std::string::npos)
      out.insert(n);
  }
  return out;
}

class LoopCarWindows : public sw::test::EngineTest {};

TEST_F(LoopCarWindows, EveryLoopCarLeavesAClearLaneAndMomentsToSetOffIn) {
  for (int level : levelsWithLoopCars()) {
    bool seen = false;
    for (const levelgen::HazardWindow& w : levelgen::hazardWindows(engine(), level)) {
      if (w.part != "LoopCar") continue;
      seen = true;
      EXPECT_GE(w.seconds, levelgen::kMinClearWindow) << "level " << level << " hazard " << w.id << ", vehicle " << w.vehicle;
      EXPECT_GE(w.departures, levelgen::kMinDepartures) << "level " << level << " hazard " << w.id;
    }
    EXPECT_TRUE(seen) << "level " << level << ": its loop car never reaches the lane";
  }
}

TEST(LoopCarLevels, ComeBackThroughTheSecondHalfOfTheCampaign) {
  const std::set<int> levels = levelsWithLoopCars();
  // A hazard kind the content lost once: each tenth from the fifth on has loop cars.
  for (int first = 41; first <= 91; first += 10) {
    const bool some = levels.lower_bound(first) != levels.lower_bound(first + 10);
    EXPECT_TRUE(some) << "no loop car in levels " << first << "-" << first + 9;
  }
}

}  // namespace
