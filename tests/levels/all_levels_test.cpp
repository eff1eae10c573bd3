// All 100 levels, each driven to its finish by the autopilot (ctest label "levels").
#include <gtest/gtest.h>

#include "level/game_manager.h"
#include "platform/prefs.h"
#include "runtime/core/scene_manager_impl.h"
#include "runtime/vehicle/autopilot/autopilot.h"
#include "state/static_variables.h"
#include "support/runtime_fixture.h"

namespace {

class AllLevels : public sw::test::EngineTest, public ::testing::WithParamInterface<int> {};

TEST_P(AllLevels, AutopilotReachesTheFinish) {
  const int level = GetParam();
  sw::Prefs::setInt("introdone", 1);
  StaticVariables::_iSelectedLevel(level);
  StaticVariables::_iSelectedVechicle(0);
  std::string error;
  ASSERT_TRUE(world().scenes().loadNow(2, &error)) << error;
  frames(2);
  GameManager* gm = GameManager::Instance;
  ASSERT_NE(gm, nullptr);
  auto* pilot = gm->CurrentVehile->getComponent<sw::rt::Autopilot>();
  ASSERT_NE(pilot, nullptr);
  pilot->engage();
  float start = world().time();
  std::string why = "still driving";
  bool done = false;
  for (int frame = 0; frame < 60 * 400 && !done; ++frame) {
    frames(1);
    if (gm->CurrentGameState == GameManager::GameState::LevelComplete) done = true;
    else if (gm->CurrentGameState != GameManager::GameState::GamePlay) why = "fell at " + std::to_string(int(pilot->progress() * 100)) + "%";
    else if (pilot->state() == sw::rt::Autopilot::State::GaveUp) why = pilot->status();
    if (why != "still driving") break;
  }
  EXPECT_TRUE(done) << "level " << level << ": " << why;
  RecordProperty("game_seconds", std::to_string(world().time() - start));
}

INSTANTIATE_TEST_SUITE_P(Every, AllLevels, ::testing::Range(1, 101));

}  // namespace
