// The hazards whose pose follows game time: the sliding obstacle and the swing rule.
#include <fmt/format.h>

#include <cmath>

#include "hazard_fixture.h"
#include "level/hazards/obstacle_movement.h"
#include "platform/time.h"
#include "runtime/core/log_capture.h"

namespace hazard_test {
namespace {

using ObstacleMovementTest = HazardScene;

// The block starts at local x = 1 and its travel is added to that, so x runs from 1 to 5 and back
// while y and z keep their start values.
TEST_F(ObstacleMovementTest, TravelsFourUnitsAlongItsParentsXAndBackInFourSeconds) {
  // The parent is turned a quarter round, so its x axis is the world's -z.
  load(R"({"name": "Rail", "position": [5, 1, 0], "euler": [0, 90, 0],
      "children": [{"name": "Block", "position": [1, 0, 2],
        "components": [{"type": "ObstacleMovement", "Speed": 2, "Length": 4, "direction": [1, 0, 0]}]}]})");
  sw::GameObject& block = at("/Rail/Block");
  // The pose is set each physics step from that step's game time: 1 unit along per 0.5 s.
  struct Sample {
    float t;
    float along;
  };
  for (Sample s : {Sample{0.5f, 1}, {1, 2}, {1.5f, 3}, {2, 4}, {2.5f, 3}, {3, 2}, {3.5f, 1}, {4, 0}, {5, 2}}) {
    runUntil(s.t);
    // The exact expectation uses the time of the last physics step, because the block was placed
    // then and not at the sample time. The table value is a coarser check: at 2.5 s the distance
    // is 2.5 * 2 = 5, which folds back to 3 on a length of 4.
    const float expected = ObstacleMovement::pingPong(clock().lastStepTime * 2, 4);
    EXPECT_NEAR(expected, s.along, 0.07f) << "at " << s.t << " s";
    sw::Vec3 local = block.transform().localPosition();
    EXPECT_NEAR(local.x, 1 + expected, 1e-4f) << "at " << s.t << " s";
    EXPECT_FLOAT_EQ(local.y, 0);
    EXPECT_FLOAT_EQ(local.z, 2);
    sw::Vec3 world = block.transform().position();
    // The parent's quarter turn maps local x to world -z and local z to world x. The local point
    // (1 + expected, 0, 2) therefore lands at x = 5 + 2 and z = -(1 + expected).
    EXPECT_NEAR(world.z, -(1 + expected), 1e-3f);
    EXPECT_NEAR(world.x, 5 + 2, 1e-3f);
  }
}

// With a length of 0 the offset is always 0, so the block must stay at its start and not jump to
// the origin.
TEST_F(ObstacleMovementTest, HoldsStillWithNoLength) {
  load(R"({"name": "Block", "position": [3, 0, 0],
      "components": [{"type": "ObstacleMovement", "Speed": 2, "Length": 0, "direction": [1, 0, 0]}]})");
  frames(90);
  EXPECT_EQ(at("/Block").transform().localPosition(), sw::Vec3(3, 0, 0));
}

// A full cycle is twice the length. With length 4, 5 is one past the top and gives 3, while 9.5 is
// 1.5 into the second cycle and gives 1.5. A zero or negative length gives 0.
TEST(PingPong, RisesFallsAndRepeats) {
  struct Case {
    float t, length, value;
  } cases[] = {{0, 4, 0}, {1, 4, 1}, {4, 4, 4}, {5, 4, 3}, {8, 4, 0}, {9.5f, 4, 1.5f}, {3, 0, 0}, {3, -2, 0}};
  for (Case c : cases) EXPECT_FLOAT_EQ(ObstacleMovement::pingPong(c.t, c.length), c.value) << c.t << ", " << c.length;
}

// The swing: world rotation = start rotation, then sin(game time × Speed) × AngleToRotate degrees
// about `direction` (the object's own axis).
class Swing : public HazardScene, public ::testing::WithParamInterface<const char*> {};

