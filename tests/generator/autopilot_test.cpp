/*
 * Drives a vehicle by autopilot over tracks generated in code and checks how each drive ends:
 * finished, given up for a stated reason, or switched off. The fixture's drive() builds the level
 * and its path, lets the vehicle settle and engages, and its fields hold the latest level, path
 * and vehicle for the test to change or inspect. Tests that alter the path or the time limit
 * engage again so that the drive starts with the new values. The last test checks the path
 * arithmetic alone, without a world.
 */
#include <functional>

#include "runtime/vehicle/autopilot/autopilot.h"
#include "track/track_builder.h"
#include "vehicle_fixture.h"

namespace sw::test {
namespace {

using rt::Autopilot;
using track::TrackBuilder;

// The pointers belong to the latest drive() call, which overwrites them. A test that drives more
// than once must destroy the level and the vehicle's object first, or the old ones stay in the
// same world.
class AutopilotTest : public VehicleTest {
 protected:
  // Builds a level from `build` (then the finish and the fail volume), puts a vehicle on its start
  // and engages the autopilot.
  Autopilot* drive(const std::function<void(TrackBuilder&)>& build, int tuning = 0) {
    level = GameObject::create("Level");
    TrackBuilder b(level);
    build(b);
    b.finish();
    fail = b.failVolume();
    path = b.attachPath();
    car = vehicle(b.startPosition(), tuning);
    car->transform().setRotation(b.startRotation());
    auto* pilot = car->gameObject()->addComponent<Autopilot>();
    world.runSeconds(0.5f);
    pilot->engage();
    return pilot;
  }
  // Done means no longer driving, which includes giving up, so a true result says nothing about
  // success and callers check the status or reason as well.
  bool untilDone(Autopilot* p, float seconds = 120) {
    return runUntil([&] { return p->state() != Autopilot::State::Driving; }, seconds);
  }

