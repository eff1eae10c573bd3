// A car's pose taken from the live vehicle draws the very shapes the scene view draws for it; a
// track of poses is read between, before and after its samples.
#include <gtest/gtest.h>

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "platform/vehicle.h"
#include "render3d/car_pose.h"
#include "render3d/pose_track.h"
#include "render3d/scene_view.h"
#include "support/game_fixture.h"

namespace {

using sw::view::CarPose;
using sw::view::PoseTrack;
using sw::view::Solid;

class CarPoseTest : public sw::test::EngineTest {};

bool sameMatrix(const glm::mat4& a, const glm::mat4& b, float tolerance = 1e-4f) {
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r)
      if (std::abs(a[c][r] - b[c][r]) > tolerance) return false;
  return true;
}

TEST_F(CarPoseTest, APoseDrawsTheVehiclesOwnShapesInItsSeeThroughShare) {
  run("prefs set introdone 1\nprefs set Vehcicle 3\nlaunch\nlevel 4\nvehicle autopilot on\nwait 2.5");
  const sw::VehicleController* v = sw::VehicleController::driven();
  ASSERT_NE(v, nullptr);
  sw::view::SceneView view;
  sw::view::captureScene(world(), view);
  std::vector<Solid> drawn;
  for (const Solid& s : view.solids)
    if (s.owner == v->gameObject()) drawn.push_back(s);

  const CarPose pose = sw::view::poseOf(*v);
  EXPECT_EQ(pose.tuning, v->tuning());
  EXPECT_EQ(pose.wheelCount, 4);
  std::vector<Solid> ghost;
  sw::view::carShapes(pose, 0.4f, &pose, ghost);
  ASSERT_EQ(ghost.size(), drawn.size()) << "the body's pieces and the four wheels";
  for (std::size_t i = 0; i < ghost.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(ghost[i].kind, drawn[i].kind);
    EXPECT_TRUE(sameMatrix(ghost[i].model, drawn[i].model));
    EXPECT_FLOAT_EQ(ghost[i].color.r, drawn[i].color.r);
    EXPECT_FLOAT_EQ(ghost[i].color.a, drawn[i].color.a * 0.4f);
    EXPECT_EQ(ghost[i].owner, &pose);
  }
  // The view's ghosts are the caller's to fill after each capture: none are left from before.
  view.ghosts = ghost;
  sw::view::captureScene(world(), view);
  EXPECT_TRUE(view.ghosts.empty());
}

CarPose poseAt(sw::Vec3 at, float yawDegrees) {
  CarPose p;
  p.tuning = 2;
  p.body = {at, glm::angleAxis(glm::radians(yawDegrees), sw::Vec3(0, 1, 0))};
  for (int i = 0; i < 4; ++i) p.wheels[i] = {at + sw::Vec3(i, 0, 0), p.body.rotation};
  return p;
}

float yawOf(const CarPose& p) { return glm::degrees(glm::angle(p.body.rotation)) * glm::sign(glm::axis(p.body.rotation).y); }

TEST(PoseTrack, ReadsBetweenBeforeAndAfterItsSamples) {
  PoseTrack track;
  EXPECT_TRUE(track.empty());
  EXPECT_EQ(track.at(1).body.position, sw::Vec3(0, 0, 0)) << "an empty track stands at the origin";
  track.add(1.0, poseAt({0, 0, 0}, 170));
  track.add(1.5, poseAt({10, 2, 0}, -170));  // across the half turn: the short way is 20 degrees
  track.add(2.5, poseAt({10, 2, 20}, -170));
  struct Case {
    double at;
    sw::Vec3 position;
    float yaw;
  };
  for (const Case& c : {Case{0.0, {0, 0, 0}, 170}, Case{1.0, {0, 0, 0}, 170}, Case{1.25, {5, 1, 0}, 180},
                        Case{1.5, {10, 2, 0}, -170}, Case{2.0, {10, 2, 10}, -170}, Case{9.0, {10, 2, 20}, -170}}) {
    SCOPED_TRACE(c.at);
    const CarPose p = track.at(c.at);
    EXPECT_LT(glm::distance(p.body.position, c.position), 1e-4f);
    EXPECT_NEAR(std::abs(std::remainder(yawOf(p) - c.yaw, 360.0f)), 0, 0.05f);
    EXPECT_LT(glm::distance(p.wheels[3].position, c.position + sw::Vec3(3, 0, 0)), 1e-4f) << "the wheels follow";
    EXPECT_EQ(p.tuning, 2);
  }
  EXPECT_DOUBLE_EQ(track.duration(), 2.5);
}

TEST(PoseTrack, ASampleThatDoesNotMoveTheClockReplacesTheLastOne) {
  PoseTrack track;
  track.add(1.0, poseAt({0, 0, 0}, 0));
  track.add(2.0, poseAt({1, 0, 0}, 0));
  track.add(2.0, poseAt({4, 0, 0}, 0));  // a paused frame: the game moved nothing in time
  track.add(1.5, poseAt({6, 0, 0}, 0));  // never a step back in time
  EXPECT_EQ(track.size(), 2u);
  EXPECT_EQ(track.at(2.0).body.position, sw::Vec3(6, 0, 0));
  EXPECT_LT(glm::distance(track.at(1.5).body.position, sw::Vec3(3, 0, 0)), 1e-4f);
}

}  // namespace
