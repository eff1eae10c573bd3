// The sky behaviours by level number, and the helicopter that flies once the vehicle arrives.
#include <ostream>

#include "hazard_fixture.h"
#include "level/hazards/move_heli_copter.h"
#include "platform/render.h"
#include "platform/time.h"
#include "state/static_variables.h"

namespace hazard_test {
namespace {

// A level number with the sky and the light state that both sky components must produce for it.
struct SkyCase {
  int level;
  const char* sky;
  bool lightOn;
};
void PrintTo(const SkyCase& c, std::ostream* os) { *os << "level " << c.level; }


class Skies : public HazardScene, public ::testing::WithParamInterface<SkyCase> {
 protected:
  // The level is set before the load so that the components find it on their first frame. The
  // argument is one or more component objects separated by commas. The light starts inactive, so a
  // row with lightOn true passes only if something switched it on.
  void enter(const char* components) {
    StaticVariables::_iSelectedLevel(GetParam().level);
    load(std::string(R"({"name": "Sky", "components": [)") + components + R"(]},
      {"name": "Directional Light", "active": false})");
    frames(1);
  }
};

TEST_P(Skies, SkyBoxDynamicChoosesBySelectedLevelAndHoldsItEveryFrame) {
  enter(R"({"type": "SkyBoxDynamic", "sb1": "Sky_Day", "sb2": "Sky_Night"})");
  EXPECT_EQ(sw::Render::skybox(), GetParam().sky);
  sw::Render::setSkybox("Sky_Sunset");  // the level manager's random pick, say
  frames(1);
  EXPECT_EQ(sw::Render::skybox(), GetParam().sky);
}

// SkyboxChange gets only a night material. The day sky is therefore set beforehand, and levels up
// to 50 must leave it in place.
TEST_P(Skies, SkyboxChangeDecidesOnceOnItsFirstFrame) {
  sw::Render::setSkybox("Sky_Day");
  enter(R"({"type": "SkyboxChange", "_sb2": "Sky_Night", "_directionLight": "/Directional Light"})");
  EXPECT_EQ(sw::Render::skybox(), GetParam().sky);
  EXPECT_EQ(at("/Directional Light").activeSelf(), GetParam().lightOn);
  // Unlike SkyBoxDynamic, this component must not write the sky again, so a later change by other
  // code survives.
  sw::Render::setSkybox("Sky_Sunset");
  frames(1);
  EXPECT_EQ(sw::Render::skybox(), "Sky_Sunset");
}

TEST_P(Skies, BothInOneSceneAgree) {
  enter(R"({"type": "SkyBoxDynamic", "sb1": "Sky_Day", "sb2": "Sky_Night"},
           {"type": "SkyboxChange", "_sb2": "Sky_Night", "_directionLight": "/Directional Light"})");
  frames(2);
  EXPECT_EQ(sw::Render::skybox(), GetParam().sky);
  EXPECT_EQ(at("/Directional Light").activeSelf(), GetParam().lightOn);
}

// The rows sit on both sides of the switch: 50 is the last day level and 51 the first night level.
INSTANTIATE_TEST_SUITE_P(AroundFifty, Skies,
                         ::testing::Values(SkyCase{1, "Sky_Day", true}, SkyCase{50, "Sky_Day", true},
                                           SkyCase{51, "Sky_Night", false}, SkyCase{100, "Sky_Night", false}));

using SkyGaps = HazardScene;

// Level 70 calls for the night material sb2, which this scene leaves out. The day sky must stay
// and a warning must be logged.
TEST_F(SkyGaps, AMissingMaterialLeavesTheSkyAsItIs) {
  StaticVariables::_iSelectedLevel(70);
  sw::Render::setSkybox("Sky_Day");
  load(R"({"name": "Sky", "components": [{"type": "SkyBoxDynamic", "sb1": "Sky_Day"}]})");
  frames(3);
  EXPECT_EQ(sw::Render::skybox(), "Sky_Day");
  EXPECT_TRUE(sw::test::logged(sw::LogLevel::Warning, "no sky material", logStart_));
}

class Helicopter : public HazardScene {
 protected:
  // Heli is placed at (3, 3, 3), away from its start position, so the hover test also proves that
  // the component moves it there. The trigger volume is centred on z = 50 and reaches from 48 to
  // 52.
  void SetUp() override {
    HazardScene::SetUp();
    load(R"({"name": "Heli", "position": [3, 3, 3], "components": [{"type": "MoveHeliCopter",
         "HeliCopterStartPos": [0, 20, 0], "HeliCopterEndPos": [0, 20, 100]}]},
      {"name": "HeliVolume", "position": [0, 0, 50], "components": [
         {"type": "BoxCollider", "size": [10, 4, 4], "isTrigger": true}, {"type": "HeliCopterMovement"}]})");
    frames(2);
  }
  sw::Vec3 heli() { return at("/Heli").transform().position(); }
  // The visitor spends a frame where it was created before it is moved into the volume, so the
  // move counts as an arrival. The last frame lets the volume react.
  void arrive(const std::string& tag) {
    sw::GameObject& v = visitor(tag);
    frames(1);
    place(v, {0, 1, 50});
    frames(1);
  }
};