  GameObject* level = nullptr;
  GameObject* fail = nullptr;
  rt::AutopilotPath* path = nullptr;
  VehicleController* car = nullptr;
};

struct Block {
  const char* name;
  std::function<void(TrackBuilder&)> build;
};

// The rising and falling ramps cancel out (4 and -4, 3 and -3), so the test can use one fixed
// height to tell a fall.
const Block kBlocks[] = {
    {"straight", [](TrackBuilder& b) { b.straight(120); }},
    {"curves", [](TrackBuilder& b) { b.straight(30).curve(30, 90).curve(25, -120).straight(20); }},
    {"ramps", [](TrackBuilder& b) { b.straight(30).ramp(25, 4).straight(20).ramp(25, -4).straight(20); }},
    {"gap", [](TrackBuilder& b) { b.straight(40).gap(8).straight(10); }},
    {"narrow", [](TrackBuilder& b) { b.straight(30).narrow(40, 3.5f).straight(20); }},
    {"all", [](TrackBuilder& b) {
       b.straight(30).ramp(20, 3).curve(35, 60).gap(10).narrow(30, 4).curve(28, -90).ramp(20, -3).straight(20);
     }},
};

TEST_F(AutopilotTest, CompletesATrackOfEachBuildingBlock) {
  for (const Block& block : kBlocks) {
    Autopilot* p = drive(block.build);
    float lowest = 1e9f, lastProgress = 0;
    bool monotone = true;
    // The condition also takes the samples: lowest height and whether progress ever went back. Its
    // result is ignored because a drive that runs out of time fails the status check below.
    runUntil(
        [&] {
          lowest = std::min(lowest, car->transform().position().y);
          monotone = monotone && p->progress() >= lastProgress;
          lastProgress = p->progress();
          return p->state() != Autopilot::State::Driving;
        },
        120);
    EXPECT_EQ(p->status(), "finished") << block.name;
    EXPECT_EQ(p->progress(), 1.0f) << block.name;
    EXPECT_TRUE(monotone) << block.name;
    // The allowance grows with the plan: a planned 40 s may take up to 1.5 * 40 + 5 = 65 s.
    EXPECT_LT(p->elapsed(), 1.5f * p->plannedTime() + 5) << block.name;
    EXPECT_GT(lowest, -2) << block.name;  // never fell off
    // Finished means stopping there.
    world.runSeconds(4);
    EXPECT_LT(std::abs(car->speed()), 0.5f) << block.name;
    Component::destroy(level);
    Component::destroy(car->gameObject());
    world.step();
  }
}

TEST_F(AutopilotTest, EveryVehicleMakesTheJumpAndTheNarrowSection) {
  for (int tuning = 0; tuning < 11; ++tuning) {
    Autopilot* p = drive([](TrackBuilder& b) { b.straight(40).gap(10).narrow(30, 3.5f).curve(25, 90); }, tuning);
    ASSERT_TRUE(untilDone(p));
    EXPECT_EQ(p->status(), "finished") << car->tuningName();
    Component::destroy(level);
    Component::destroy(car->gameObject());
    world.step();
  }
}

TEST_F(AutopilotTest, TooSlowForTheGapItFallsAndSaysSo) {
  Autopilot* p = drive([](TrackBuilder& b) { b.straight(40).gap(12).straight(10); });
  // Caps rather than sets the speeds: a planned 20 becomes 6, while a planned 5 stays 5. No time
  // has passed since drive() engaged, so the vehicle meets the gap with the slow plan from the
  // start.
  for (float& s : path->speeds) s = std::min(s, 6.0f);
  p->engage();
  ASSERT_TRUE(untilDone(p));
  EXPECT_EQ(p->status(), "gave up: fell");
  EXPECT_EQ(p->reason(), Autopilot::Reason::Fell);
  EXPECT_GT(p->progress(), 0.2f);
  EXPECT_LT(p->progress(), 0.6f);
  // Its input is handed back.
  EXPECT_FALSE(car->hasInput(DriveSource::Autopilot));
}

TEST_F(AutopilotTest, AWallAcrossTheTrackGetsItStuck) {
  Autopilot* p = drive([](TrackBuilder& b) { b.straight(80); });
  GameObject* wall = GameObject::create("Wall");
  // Centred at height 2 and 4 high, the wall stands on the ground with no gap to slip under, and
  // its 12 m width closes the lane.
  wall->transform().setPosition({0, 2, 40});
  wall->addComponent<BoxCollider>()->setSize({12, 4, 1});
  ASSERT_TRUE(untilDone(p, 60));
  EXPECT_EQ(p->reason(), Autopilot::Reason::Stuck);
  EXPECT_LT(car->transform().position().z, 40);
}

TEST_F(AutopilotTest, RunsOutOfTime) {
  Autopilot* p = drive([](TrackBuilder& b) { b.straight(200); });
  // Finishing 200 m in 3 s would need about 67 m/s on average, so the limit is what ends this
  // drive. Elapsed time counts from the second engage.
  p->timeoutSeconds = 3;
  p->engage();
  ASSERT_TRUE(untilDone(p, 10));
  EXPECT_EQ(p->status(), "gave up: timeout");
  EXPECT_NEAR(p->elapsed(), 3, 0.05f);
}

TEST_F(AutopilotTest, AFrozenVehicleWaitsInsteadOfCountingAsStuck) {
  Autopilot* p = drive([](TrackBuilder& b) { b.straight(100); });
  world.runSeconds(1);
  // Made kinematic in mid-drive, the vehicle stands still for 8 s with the autopilot engaged. The
  // drive must survive that and still finish after release.
  car->gameObject()->getComponent<RigidBody>()->setKinematic(true);
  world.runSeconds(8);
  EXPECT_EQ(p->state(), Autopilot::State::Driving);
  car->gameObject()->getComponent<RigidBody>()->setKinematic(false);
  ASSERT_TRUE(untilDone(p));
  EXPECT_EQ(p->status(), "finished");
}

TEST_F(AutopilotTest, WithoutAPathItGivesUpAtOnce) {
  deck(50);
  car = vehicle({0, 0.3f, 5});
  auto* p = car->gameObject()->addComponent<Autopilot>();
  p->engage();
  // Read with no step in between: engage() itself has to refuse.
  EXPECT_EQ(p->status(), "gave up: no path");
}

TEST_F(AutopilotTest, DisengagedItHandsTheVehicleBack) {
  Autopilot* p = drive([](TrackBuilder& b) { b.straight(100); });
  world.runSeconds(1);
  ASSERT_TRUE(car->hasInput(DriveSource::Autopilot));
  p->disengage();
  EXPECT_EQ(p->status(), "off");
  EXPECT_FALSE(car->hasInput(DriveSource::Autopilot));
  world.runSeconds(5);
  // Checks only that nothing keeps driving the vehicle on; it may still be rolling.
  EXPECT_LT(car->speed(), 10);
}

TEST(PathLine, MeasuresAlongAndPlansBraking) {
  // Waypoints lie at 0, 10 and 30 m. Past the end the line goes on straight, so 40 m gives z = 40.
  // Speed is interpolated between waypoints: 20 m is halfway from 20 to 5, hence 12.5.
  rt::PathLine line({{0, 0, 0}, {0, 0, 10}, {0, 0, 30}}, {20, 20, 5});
  EXPECT_EQ(line.length(), 30);
  EXPECT_EQ(line.at(15), Vec3(0, 0, 15));
  EXPECT_EQ(line.at(40), Vec3(0, 0, 40));
  EXPECT_FLOAT_EQ(line.plannedSpeed(20), 12.5f);
  // 20 m before a 5 m/s waypoint, braking at 5 m/s^2: sqrt(25 + 2 * 5 * 20) = 15 m/s.
  EXPECT_FLOAT_EQ(line.speedLimit(10, 5, 100), 15);
  // Looking only 10 m ahead from 10 m reaches 20 m, so the slow waypoint at 30 m does not count
  // yet.
  EXPECT_FLOAT_EQ(line.speedLimit(10, 5, 10), 20);
  // Height is left out of the offset: the point is 3 m to the side and 7 m below, and the result
  // is 3, not about 7.6.
  rt::PathLine::Spot s = line.closest({3, -7, 12}, 0, 5);
  EXPECT_EQ(s.segment, 1u);
  EXPECT_FLOAT_EQ(s.along, 12);
  EXPECT_FLOAT_EQ(s.offset, 3);
}

}  // namespace
}  // namespace sw::test
