// The desktop's mouse and keyboard on a level: taps reach the button under the pointer and not
// what a page covers, pedals are held while the button is down, the wheel follows the pointer's
// side, a drag is no tap, and Escape pauses and resumes.
#include <gtest/gtest.h>

#include "platform/vehicle.h"
#include "render3d/host_input.h"
#include "support/game_fixture.h"

namespace {

using sw::Vec2;

// A widget's centre in screen pixels: (960, 540) plus its offset on the 1920 x 1080 canvas.
Vec2 at(float x, float y) { return {960 + x, 540 + y}; }

class HostInputTest : public sw::test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // A first visit's level opens its help page, which covers the HUD.
    run("prefs set introdone 1\nprefs set Vehcicle 0\nlaunch\nlevel 4");
  }
  void tap(Vec2 p) {
    input.pointerDown(p);
    frames(1);
    input.pointerUp(p);
    frames(2);
  }
  bool active(const char* path) {
    sw::GameObject* o = sw::GameObject::findPath(path);
    return o && o->activeInHierarchy();
  }
  const sw::DrivingControls& controls() { return *sw::GameObject::findPath("/RccCanvas")->getComponent<sw::DrivingControls>(); }

  sw::view::HostInput input;
};

TEST_F(HostInputTest, ATapReachesTheButtonOnTopAndNotWhatAPageCovers) {
  ASSERT_TRUE(active("/OurCanvas/Help"));
  tap(at(860, 460));  // the HUD's pause button, under the help page's dimmer
  EXPECT_FALSE(active("/OurCanvas/Pause"));
  tap(at(0, -420));  // the help page's Continue
  EXPECT_FALSE(active("/OurCanvas/Help"));
  tap(at(860, 460));
  EXPECT_TRUE(active("/OurCanvas/Pause"));
}

TEST_F(HostInputTest, ADragIsNoTapAndALiftElsewhereClicksNothing) {
  input.pointerDown(at(0, -420));
  input.pointerMove(at(0, -400));  // 20 px: a drag
  frames(1);
  input.pointerUp(at(0, -400));
  frames(2);
  EXPECT_TRUE(active("/OurCanvas/Help"));
  input.pointerDown(at(0, -420));
  input.pointerUp(at(600, 0));
  frames(2);
  EXPECT_TRUE(active("/OurCanvas/Help"));
}

TEST_F(HostInputTest, PedalsAreHeldWhileTheButtonIsDownAndTheWheelFollowsThePointer) {
  tap(at(0, -420));
  ASSERT_NE(sw::view::HostInput::widgetAt(at(820, -380)), nullptr);
  EXPECT_EQ(sw::view::HostInput::widgetAt(at(820, -380))->path(), "/RccCanvas/Gas");
  input.pointerDown(at(820, -380));  // the gas pedal
  frames(3);
  EXPECT_EQ(controls().currentInput().throttle, 1.0f);
  input.pointerMove(at(0, 0));  // held, whereever the pointer goes
  frames(1);
  EXPECT_EQ(controls().currentInput().throttle, 1.0f);
  input.pointerUp(at(0, 0));
  frames(1);
  EXPECT_EQ(controls().currentInput().throttle, 0.0f);

  run("set DrivingControls.controlScheme 2");
  struct Case {
    float x;
    float steer;
  } cases[] = {{-760, -1}, {-640, 1}, {-760, -1}};  // the wheel's left half, its right, back
  input.pointerDown(at(cases[0].x, -380));
  for (const Case& c : cases) {
    input.pointerMove(at(c.x, -380));
    frames(1);
    EXPECT_EQ(controls().currentInput().steer, c.steer) << c.x;
  }
  input.pointerUp(at(-760, -380));
  frames(1);
  EXPECT_EQ(controls().currentInput().steer, 0.0f) << "the wheel comes back to the centre";
}

TEST_F(HostInputTest, EscapePausesAndResumesAndKeysReachTheGame) {
  tap(at(0, -420));
  input.key("escape", true);
  frames(1);
  EXPECT_TRUE(active("/OurCanvas/Pause"));
  input.key("escape", false);
  input.key("escape", true);
  frames(1);
  EXPECT_FALSE(active("/OurCanvas/Pause"));
  input.key("escape", false);

  input.key("up", true);
  frames(60);
  EXPECT_GT(sw::VehicleController::driven()->speed(), 1.0f) << "the arrow key drives";
  input.key("up", false);
}

}  // namespace
