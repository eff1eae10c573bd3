/*
 * Feeds events into the input system and checks what the game reads through Input, frame by frame.
 * Queued events wait for the next world step, so the tests queue, step and then read. A finger,
 * button or key takes one change per frame, and further changes to it are held for later frames,
 * so a quick tap is not lost. The static Input and Screen calls answer from the current input
 * system, which is why the last test looks at what happens when one system replaces another.
 */
#include <gtest/gtest.h>

#include "platform/input.h"
#include "runtime/core/log_capture.h"
#include "runtime/core/world.h"
#include "runtime/input/input_system.h"
#include "support/runtime_fixture.h"

namespace sw::test {
namespace {

class InputTest : public ::testing::Test {
 protected:
  InputTest() { world.addSystem(&input); }
  void step(int n = 1) { world.runFrames(n); }
  // Fingers and phases as the game sees them this frame.
  std::vector<std::pair<int, TouchPhase>> touches() const {
    std::vector<std::pair<int, TouchPhase>> out;
    for (int i = 0; i < Input::touchCount(); ++i) out.emplace_back(Input::getTouch(i).fingerId, Input::getTouch(i).phase);
    return out;
  }

  rt::World world{rt::WorldConfig{}};
  rt::InputSystem input;
};

using Phases = std::vector<std::pair<int, TouchPhase>>;

TEST_F(InputTest, TouchPhasesAdvanceOverFrames) {
  input.queueTouch(0, {100, 200}, TouchPhase::Began);
  EXPECT_EQ(Input::touchCount(), 0);  // queued input waits for the next frame
  step();
  EXPECT_EQ(touches(), (Phases{{0, TouchPhase::Began}}));
  EXPECT_EQ(Input::getTouch(0).position, Vec2(100, 200));
  step();
  // A finger with no event in a frame stays down and reads Stationary at its last position.
  EXPECT_EQ(touches(), (Phases{{0, TouchPhase::Stationary}}));
  input.queueTouch(0, {130, 190}, TouchPhase::Moved);
  step();
  EXPECT_EQ(touches(), (Phases{{0, TouchPhase::Moved}}));
  // The delta is measured from the position in the frame before: 130 - 100 = 30 and 190 - 200 =
  // -10.
  EXPECT_EQ(Input::getTouch(0).deltaPosition, Vec2(30, -10));
  step();
  EXPECT_EQ(touches(), (Phases{{0, TouchPhase::Stationary}}));
  EXPECT_EQ(Input::getTouch(0).deltaPosition, Vec2(0, 0));
  EXPECT_EQ(Input::getTouch(0).position, Vec2(130, 190));
  input.queueTouch(0, {140, 190}, TouchPhase::Ended);
  step();
  // A lifted finger is still reported for the one frame in which it ends, so the game can react to
  // it, and is gone in the next.
  EXPECT_EQ(touches(), (Phases{{0, TouchPhase::Ended}}));
  EXPECT_EQ(Input::getTouch(0).position, Vec2(140, 190));
  step();
  EXPECT_EQ(Input::touchCount(), 0);
}

// Finger 4 gets three events at once and shows them over three frames: Began, Moved, Canceled.
// Finger 5 is queued after the move of finger 4 but begins in the first frame all the same,
// because a finger waits for its own earlier events and not for those of others.
TEST_F(InputTest, EventsOfOneFingerInOneFrameAreSeenInLaterFrames) {
  input.queueTouch(4, {10, 10}, TouchPhase::Began);
  input.queueTouch(4, {20, 10}, TouchPhase::Moved);
  input.queueTouch(5, {50, 50}, TouchPhase::Began);
  input.queueTouch(4, {20, 10}, TouchPhase::Canceled);
  step();
  EXPECT_EQ(touches(), (Phases{{4, TouchPhase::Began}, {5, TouchPhase::Began}}));
  step();
  EXPECT_EQ(touches(), (Phases{{4, TouchPhase::Moved}, {5, TouchPhase::Stationary}}));
  step();
  EXPECT_EQ(touches(), (Phases{{4, TouchPhase::Canceled}, {5, TouchPhase::Stationary}}));
  step();
  EXPECT_EQ(touches(), (Phases{{5, TouchPhase::Stationary}}));
  EXPECT_FALSE(input.hasQueuedEvents());
}

TEST_F(InputTest, FingersKeepTheOrderTheyTouchedDown) {
  input.queueTouch(7, {1, 1}, TouchPhase::Began);
  step();
  input.queueTouch(2, {2, 2}, TouchPhase::Began);
  step();
  input.queueTouch(7, {1, 1}, TouchPhase::Ended);
  step();
  // The list follows the order of touching down and not the ids, so 7 comes before 2. An ending
  // finger keeps its place, and the finger behind it moves up to index 0 a frame later.
  EXPECT_EQ(touches(), (Phases{{7, TouchPhase::Ended}, {2, TouchPhase::Stationary}}));
  step();
  EXPECT_EQ(touches(), (Phases{{2, TouchPhase::Stationary}}));
  // Finger 2 is still down, and id 0 is not in use.
  EXPECT_EQ(input.freeFingerId(), 0);
}

TEST_F(InputTest, EventsForAFingerThatIsNotDownAreLoggedAndIgnored) {
  const std::size_t from = rt::logRecordCount();
  // A move with no Began before it does not create a finger.
  input.queueTouch(3, {5, 5}, TouchPhase::Moved);
  step();
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_TRUE(logged(LogLevel::Warning, "finger 3 is not down", from));
  // An index past the last touch gives a default Touch and a warning, not a failure; no finger is
  // down here, so no index is valid.
  const Touch outside = Input::getTouch(2);
  EXPECT_EQ(outside.fingerId, 0);
  EXPECT_TRUE(logged(LogLevel::Warning, "getTouch(2)", from));
}

TEST_F(InputTest, ThePointerFollowsTheFirstFinger) {
  input.queuePointerMove({700, 400});
  step();
  EXPECT_EQ(Input::pointerPosition(), Vec2(700, 400));
  input.queueTouch(0, {100, 100}, TouchPhase::Began);
  step();
  EXPECT_EQ(Input::pointerPosition(), Vec2(100, 100));
  // The first finger also acts as pointer button 0: down in the frame it lands, held while it
  // stays, up in the frame it ends.
  EXPECT_TRUE(Input::getPointerButtonDown(0));
  EXPECT_TRUE(Input::getPointerButton(0));
  input.queueTouch(0, {160, 100}, TouchPhase::Moved);
  input.queuePointerMove({900, 900});  // a mouse does not move a pointer held by a finger
  step();
  EXPECT_EQ(Input::pointerPosition(), Vec2(160, 100));
  EXPECT_FALSE(Input::getPointerButtonDown(0));
  EXPECT_TRUE(Input::getPointerButton(0));
  input.queueTouch(0, {160, 100}, TouchPhase::Ended);
  step();
  EXPECT_TRUE(Input::getPointerButtonUp(0));
  EXPECT_FALSE(Input::getPointerButton(0));
  step();
  EXPECT_FALSE(Input::getPointerButtonUp(0));
}

// A press and a release queued together are spread over two frames. Taken in one frame they would
// cancel out and the game would never see the click.
TEST_F(InputTest, MouseButtonsChangeOncePerFrame) {
  input.queuePointerButton(1, true);
  input.queuePointerButton(1, false);
  step();
  EXPECT_TRUE(Input::getPointerButtonDown(1));
  EXPECT_TRUE(Input::getPointerButton(1));
  step();
  EXPECT_TRUE(Input::getPointerButtonUp(1));
  EXPECT_FALSE(Input::getPointerButton(1));
  // A button number with no button behind it reads as not pressed.
  EXPECT_FALSE(Input::getPointerButton(7));
}

TEST_F(InputTest, KeysAndTheAxesTheyDrive) {
  input.queueKey("Right", true);
  input.queueKey("w", true);
  step();
  // Key names ignore case both when queued and when read. Right and w drive their axes towards +1,
  // and a drives Horizontal towards -1.
  EXPECT_TRUE(Input::getKeyDown("right"));
  EXPECT_TRUE(Input::getKey("RIGHT"));
  EXPECT_EQ(Input::getAxis("Horizontal"), 1.0f);
  EXPECT_EQ(Input::getAxis("Vertical"), 1.0f);
  input.queueKey("a", true);  // left and right together cancel
  step();
  // The down flag lasts for the frame of the press; the held state goes on until the release.
  EXPECT_FALSE(Input::getKeyDown("right"));
  EXPECT_TRUE(Input::getKey("right"));
  EXPECT_EQ(Input::getAxis("Horizontal"), 0.0f);
  input.queueKey("right", false);
  input.queueAxis("Vertical", -3);  // a set value wins over the keys, clamped
  step();
  EXPECT_TRUE(Input::getKeyUp("right"));
  // With right released, a is the one key left on this axis. On Vertical, w is still held and
  // would give 1, but the set value of -3, clamped to -1, wins.
  EXPECT_EQ(Input::getAxis("Horizontal"), -1.0f);
  EXPECT_EQ(Input::getAxis("Vertical"), -1.0f);
  input.queueClearAxis("vertical");
  step();
  // Clearing the set value hands the axis back to the keys, and w has been down all along.
  EXPECT_EQ(Input::getAxis("Vertical"), 1.0f);
  EXPECT_FALSE(Input::getKeyUp("right"));
}

TEST_F(InputTest, AnUnknownAxisReadsZeroAndIsLoggedOnce) {
  const std::size_t from = rt::logRecordCount();
  EXPECT_EQ(Input::getAxis("Throttle"), 0.0f);
  EXPECT_EQ(Input::getAxis("Throttle"), 0.0f);
  int lines = 0;
  for (auto& r : rt::logRecordsSince(from)) lines += r.message.find("Throttle") != std::string::npos;
  // Two reads leave one record, so code that reads a missing axis in its update does not fill the
  // log.
  EXPECT_EQ(lines, 1);
}

TEST_F(InputTest, ScreenSize) {
  EXPECT_EQ(Screen::width(), 1920);
  EXPECT_EQ(Screen::height(), 1080);
  input.setScreenSize(1280, 720);
  EXPECT_EQ(Screen::width(), 1280);
  // A size with a zero side is refused whole, and the last valid size stays.
  input.setScreenSize(0, 720);
  EXPECT_EQ(Screen::width(), 1280);
}

TEST(InputSystemLifetime, ANewSystemStartsWithNothingDown) {
  rt::World world{rt::WorldConfig{}};
  {
    rt::InputSystem first;
    world.addSystem(&first);
    first.queueTouch(0, {1, 1}, TouchPhase::Began);
    first.queueKey("space", true);
    world.step();
    // The world was given a pointer to a local, so the system has to leave it before the scope
    // ends.
    world.removeSystem(&first);
  }
  rt::InputSystem second;
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_FALSE(Input::getKey("space"));
  // The second system is never added to the world: constructing it is enough to make it the
  // current one.
  EXPECT_EQ(rt::InputSystem::current(), &second);
}

}  // namespace
}  // namespace sw::test