TEST_F(Helicopter, HoversAtItsStartUntilTheVehicleArrives) {
  EXPECT_EQ(MoveHeliCopter::Instance, at("/Heli").getComponent<MoveHeliCopter>());
  seconds(3);
  EXPECT_LT(glm::distance(heli(), sw::Vec3(0, 20, 0)), 1e-4f);
  arrive("Untagged");
  seconds(1);
  EXPECT_LT(glm::distance(heli(), sw::Vec3(0, 20, 0)), 1e-4f);
}

TEST_F(Helicopter, FliesFromStartToEndInFiveSecondsOnceATagWithPlayerArrives) {
  arrive("Player_Vehicle");
  ASSERT_TRUE(MoveHeliCopter::Instance->_IsMoveHeli);
  const float t0 = sw::Time::time();
  // Half of the five seconds should give half of the 100 units, so z is near 50. The path is
  // level, so y must stay at 20 throughout.
  runUntil(t0 + 2.5f);
  EXPECT_NEAR(heli().z, 50, 1.0f);
  EXPECT_NEAR(heli().y, 20, 1e-4f);
  // It halts while the game is paused.
  sw::Time::setTimeScale(0);
  const sw::Vec3 paused = heli();
  frames(30);
  EXPECT_EQ(heli(), paused);
  sw::Time::setTimeScale(1);
  // The 2.5 s flown before the pause and these 3 s make 5.5 s, past the end of the flight. The 2 s
  // after that check that the helicopter neither overshoots nor starts again.
  seconds(3);
  EXPECT_LT(glm::distance(heli(), sw::Vec3(0, 20, 100)), 1e-3f);
  seconds(2);
  EXPECT_LT(glm::distance(heli(), sw::Vec3(0, 20, 100)), 1e-3f);
}

// Instance is static and outlives a scene, so it must become null when the helicopter's scene is
// replaced. The second load then sends a "Player" into a volume while Instance is null.
TEST_F(Helicopter, TheInstanceGoesWithItsScene) {
  ASSERT_NE(MoveHeliCopter::Instance, nullptr);
  load(R"({"name": "Empty"})");
  frames(1);
  EXPECT_EQ(MoveHeliCopter::Instance, nullptr);
  // A volume with no helicopter in the scene is harmless.
  load(R"({"name": "HeliVolume", "components": [{"type": "BoxCollider", "size": [10, 4, 4], "isTrigger": true},
      {"type": "HeliCopterMovement"}]})");
  sw::GameObject& v = visitor("Player");
  frames(1);
  place(v, {0, 1, 0});
  frames(2);
  EXPECT_EQ(MoveHeliCopter::Instance, nullptr);
}

}  // namespace
}  // namespace hazard_test
