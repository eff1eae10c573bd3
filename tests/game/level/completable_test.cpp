// Every level can be driven to its finish: the autopilot drives the real level scene, built from
// the committed content, until the level-complete state.
#include <cstdlib>

#include <gtest/gtest.h>

#include "level/game_manager.h"
#include "platform/prefs.h"
#include "runtime/core/scene_manager_impl.h"
#include "runtime/vehicle/autopilot/autopilot.h"
#include "state/static_variables.h"
#include "support/runtime_fixture.h"

namespace {

using State = GameManager::GameState;

struct Outcome {
  bool completed = false;
  float seconds = 0;
  std::string why;
};

class Completable : public sw::test::EngineTest {
 protected:
  Outcome drive(int level, int vehicle) {
    sw::Prefs::setInt("introdone", 1);
    StaticVariables::_iSelectedLevel(level);
    StaticVariables::_iSelectedVechicle(vehicle);
    std::string error;
    if (!world().scenes().loadNow(2, &error)) return {false, 0, error};
    frames(2);
    GameManager* gm = GameManager::Instance;
    if (!gm || !gm->CurrentVehile) return {false, 0, "no level in play"};
    auto* pilot = gm->CurrentVehile->getComponent<sw::rt::Autopilot>();
    if (!pilot) return {false, 0, "the vehicle has no autopilot"};
    pilot->engage();
    float start = world().time();
    for (int frame = 0; frame < 60 * 400; ++frame) {
      frames(1);
      if (gm->CurrentGameState == State::LevelComplete) return {true, world().time() - start, ""};
      if (gm->CurrentGameState != State::GamePlay)
        return {false, world().time() - start, "fell at " + std::to_string(int(pilot->progress() * 100)) + "%"};
      if (pilot->state() == sw::rt::Autopilot::State::GaveUp)
        return {false, world().time() - start, pilot->status()};
    }
    return {false, world().time() - start, "still driving"};
  }
};

class CompletableLevel : public Completable, public ::testing::WithParamInterface<int> {};

TEST_P(CompletableLevel, AutopilotReachesTheFinish) {
  Outcome o = drive(GetParam(), 0);
  EXPECT_TRUE(o.completed) << "level " << GetParam() << ": " << o.why;
  RecordProperty("game_seconds", std::to_string(o.seconds));
}

INSTANTIATE_TEST_SUITE_P(Sample, CompletableLevel, ::testing::Values(1, 6, 50, 100));

}  // namespace
