// Every level's traffic and lane hazards over a minute of game time: the loop cars and planes
// keep going round, and each lane hazard ends up where its forecast said it would be.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "level/game_manager.h"
#include "level/traffic/ai_car_handler1.h"
#include "level/traffic/ai_plane_handler.h"
#include "platform/lane_hazard.h"
#include "runtime/boot/engine.h"
#include "runtime/core/scene_manager_impl.h"
#include "runtime/core/world.h"
#include "state/pref_keys.h"
#include "state/static_variables.h"
#include "support/game_fixture.h"

namespace {

class LevelTraffic : public sw::test::EngineTest, public ::testing::WithParamInterface<int> {
 protected:
  // Enters the level with vehicle 0, which stands at the start: nothing is triggered.
  bool enter(int level) {
    Keys::IntroDone.set(1);
    StaticVariables::_iSelectedLevel(level);
    StaticVariables::_iSelectedVechicle(0);
    std::string error;
    if (!engine().world().scenes().loadNow(2, &error)) {
      ADD_FAILURE() << error;
      return false;
    }
    engine().world().runFrames(2);
    return GameManager::Instance && GameManager::Instance->CurrentLevelObj;
  }
};

struct Rider {
  sw::GameObject* object;
  sw::Vec3 last;
  float still = 0;  // s it has stood without moving
  bool told = false;
};

TEST_P(LevelTraffic, KeepsMovingAndMeetsItsForecastForAMinute) {
  const int level = GetParam();
  ASSERT_TRUE(enter(level));
  auto& world = engine().world();
  std::vector<Rider> riders;
  for (AICarHandler1* c : sw::findObjectsOfType<AICarHandler1>()) riders.push_back({c->gameObject(), {}, 0});
  for (AIPlaneHandler* p : sw::findObjectsOfType<AIPlaneHandler>()) riders.push_back({p->gameObject(), {}, 0});
  for (Rider& r : riders) r.last = r.object->transform().position();
  std::vector<sw::LaneHazard*> hazards;
  auto isHazard = [](const sw::Component* c) { return dynamic_cast<const sw::LaneHazard*>(c) != nullptr; };
  for (sw::Component* c : sw::findAllComponents(isHazard, false)) hazards.push_back(dynamic_cast<sw::LaneHazard*>(c));

  struct Forecast {
    sw::LaneHazard* hazard;
    std::size_t part;
    sw::Pose pose;
  };
  constexpr int kSeconds = 60, kAhead = 2;  // forecasts are made this many seconds ahead
  std::vector<std::vector<Forecast>> due(kSeconds + kAhead + 1);
  for (int second = 0; second < kSeconds; ++second) {
    for (sw::LaneHazard* h : hazards)
      for (std::size_t i = 0; i < h->movingPartCount(); ++i)
        due[std::size_t(second + kAhead)].push_back({h, i, h->forecastPose(i, world.timePrecise() + kAhead)});
    world.runFrames(60);
    for (const Forecast& f : due[std::size_t(second + 1)]) {
      const sw::Pose now = sw::poseOf(*f.hazard->movingPart(f.part));
      // A loop's corner costs up to a frame's travel (1/6 m) against the forecast's average.
      EXPECT_LT(glm::distance(now.position, f.pose.position), 0.5f)
          << "level " << level << " '" << f.hazard->movingPart(f.part)->name() << "' at " << second + 1 << " s";
    }
    for (Rider& r : riders) {
      const sw::Vec3 p = r.object->transform().position();
      r.still = glm::distance(p, r.last) < 0.5f ? r.still + 1 : 0;
      r.last = p;
      if (r.still < 2 || r.told) continue;
      r.told = true;
      ADD_FAILURE() << "level " << level << " '" << r.object->name() << "' stands still from " << second << " s";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Every, LevelTraffic, ::testing::Range(1, 101));

}  // namespace