TEST_P(Swing, PoseFollowsTheSineOfGameTime) {
  load(fmt::format(R"({{"name": "Pendulum", "euler": [0, 30, 0],
      "components": [{{"type": "{}", "direction": [0, 0, 1], "Speed": 2, "AngleToRotate": 40}}]}})",
                   GetParam()));
  const sw::Quat start = sw::math::fromEuler({0, 30, 0});
  for (float t : {0.3f, 0.8f, 1.2f, 2.0f, 2.9f, 4.4f}) {
    runUntil(t);
    // The sine takes radians and only its result is scaled to degrees. At 0.8 s it is sin(1.6) *
    // 40, about 40 degrees, and at 2 s it is sin(4) * 40, about -30, so the samples cover both
    // sides of the swing.
    const float angle = std::sin(clock().lastStepTime * 2) * 40;
    // The swing multiplies the start rotation on the right, which makes `direction` an axis of the
    // object and not of the world.
    const sw::Quat expected = start * sw::math::angleAxis(angle, {0, 0, 1});
    EXPECT_LT(degreesBetween(at("/Pendulum").transform().rotation(), expected), 0.01f)
        << "at " << t << " s: expected " << angle << " degrees";
  }
}

TEST_P(Swing, ContinuousTurnsByTheDirectionTimesSpeedEachStep) {
  load(fmt::format(R"({{"name": "Cross", "components": [{{"type": "{}", "direction": [0, 1, 0], "Speed": 1.5,
      "isConinues": true}}]}})",
                   GetParam()));
  frames(1);
  // The turn is a fixed amount for each physics step, not for each frame, so the steps are counted
  // instead of being assumed to number 45. Speed 1.5 over 40 steps would give 60 degrees.
  const int steps0 = clock().steps;
  const sw::Quat before = at("/Cross").transform().rotation();
  frames(45);
  const int steps = clock().steps - steps0;
  EXPECT_GT(steps, 30);
  sw::Quat turned = glm::inverse(before) * at("/Cross").transform().rotation();
  EXPECT_LT(degreesBetween(turned, sw::math::angleAxis(1.5f * float(steps), {0, 1, 0})), 0.01f);
}

TEST_P(Swing, HoldsItsPoseAtTimeScaleZeroWhileALastBulletKeepsTurning) {
  // The positional {0} puts the same component type into both objects. They differ only in the
  // lastbullet flag, so the paused frames show the effect of that flag alone.
  load(fmt::format(R"({{"name": "Still", "components": [{{"type": "{0}", "direction": [1, 0, 0], "Speed": 3,
        "AngleToRotate": 20}}]}},
      {{"name": "Bullet", "components": [{{"type": "{0}", "direction": [1, 0, 0], "Speed": 3, "AngleToRotate": 20,
        "lastbullet": true}}]}})",
                   GetParam()));
  frames(20);
  sw::Time::setTimeScale(0);
  const sw::Quat still = at("/Still").transform().rotation();
  sw::Quat previous = at("/Bullet").transform().rotation();
  float lastTurn = 0;
  for (int i = 0; i < 5; ++i) {
    frames(1);
    // A paused frame turns the bullet about its forward axis by real time × Speed degrees.
    const float realTime = sw::Time::unscaledTime();
    const sw::Quat now = at("/Bullet").transform().rotation();
    const sw::Quat turned = glm::inverse(previous) * now;
    // While paused, the bullet turns about z although its direction is x. The angle comes from the
    // total real time, not from the length of the frame: at 0.5 s a frame adds 1.5 degrees, and
    // later frames add more.
    EXPECT_LT(degreesBetween(turned, sw::math::angleAxis(realTime * 3, {0, 0, 1})), 0.01f);
    EXPECT_GT(degreesBetween(previous, now), lastTurn);  // each frame turns further than the last
    lastTurn = degreesBetween(previous, now);
    previous = now;
  }
  EXPECT_LT(degreesBetween(still, at("/Still").transform().rotation()), 1e-4f);
}

// A zero vector gives no axis to turn about. The object must keep its 45 degree start pose, and
// the warning tells that the scene data is the cause.
TEST_P(Swing, WithNoAxisHoldsItsStartPoseAndSaysSo) {
  load(fmt::format(R"({{"name": "Broken", "euler": [0, 45, 0],
      "components": [{{"type": "{}", "direction": [0, 0, 0], "Speed": 2, "AngleToRotate": 40}}]}})",
                   GetParam()));
  frames(30);
  EXPECT_LT(degreesBetween(at("/Broken").transform().rotation(), sw::math::fromEuler({0, 45, 0})), 1e-3f);
  EXPECT_TRUE(sw::test::logged(sw::LogLevel::Warning, "has no axis", logStart_));
}

// Both component types run through the same tests, so a change to one of them must keep the two in
// agreement.
INSTANTIATE_TEST_SUITE_P(BothKinds, Swing, ::testing::Values("RotationController", "RotationCOntroller_Obstacle"));

}  // namespace
}  // namespace hazard_test
