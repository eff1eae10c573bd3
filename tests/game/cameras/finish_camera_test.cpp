// The finish camera on a small level scene with a real vehicle: the glide to the chosen waypoint,
// the turn to the vehicle and the push that carries the vehicle, its controller disabled, over
// the finish.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "finish_fixture.h"
#include "platform/physics.h"
#include "platform/time.h"
#include "runtime/core/scene_manager_impl.h"

namespace cameras_test {
namespace {

using State = GameManager::GameState;

// Degrees between the camera's forward axis and the direction to the vehicle.
float offAim(sw::GameObject& cam, sw::GameObject& car) {
  sw::Vec3 to = glm::normalize(car.transform().position() - cam.transform().position());
  // Rounding can push the dot product of two unit vectors slightly past 1, where acos gives NaN,
  // hence the clamp.
  return glm::degrees(std::acos(std::clamp(glm::dot(cam.transform().forward(), to), -1.0f, 1.0f)));
}

// The parameter is the value of MyPos, used as an index into the level's waypoint list.
class WaypointGlide : public FinishScene, public ::testing::WithParamInterface<int> {};

TEST_P(WaypointGlide, ClosesFourPercentOfTheWayEveryPhysicsStep) {
  enter();
  // Set after enter(), because loading the level draws a random MyPos that would replace an
  // earlier value.
  LevelCompleteCameraRotation::MyPos = GetParam();
  sw::GameObject& w = *waypoint(GetParam());
  enterCameraVolume();
  EXPECT_EQ(sw::findObjectOfType<sw::ChaseCamera>()->target(), nullptr) << "the chase camera lets go";

  const sw::Vec3 target = w.transform().position();
  // Taken once the volume has fired, so the distances and the step count start from the same
  // moment.
  const sw::Vec3 startOffset = camera().transform().position() - target;
  float before = glm::length(startOffset);
  float angleBefore = angleBetween(camera().transform().rotation(), w.transform().rotation());
  int steps = 0;
  // Until just before the turn to the vehicle, 2.5 s after the volume.
  const float glideEnd = world().time() + 2.4f;
  while (world().time() < glideEnd) {
    frames(1);
    const sw::Vec3 offset = camera().transform().position() - target;
    const float now = glm::length(offset);
    // A frame holds no, one or two physics steps of 0.02 s; each keeps 96 % of the distance.
    const float ratio = now / before;
    // Works out the number of physics steps from the distance ratio: 1 for none, 0.96 for one,
    // 0.9216 for two. These lie about 0.04 apart, so the 1e-4 tolerance can't confuse them, and -1
    // remains if none fits.
    int stepsThisFrame = -1;
    for (int n = 0; n <= 2; ++n)
      if (std::abs(ratio - std::pow(0.96f, float(n))) < 1e-4f) stepsThisFrame = n;
    ASSERT_NE(stepsThisFrame, -1) << "ratio " << ratio << " after " << steps << " steps";
    steps += stepsThisFrame;
    // A straight line to the waypoint.
    EXPECT_GT(glm::dot(glm::normalize(offset), glm::normalize(startOffset)), 0.9999f);
    const float angle = angleBetween(camera().transform().rotation(), w.transform().rotation());
    EXPECT_LE(angle, angleBefore + 1e-3f) << "the rotation closes on the waypoint's";
    before = now;
    angleBefore = angle;
  }
  // 2.4 s of 0.02 s steps makes 120; the slack of 2 covers how frames and steps line up at either
  // end.
  EXPECT_NEAR(steps, 120, 2);
  // Compares with the closed form for the counted steps, so small errors can't add up unnoticed.
  // After 120 steps 0.96^120 leaves about 0.7 % of the starting distance.
  EXPECT_NEAR(glm::length(camera().transform().position() - target), glm::length(startOffset) * std::pow(0.96f, float(steps)),
              1e-3f);
  EXPECT_LT(angleBetween(camera().transform().rotation(), w.transform().rotation()), 1.0f);
}

INSTANTIATE_TEST_SUITE_P(MyPos, WaypointGlide, ::testing::Values(0, 1));

TEST_F(FinishScene, TurnsToWatchTheVehicleFromTwoAndAHalfSeconds) {
  enter();
  LevelCompleteCameraRotation::MyPos = 0;
  enterCameraVolume();
  const float entered = world().time();
  seconds(2.4f);
  EXPECT_GT(offAim(camera(), car()), 20.0f) << "still turning to the waypoint, which looks away";
  while (world().time() < entered + 2.55f) frames(1);
  // Half a second of frames, each checked, so the camera has to keep following the vehicle and not
  // just face it once.
  for (int i = 0; i < 30; ++i) {
    frames(1);
    EXPECT_LT(offAim(camera(), car()), 1.5f) << "frame " << i;
  }
}

// The parameter is the vehicle's heading in degrees. At 20 its forward axis differs from the
// world's z axis, so a push along z would fail the sideways check.
class FinishPush : public FinishScene, public ::testing::WithParamInterface<float> {};

TEST_P(FinishPush, CarriesTheVehicleOverTheFinishAlongItsOwnForwardAxis) {
  enter();
  const float yaw = GetParam();
  enterCameraVolume(yaw);
  auto* controller = car().getComponent<sw::VehicleController>();
  EXPECT_FALSE(controller->enabled()) << "the volume takes the vehicle from the player";
  const sw::Vec3 forward = car().transform().forward();
  const sw::Vec3 start = car().transform().position();
  const float entered = world().time();

  while (world().time() < entered + 0.9f) frames(1);
  EXPECT_LT(glm::length(car().transform().position() - start), 0.05f) << "no push in the first second";

  while (world().time() < entered + 1.5f) frames(1);
  // The one-second window opens at 1.5 s, when the push is already under way, so its start doesn't
  // blur the measured speed of about 4.17 m/s.
  const sw::Vec3 a = car().transform().position();
  while (world().time() < entered + 2.5f) frames(1);
  const sw::Vec3 moved = car().transform().position() - a;
  // About 50 pushes a second (one per physics step), each 5 m/s times a 1/60 s frame.
  EXPECT_NEAR(glm::dot(moved, forward), 50 * 5.0f / 60.0f, 0.3f);
  // Subtracting the part along `forward` leaves the sideways drift.
  EXPECT_LT(glm::length(moved - forward * glm::dot(moved, forward)), 0.15f) << "along the vehicle's own forward axis";

  while (gm().CurrentGameState == State::GamePlay && world().time() < entered + 8) frames(1);
  EXPECT_EQ(gm().CurrentGameState, State::LevelComplete) << "the push reaches the finish volume";
  EXPECT_FALSE(controller->enabled());
  seconds(2.5f);
  EXPECT_FALSE(car().activeSelf()) << "removed by the finish";
  // The calls keep coming for the inactive vehicle's transform.
  const sw::Vec3 gone = car().transform().position();
  // Half a second of pushing is worth about 2.1 m, so the 1 m bound below passes only if the
  // transform is still being moved.
  seconds(0.5f);
  EXPECT_GT(glm::dot(car().transform().position() - gone, forward), 1.0f);
  EXPECT_LT(offAim(camera(), car()), 1.5f);
}

INSTANTIATE_TEST_SUITE_P(Heading, FinishPush, ::testing::Values(0.0f, 20.0f));

TEST_F(FinishScene, WithoutAWaypointAtMyPosTheCameraStaysButTheVehicleIsStillPushed) {
  // Only one waypoint is listed, so index 1 lies past the end of the list.
  enter({R"({"name": "Cam0", "position": [14, 5, 28]})", R"(["./Cam0"])"});
  LevelCompleteCameraRotation::MyPos = 1;
  enterCameraVolume();
  const sw::Vec3 cam = camera().transform().position();
  const sw::Quat rot = camera().transform().rotation();
  const float z = car().transform().position().z;
  // Ends before the turn to the vehicle at 2.5 s, so the camera can be compared exactly. The push
  // has run for about one second by then, some 4.2 m against the 3 m asked for.
  seconds(2.0f);
  EXPECT_EQ(camera().transform().position(), cam);
  EXPECT_EQ(camera().transform().rotation(), rot);
  EXPECT_GT(car().transform().position().z - z, 3.0f);
}

TEST_F(FinishScene, TheTimeScaleAtZeroHoldsTheGlideAndThePush) {
  enter();
  enterCameraVolume();
  // Past the first second, so both the glide and the push are running when time stops.
  seconds(1.2f);
  sw::Time::setTimeScale(0);
  const sw::Vec3 cam = camera().transform().position();
  const sw::Vec3 carAt = car().transform().position();
  frames(120);
  EXPECT_EQ(camera().transform().position(), cam);
  EXPECT_LT(glm::length(car().transform().position() - carAt), 1e-3f);
  sw::Time::setTimeScale(1);
  seconds(0.5f);
  EXPECT_GT(car().transform().position().z - carAt.z, 1.0f);
}

TEST_F(FinishScene, IdleUntilTheVolumeAndPublishedOnTheFirstFrame) {
  std::set<int> drawn;
  // Fixed seeds make the draws repeatable, and the loop stops as soon as both waypoints have come
  // up.
  for (std::uint64_t seed = 1; seed <= 16 && drawn.size() < 2; ++seed) {
    start(seed);
    // SetUp wrote the profile before this restart, so it is written again ahead of the level load.
    prepareProfile();
    enter();
    ASSERT_EQ(LevelCompleteCameraRotation::Instance, &finishCamera());
    drawn.insert(LevelCompleteCameraRotation::MyPos);
  }
  EXPECT_EQ(drawn, (std::set<int>{0, 1})) << "both waypoints are drawn";

  // Before the volume the chase camera has the camera and nothing is scheduled.
  frames(30);
  EXPECT_FALSE(finishCamera()._IsRccCameraRotate);
  EXPECT_FALSE(finishCamera().isInvoking());
  EXPECT_EQ(sw::findObjectOfType<sw::ChaseCamera>()->target(), &car());

  // An empty menu scene has no finish camera of its own, so Instance can be null only because the
  // old one cleared it.
  world().scenes().setSource("Scn_Menu", R"({"name": "Scn_Menu", "objects": []})");
  ASSERT_TRUE(world().scenes().loadNow(1));
  frames(1);
  EXPECT_EQ(LevelCompleteCameraRotation::Instance, nullptr) << "cleared with its scene";
}

}  // namespace
}  // namespace cameras_test
