// The generated levels as shipped: what hazards they hold, and that no hazard ever comes near a
// save point while the autopilot drives a level to its finish (a revive there must not put the
// vehicle straight back into a hit). Runs on the committed content (ctest label "levels").
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <set>
#include <string>

#include "level/game_manager.h"
#include "level_check.h"
#include "platform/physics.h"
#include "platform/prefs.h"
#include "platform/render.h"
#include "runtime/core/content_json.h"
#include "runtime/core/scene_manager_impl.h"
#include "runtime/core/world.h"
#include "runtime/vehicle/autopilot/autopilot.h"
#include "state/static_variables.h"
#include "support/game_fixture.h"

namespace {

// "Hazard_7_Pendulum" -> "Pendulum".
std::string kindOf(const std::string& name) { return name.substr(name.rfind('_') + 1); }

// Each test calls enter() first, because hazardsByLevel() and the test bodies read
// GameManager::Instance, which is checked there once the level scene has loaded.
class LevelContent : public sw::test::EngineTest {
 protected:
  // The level and vehicle selections are stored before the load, so the scene finds them as it
  // starts up. A failed ASSERT here returns from this helper alone; the calling test goes on to
  // its next line.
  void enter(int level) {
    sw::Prefs::setInt("introdone", 1);
    StaticVariables::_iSelectedLevel(level);
    StaticVariables::_iSelectedVechicle(0);
    std::string error;
    ASSERT_TRUE(world().scenes().loadNow(2, &error)) << error;
    frames(2);
    ASSERT_NE(GameManager::Instance, nullptr);
  }
  // The kinds of hazard in each level template, by level number, read from the template files.
  std::map<int, std::multiset<std::string>> hazardsByLevel() {
    std::map<int, std::multiset<std::string>> out;
    const auto& levels = GameManager::Instance->ListOfLevels;
    for (std::size_t i = 0; i < levels.size(); ++i) {
      // Reading the template files themselves lets one loaded level serve for checking all levels,
      // since the scene builds just the selected one.
      sw::rt::JsonRead t = sw::rt::readJsonFile(world().config().contentDir + "/" + levels[i].source());
      // An unreadable template fails the test but the loop goes on, so one run reports every
      // broken file.
      EXPECT_TRUE(t.ok()) << t.error;
      if (!t.ok()) continue;
      // Looks at the direct children of the template's first object; a hazard nested deeper is not
      // counted. List index 0 is filed as level 1, and a level without hazards gets no entry at
      // all.
      for (const auto& c : t.doc["objects"][0].value("children", nlohmann::json::array()))
        if (c.value("name", "").rfind("Hazard_", 0) == 0) out[int(i) + 1].insert(kindOf(c.value("name", "")));
    }
    return out;
  }
};

TEST_F(LevelContent, TheFirstLevelsKeepToGentleHazardsAndLaterOnesHoldMore) {
  enter(1);
  auto levels = hazardsByLevel();
  // Kinds that always stand in the lane at times.
  const std::set<std::string> lane = {"Pendulum", "Blade", "LoopCar", "Paddles", "Crusher", "Crossing"};
  // Indexing the map adds an empty set for a level that has no entry, so a level without hazards
  // passes.
  for (int n = 1; n <= 5; ++n)
    for (const std::string& k : levels[n]) EXPECT_FALSE(lane.count(k)) << "level " << n << " has a " << k;
  auto count = [&](int from, int to) {
    std::size_t c = 0;
    for (int n = from; n <= to; ++n) c += levels[n].size();
    return c;
  };
  // Compares totals over three bands of twenty levels, so a single level may hold fewer hazards
  // than an earlier one. Levels 21 to 40 and 61 to 80 are not part of the comparison.
  EXPECT_LT(count(1, 20), count(41, 60));
  EXPECT_LT(count(41, 60), count(81, 100));
  std::set<std::string> kinds;
  for (auto& [n, ks] : levels) kinds.insert(ks.begin(), ks.end());
  for (const char* k : {"Turbines", "Doors", "Gate", "Crumble", "Pendulum", "Blade", "Slider", "Sweeper", "Flipper",
                        "LoopCar", "Plane", "Crossing", "Reveal", "Helicopter", "Paddles", "Crusher"})
    EXPECT_TRUE(kinds.count(k)) << "no level has a " << k;
}

TEST_F(LevelContent, OnlyTheSelectedLevelIsBuilt) {
  enter(77);
  std::vector<std::string> levels;
  for (const auto& o : world().objects())
    if (o->name().rfind("Level_", 0) == 0) levels.push_back(o->name());
  // Comparing the whole list catches a missing level as well as a second one built beside it.
  EXPECT_EQ(levels, std::vector<std::string>{"Level_77"});
  // The list counts from 0, so level 77 sits at index 76.
  EXPECT_EQ(GameManager::Instance->ListOfLevels[76].source(), "levels/level_077.json");
}

TEST_F(LevelContent, TheLevelSceneChoosesTheSecondSkyAboveLevelFifty) {
  // Levels 50 and 51 are the two sides of the switch, so a limit that is off by one fails here.
  enter(50);
  EXPECT_EQ(sw::Render::skybox(), "Sky_Day");
  sw::GameObject* light = nullptr;
  for (sw::GameObject* r : world().roots())
    if (r->name() == "Directional Light") light = r;
  ASSERT_NE(light, nullptr);
  EXPECT_TRUE(light->activeSelf());
  enter(51);
  EXPECT_EQ(sw::Render::skybox(), "Sky_Night");
  for (sw::GameObject* r : world().roots())
    if (r->name() == "Directional Light") light = r;
  EXPECT_FALSE(light->activeSelf());
}

// The world-space box around a collider.
struct Bounds {
  // Starts inside out, so the first point added becomes both corners.
  sw::Vec3 lo{1e9f}, hi{-1e9f};
  void add(sw::Vec3 p) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  // Clamping gives the point of the box nearest to p. With a box from (0,0,0) to (2,2,2), p =
  // (5,1,1) clamps to (2,1,1) and the distance is 3; a point inside the box gives 0.
  float distance(sw::Vec3 p) const { return glm::distance(p, glm::clamp(p, lo, hi)); }
};

Bounds boundsOf(const sw::Collider& c) {
  Bounds b;
  const sw::Transform& t = c.transform();
  if (auto* box = dynamic_cast<const sw::BoxCollider*>(&c)) {
    const sw::Vec3 h = box->size() * 0.5f;
    // All eight corners are transformed one by one, so rotation and scale count. The result is
    // aligned to the world axes and can be larger than a turned collider: a square of side 2
    // turned by 45 degrees spans about 2.83. That makes the measured distance too small rather
    // than too large, which keeps the check strict.
    for (float x : {-h.x, h.x})
      for (float y : {-h.y, h.y})
        for (float z : {-h.z, h.z}) b.add(t.transformPoint(c.center() + sw::Vec3(x, y, z)));
  } else if (auto* hull = dynamic_cast<const sw::ConvexCollider*>(&c)) {
    for (sw::Vec3 p : hull->points()) b.add(t.transformPoint(c.center() + p));
  }
  return b;
}

class SavePointsClear : public LevelContent, public ::testing::WithParamInterface<int> {};

// Collects the save points and the moving colliders once, then lets the autopilot drive and
// measures every pair after each frame, keeping the smallest distance and where it happened.
TEST_P(SavePointsClear, NoMovingHazardComesNearASavePointWhileTheLevelIsDriven) {
  const int level = GetParam();
  enter(level);
  GameManager* gm = GameManager::Instance;
  // Where a revive puts the vehicle: the save point, with room for the longest vehicle.
  constexpr float kVehicleRadius = 2.9f, kMargin = 0.5f;
  std::vector<std::pair<std::string, sw::Vec3>> savePoints;
  std::vector<std::pair<std::string, const sw::Collider*>> moving;
  for (sw::GameObject* c : gm->CurrentLevelObj->children()) {
    if (c->tag().find("SavePoint") != std::string::npos)
      savePoints.push_back({c->name(), c->transform().position() + sw::Vec3(0, 0.8f, 0)});
    if (c->name().rfind("Hazard_", 0) != 0) continue;
    // Walks the hazard's whole subtree with an explicit stack, since colliders may sit on parts at
    // any depth.
    std::vector<sw::GameObject*> stack{c};
    while (!stack.empty()) {
      sw::GameObject* o = stack.back();
      stack.pop_back();
      // Triggers are left out because they do not block the vehicle, and so are colliders without
      // a RigidBody on their object or above, which this test takes as standing still.
      for (const auto& comp : o->components())
        if (auto* col = dynamic_cast<const sw::Collider*>(comp.get()))
          if (!col->isTrigger() && o->getComponentInParent<sw::RigidBody>()) moving.push_back({c->name(), col});
      for (sw::GameObject* k : o->children()) stack.push_back(k);
    }
  }
  // Without this the loop would have nothing to measure, and closest would stay at 1e9 and pass
  // without having checked anything.
  if (moving.empty() || savePoints.empty()) GTEST_SKIP() << "level " << level << " has nothing to keep apart";
  auto* pilot = gm->CurrentVehile->getComponent<sw::rt::Autopilot>();
  ASSERT_NE(pilot, nullptr);
  pilot->engage();
  float closest = 1e9f;
  std::string worst;
  // Ends when the game leaves GamePlay, or after 24,000 frames if the vehicle gets stuck.
  for (int frame = 0; frame < 60 * 400 && gm->CurrentGameState == GameManager::GameState::GamePlay; ++frame) {
    frames(1);
    levelgen::answerHelp();
    for (const auto& [hazard, col] : moving) {
      // Asked again in each frame, because a hazard may switch its parts on and off during the
      // drive.
      if (!col->gameObject()->activeInHierarchy()) continue;
      const Bounds b = boundsOf(*col);
      for (const auto& [name, at] : savePoints) {
        const float d = b.distance(at);
        if (d < closest) {
          closest = d;
          worst = hazard + " near " + name + " at " + std::to_string(world().time()) + " s";
        }
      }
    }
  }
  // Reaching the finish is part of the check: a drive that stopped early would have measured just
  // part of the hazards' movement.
  EXPECT_EQ(gm->CurrentGameState, GameManager::GameState::LevelComplete) << "level " << level;
  // The limit is 2.9 + 0.5 = 3.4 units from the raised save point to the nearest box.
  EXPECT_GT(closest, kVehicleRadius + kMargin) << "level " << level << ": " << worst;
}

// The end of Range is exclusive, so this runs levels 1 to 100.
INSTANTIATE_TEST_SUITE_P(Every, SavePointsClear, ::testing::Range(1, 101));

}  // namespace
