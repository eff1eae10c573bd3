/*
 * Runs console command lines against a real world and input system and checks what the game then
 * reads through Input. The touch and key commands just queue events, so a test has to step the
 * world before it can see their effect. The drag command steps the world itself, and a behaviour
 * that records the first finger in its update keeps what happened in those frames for checking
 * afterwards.
 */
#include <gtest/gtest.h>

#include "platform/behaviour.h"
#include "platform/input.h"
#include "runtime/core/console.h"
#include "runtime/core/world.h"
#include "runtime/input/input_module.h"
#include "runtime/input/input_system.h"

namespace sw::test {
namespace {

// What the game sees of the first finger each frame.
class TouchLog : public Behaviour {
 public:
  // One entry per update with a finger down. Frames without a touch add nothing, so the length
  // counts touched frames.
  std::vector<std::pair<TouchPhase, Vec2>> seen;
  void update() override {
    if (Input::touchCount() > 0) seen.emplace_back(Input::getTouch(0).phase, Input::getTouch(0).position);
  }
};

class InputConsoleTest : public ::testing::Test {
 protected:
  InputConsoleTest() {
    world.addSystem(&input);
    rt::registerInputConsole();
    log = GameObject::create("Log")->addComponent<TouchLog>();
    // Passes one frame with no finger down, so the log is still empty when a test begins.
    world.step();
  }
  rt::CommandResult run(const std::string& line) { return console.execute(line); }

  rt::World world{rt::WorldConfig{}};
  rt::InputSystem input;
  rt::Console console{world};
  TouchLog* log;
};

TEST_F(InputConsoleTest, TouchQueuesAnEventForTheNextFrame) {
  ASSERT_EQ(run("touch 2 300 400 began").code, rt::CommandResult::Ok);
  EXPECT_EQ(Input::touchCount(), 0);
  world.step();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::getTouch(0).fingerId, 2);
  EXPECT_EQ(Input::getTouch(0).position, Vec2(300, 400));
  ASSERT_EQ(run("touch 2 300 400 cancelled").code, rt::CommandResult::Ok);
  world.step();
  EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Canceled);
}

TEST_F(InputConsoleTest, DragRunsItsFramesWithOneFinger) {
  const long before = world.frameCount();
  ASSERT_EQ(run("drag 100 500 400 200 3").code, rt::CommandResult::Ok);
  // Three moves take five frames: one for the touch down, three for the moves and one for the
  // release.
  EXPECT_EQ(world.frameCount(), before + 5);
  using Seen = std::vector<std::pair<TouchPhase, Vec2>>;
  // A move covers a third of the way from (100, 500) to (400, 200), which is (+100, -100). The
  // release repeats the last position instead of moving further.
  EXPECT_EQ(log->seen, (Seen{{TouchPhase::Began, {100, 500}},
                             {TouchPhase::Moved, {200, 400}},
                             {TouchPhase::Moved, {300, 300}},
                             {TouchPhase::Moved, {400, 200}},
                             {TouchPhase::Ended, {400, 200}}}));
  world.step();
  EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputConsoleTest, KeyPressesAndReleases) {
  ASSERT_EQ(run("key Escape down").code, rt::CommandResult::Ok);
  world.step();
  // Key names ignore case: pressed as "Escape", read as "escape".
  EXPECT_TRUE(Input::getKeyDown("escape"));
  ASSERT_EQ(run("key escape up").code, rt::CommandResult::Ok);
  world.step();
  EXPECT_TRUE(Input::getKeyUp("escape"));
}

TEST_F(InputConsoleTest, BadArgumentsAreUnresolved) {
  // Covers missing arguments, text in place of numbers, unknown phase and state words, and move
  // counts that are zero, negative or too large. The count 99999999999 does not fit in 32 bits,
  // and "nan" is text that common number parsers accept.
  for (const char* line : {"touch 1 2 3", "touch a 2 3 began", "touch 1 2 3 pressed", "drag 1 2 3 4 0",
                           "drag 1 2 3 4 -3", "drag 1 2 3 4 10000000", "drag 1 2 3 4 99999999999", "drag nan 2 3 4 5",
                           "drag 1 2 3 4", "drag 1 2 x 4 5", "key space sideways", "key"}) {
    SCOPED_TRACE(line);
    EXPECT_EQ(run(line).code, rt::CommandResult::Unresolved);
  }
  // A rejected line must not leave part of its events in the queue; a step would bring such a
  // touch to light.
  world.step();
  EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputConsoleTest, ScreenSizeIsReadable) {
  auto r = run("expect Screen.width 1920");
  EXPECT_EQ(r.code, rt::CommandResult::Ok) << r.message;
}

}  // namespace
}  // namespace sw::test
