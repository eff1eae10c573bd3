// The driving HUD, the pause page and leaving the level, the help overlays, the control switch,
// the engine sound and the level-start event, on the game's own level interface.
#include <ostream>
#include <gtest/gtest.h>

#include "ingame_fixture.h"
#include "platform/analytics.h"
#include "platform/prefs.h"
#include "platform/registry.h"
#include "platform/scene_manager.h"
#include "platform/time.h"
#include "platform/vehicle.h"
#include "state/static_variables.h"

namespace ingame_test {
namespace {

using State = GameManager::GameState;

// Returns the vehicle's live component by reference, so a test can both read and overwrite its
// sound settings. The pointer is dereferenced unchecked, so the car must carry a
// VehicleController.
sw::VehicleController& controller(sw::GameObject& car) { return *car.getComponent<sw::VehicleController>(); }

// Reads the static field through the type registry, which is why get() is handed a null object. If
// the type or field is not registered, the placeholder text comes back and the caller's comparison
// fails with a readable value. std::get throws if the field ever stops holding a std::string.
std::string pendingScene() {
  const sw::TypeInfo* t = sw::registry().find("LoadingManager");
  const sw::FieldInfo* f = t ? t->field("SceneName") : nullptr;
  if (!f) return "<no loading screen>";
  return std::get<std::string>(f->get(nullptr));
}

TEST_F(LevelUiScene, FirstFrameShowsTheHudLogsTheLevelStartAndStartsTheEngineSoundAfterASecond) {
  StaticVariables::_iSelectedLevel(7);
  StaticVariables::_iTotalCoins(340);
  enter();
  EXPECT_TRUE(shown("/OurCanvas"));
  EXPECT_TRUE(shown("/RccCanvas"));
  for (const char* page : {"/OurCanvas/LevelComplete", "/OurCanvas/LevelFailed", "/OurCanvas/Pause",
                           "/OurCanvas/Revive", "/OurCanvas/DoubleRewardOffer", "/OurCanvas/RatePage",
                           "/OurCanvas/NewVehicle", "/OurCanvas/SavepointHelp"})
    EXPECT_FALSE(shown(page)) << page;
  EXPECT_EQ(text("/OurCanvas/HUD/Coins/Value"), "340");

  // Exactly one record is required before it is indexed, and the parameter is asserted non-null
  // before it is dereferenced, so a missing event ends the test with a failure instead of a crash.
  auto starts = events(sw::Analytics::kEventLevelStart);
  ASSERT_EQ(starts.size(), 1u);
  ASSERT_NE(starts[0].parameter(sw::Analytics::kParameterLevelName), nullptr);
  EXPECT_EQ(sw::rt::parameterText(*starts[0].parameter(sw::Analytics::kParameterLevelName)), "Level_7");
  EXPECT_TRUE(starts[0].gameTime.has_value());

  EXPECT_FLOAT_EQ(controller(car()).maxEngineSoundVolume(), 0.2f) << "the vehicle's own sound until then";
  // Zeroing all four values means that whatever is read later must have been written by the
  // interface. At 0.9 s the volume is still 0, and at 1.1 s all four values are in place, which
  // brackets the one-second delay from both sides.
  controller(car()).setEngineSound(0, 0, 0, 0);
  seconds(0.9f);
  EXPECT_FLOAT_EQ(controller(car()).maxEngineSoundVolume(), 0.0f);
  seconds(0.2f);
  auto& v = controller(car());
  EXPECT_FLOAT_EQ(v.minEngineSoundPitch(), 0.5f);
  EXPECT_FLOAT_EQ(v.maxEngineSoundPitch(), 1.5f);
  EXPECT_FLOAT_EQ(v.minEngineSoundVolume(), 0.05f);
  EXPECT_FLOAT_EQ(v.maxEngineSoundVolume(), 0.2f);
}

TEST_F(LevelUiScene, TheInterfaceLoadsAndRunsWithoutComplaint) {
  enter();
  seconds(2.0f);
  // Only records made since the engine started count, and each must be Info, so a single warning
  // raised while loading or in the first two seconds fails the test.
  for (const auto& r : sw::rt::logRecordsSince(logStart_))
    EXPECT_EQ(r.level, sw::LogLevel::Info) << r.message;
}

TEST_F(LevelUiScene, FirstPlayShowsTheHelpAndNeverAgainAfterContinue) {
  enter();
  EXPECT_TRUE(shown("/OurCanvas/Help"));
  press("/OurCanvas/Help/Continue");
  EXPECT_FALSE(shown("/OurCanvas/Help"));
  EXPECT_EQ(StaticVariables::_iHelp(), 1);
  // The engine starts again on the same profile, so the second check passes only if the help flag
  // was stored there and not just held in memory.
  restart();
  enter();
  EXPECT_FALSE(shown("/OurCanvas/Help")) << "a later run of the game";
}

TEST_F(LevelUiScene, PauseFreezesTimeAndResumeReturnsToPlay) {
  enter();
  // Waits past the one-second engine sound start. Otherwise that start could fall after the pause
  // and blur whether pausing silenced the engine and resuming brought 0.2 back.
  seconds(1.2f);
  press("/OurCanvas/HUD/PauseButton");
  EXPECT_EQ(gm().CurrentGameState, State::Pause);
  EXPECT_EQ(sw::Time::timeScale(), 0.f);
  EXPECT_TRUE(shown("/OurCanvas/Pause"));
  EXPECT_FALSE(shown("/RccCanvas"));
  EXPECT_FLOAT_EQ(controller(car()).maxEngineSoundVolume(), 0.f) << "engine silenced";
  // Frames keep running during a pause while game time does not, so the two readings are compared
  // for exact equality over 30 frames.
  const float t = sw::Time::time();
  frames(30);
  EXPECT_EQ(sw::Time::time(), t) << "game time stands still";

  press("/OurCanvas/Pause/Panel/Resume");
  EXPECT_EQ(gm().CurrentGameState, State::GamePlay);
  EXPECT_EQ(sw::Time::timeScale(), 1.f);
  EXPECT_FALSE(shown("/OurCanvas/Pause"));
  EXPECT_TRUE(shown("/RccCanvas"));
  EXPECT_FLOAT_EQ(controller(car()).maxEngineSoundVolume(), 0.2f);
  EXPECT_EQ(events("Funnel_Pause").size(), 1u);
  ASSERT_EQ(events("Funnel_Resume").size(), 1u);
  ASSERT_NE(events("Funnel_Resume")[0].parameter("Scene2"), nullptr);
  EXPECT_EQ(sw::rt::parameterText(*events("Funnel_Resume")[0].parameter("Scene2")), "Resume");
}

// One way out of the pause page. The button is the object's name under the pause panel and also
// the test's suffix, the action completes the "Funnel_" event name, and the target is the scene
// the loading screen is told to open.
struct LeaveCase {
  const char* button;
  const char* action;
  const char* target;
  const char* homeOrGarage;  // null: not written
};
// GoogleTest finds this overload by argument lookup and uses it to print the parameter when a case
// fails.
void PrintTo(const LeaveCase& c, std::ostream* os) { *os << c.button; }


class LeavingTheLevel : public LevelUiScene, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(LeavingTheLevel, RestoresTheTimeScaleBeforeTheLoadingScreen) {
  const LeaveCase& c = GetParam();
  // Seeds a value that none of the buttons writes. Home and Garage must replace it, while Retry,
  // whose expected value is null, must leave "Neither" in the store.
  StaticVariables::_iHomeOrGarage("Neither");
  enter();
  press("/OurCanvas/HUD/PauseButton");
  // Confirms the game is really paused, since a time scale of 1 after the next press would prove
  // nothing otherwise.
  ASSERT_EQ(sw::Time::timeScale(), 0.f);
  press(std::string("/OurCanvas/Pause/Panel/") + c.button);
  EXPECT_EQ(sw::Time::timeScale(), 1.f) << "before the next frame loads anything";
  // The button only records the target and requests the change: the level is still the active
  // scene here, and the loading screen takes over during the following frame.
  EXPECT_EQ(sw::SceneManager::activeSceneName(), "Scn_Levels_New");
  EXPECT_EQ(pendingScene(), c.target);
  EXPECT_EQ(sw::Prefs::getString("HomeOrGarage"), c.homeOrGarage ? c.homeOrGarage : "Neither");
  frames(1);
  EXPECT_EQ(sw::SceneManager::activeSceneName(), "LoadingScene");
  EXPECT_EQ(events(std::string("Funnel_") + c.action).size(), 1u);
}

// The last argument names each case after its button, so button names must stay unique and use
// only characters allowed in a test name.
INSTANTIATE_TEST_SUITE_P(Buttons, LeavingTheLevel,
                         ::testing::Values(LeaveCase{"Home", "Home", "Scn_Menu", "Home"},
                                           LeaveCase{"Garage", "Garage", "Scn_Menu", "Garage"},
                                           LeaveCase{"Retry", "Retry", "Scn_Levels_New", nullptr}),
                         [](const auto& info) { return std::string(info.param.button); });

TEST_F(LevelUiScene, AnUnknownActionOnlyLogsItsFunnelEvent) {
  enter();
  ui().InGameUIAction("Jump");
  frames(1);
  EXPECT_EQ(gm().CurrentGameState, State::GamePlay);
  EXPECT_EQ(sw::Time::timeScale(), 1.f);
  EXPECT_EQ(sw::SceneManager::activeSceneName(), "Scn_Levels_New");
  EXPECT_FALSE(shown("/OurCanvas/Pause"));
  EXPECT_TRUE(shown("/RccCanvas"));
  auto funnel = events("Funnel_Jump");
  ASSERT_EQ(funnel.size(), 1u);
  // The event carries a single parameter, whose value repeats the action's name. The count is
  // asserted first so that indexing the list is valid.
  ASSERT_EQ(funnel[0].parameters.size(), 1u);
  EXPECT_EQ(funnel[0].parameters[0].name, "Scene2");
  EXPECT_EQ(sw::rt::parameterText(funnel[0].parameters[0]), "Jump");
}

TEST_F(LevelUiScene, SavePointHelpFreezesTheGameUntilClosedAndShowsOnce) {
  enter();
  driveInto("HelpPoint");
  EXPECT_TRUE(shown("/OurCanvas/SavepointHelp"));
  EXPECT_EQ(StaticVariables::_isavepointHelp(), 1);
  EXPECT_EQ(sw::Time::timeScale(), 0.f);
  const float t = sw::Time::time();
  frames(20);
  EXPECT_EQ(sw::Time::time(), t);
  EXPECT_TRUE(shown("/OurCanvas/SavepointHelp")) << "stays until closed";
  press("/OurCanvas/SavepointHelp/Close");
  EXPECT_FALSE(shown("/OurCanvas/SavepointHelp"));
  EXPECT_EQ(sw::Time::timeScale(), 1.f);

  // Moves the vehicle out of the volume and runs a few frames, so that driving in again counts as
  // a fresh entry and not as a continued stay.
  car().transform().setPosition({0, 0.6f, 5});
  frames(3);
  driveInto("HelpPoint");
  EXPECT_FALSE(shown("/OurCanvas/SavepointHelp")) << "a second entry does nothing";
  EXPECT_EQ(sw::Time::timeScale(), 1.f);
}

// The arrows are on screen under the buttons' scheme, the steering wheel in their place under
// the wheel's; tilting shows neither.
TEST_F(LevelUiScene, ControlSwitchAppliesSchemeZeroFirstThenAlternatesShowingTheSchemesControls) {
  enter();
  auto* controls = at("/RccCanvas")->getComponent<sw::DrivingControls>();
  ASSERT_NE(controls, nullptr);
  // Hides the fixture's helper of the same name on purpose of strictness: that one reports a
  // missing object as not shown, which would let the EXPECT_FALSE checks pass on a mistyped path,
  // while this one needs the object to exist.
  auto shown = [&](const char* path) { return at(path)->activeSelf(); };
  EXPECT_TRUE(shown("/RccCanvas/Left") && shown("/RccCanvas/Right"));
  EXPECT_FALSE(shown("/RccCanvas/SteeringWheel"));
  // Starts from scheme 1, which the switch itself never selects in this sequence. The presses then
  // give 0, 2, 0, 2, so the first one lands on 0 whatever was active, and scheme 1 does not come
  // back.
  controls->setControlScheme(1);
  EXPECT_FALSE(shown("/RccCanvas/Left") || shown("/RccCanvas/Right") || shown("/RccCanvas/SteeringWheel"));
  EXPECT_TRUE(shown("/RccCanvas/Gas")) << "the pedals serve every scheme";
  for (int expected : {0, 2, 0, 2}) {
    press("/OurCanvas/HUD/ControlSwitch");
    EXPECT_EQ(controls->controlScheme(), expected);
    EXPECT_EQ(shown("/RccCanvas/Left"), expected == 0);
    EXPECT_EQ(shown("/RccCanvas/Right"), expected == 0);
    EXPECT_EQ(shown("/RccCanvas/SteeringWheel"), expected == 2);
  }
}

TEST_F(LevelUiScene, ResetControlPutsAGroundedVehicleOnTheLastSavePoint) {
  enter();
  driveInto("SavePoint1");
  car().transform().setPosition({0, 0.6f, 60});
  // Gives the vehicle time to settle on the floor at its new place. Being grounded is a
  // precondition of the reset tested here, so it is asserted before the button is pressed.
  frames(30);
  ASSERT_TRUE(gm()._IsGrounded);
  press("/OurCanvas/HUD/ResetButton");
  EXPECT_NEAR(glm::length(car().transform().position() - volume("SavePoint1")->transform().position()), 0, 1e-3);
}

TEST_F(LevelUiScene, TimeScaleOperations) {
  enter();
  ui().TimeScaleZero();
  EXPECT_EQ(sw::Time::timeScale(), 0.f);
  ui().TimeScaleOne();
  EXPECT_EQ(sw::Time::timeScale(), 1.f);
}

TEST_F(LevelUiScene, DrivingControlButtonsPressAndRelease) {
  enter();
  auto* controls = at("/RccCanvas")->getComponent<sw::DrivingControls>();
  press("/RccCanvas/Gas/Press");
  press("/RccCanvas/Left/Press");
  // Throttle and steering are held independently: both presses stay in effect together, left being
  // -1, until each control's own Release returns its value to 0.
  EXPECT_EQ(controls->currentInput().throttle, 1.f);
  EXPECT_EQ(controls->currentInput().steer, -1.f);
  press("/RccCanvas/Gas/Release");
  press("/RccCanvas/Left/Release");
  EXPECT_EQ(controls->currentInput().throttle, 0.f);
  EXPECT_EQ(controls->currentInput().steer, 0.f);
}

}  // namespace
}  // namespace ingame_test
