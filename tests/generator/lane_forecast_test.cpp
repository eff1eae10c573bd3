// The autopilot and the lane hazards' forecasts: boxes that meet, a barrier that closes the lane
// on a schedule of game time, and a vehicle that waits for it.
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "platform/lane_hazard.h"
#include "runtime/vehicle/autopilot/autopilot.h"
#include "runtime/vehicle/autopilot/lane_forecast.h"
#include "track/track_builder.h"
#include "vehicle_fixture.h"

namespace sw::test {
namespace {

using rt::Autopilot;
using rt::OrientedBox;

struct OverlapCase {
  const char* name;
  OrientedBox a, b;
  bool overlap;
};

const Quat kTurned45 = math::fromEuler({0, 45, 0});
const Quat kTilted = math::fromEuler({30, 20, 10});

TEST(OrientedBoxes, OverlapOnlyWhenNoAxisSeparatesThem) {
  const OverlapCase cases[] = {
      {"apart along x", {{0, 0, 0}, {1, 0, 0, 0}, {1, 1, 1}}, {{2.1f, 0, 0}, {1, 0, 0, 0}, {1, 1, 1}}, false},
      {"touching faces", {{0, 0, 0}, {1, 0, 0, 0}, {1, 1, 1}}, {{1.9f, 0.5f, 0}, {1, 0, 0, 0}, {1, 1, 1}}, true},
      // The turned box's corner reaches 1.41 out: it meets a box 2.3 away, not one 2.5 away.
      {"corner in", {{0, 0, 0}, kTurned45, {1, 1, 1}}, {{2.3f, 0, 0}, {1, 0, 0, 0}, {1, 1, 1}}, true},
      {"corner short", {{0, 0, 0}, kTurned45, {1, 1, 1}}, {{2.5f, 0, 0}, {1, 0, 0, 0}, {1, 1, 1}}, false},
      // Two thin bars crossed at right angles over each other: only an edge-by-edge axis
      // separates them when they are a little apart in height.
      {"bars apart", {{0, 0, 0}, kTurned45, {3, 0.1f, 0.1f}}, {{0, 0.25f, 0}, math::fromEuler({0, -45, 0}), {3, 0.1f, 0.1f}},
       false},
      {"bars crossing", {{0, 0, 0}, kTurned45, {3, 0.1f, 0.1f}}, {{0, 0.15f, 0}, math::fromEuler({0, -45, 0}), {3, 0.1f, 0.1f}},
       true},
      {"inside", {{0, 0, 0}, kTilted, {5, 5, 5}}, {{0.5f, 0.5f, 0.5f}, {1, 0, 0, 0}, {0.2f, 0.2f, 0.2f}}, true},
  };
  for (const OverlapCase& c : cases) {
    EXPECT_EQ(rt::boxesOverlap(c.a, c.b), c.overlap) << c.name;
    EXPECT_EQ(rt::boxesOverlap(c.b, c.a), c.overlap) << c.name << " (the other way round)";
  }
}

// A bar across the lane that is down in it for `closed` seconds of every `period`, and lifted
// high above it for the rest: a lane hazard whose pose is a function of game time.
class TestBarrier final : public Component, public LaneHazard {
 public:
  float period = 6, closed = 4;
  double offset = 0;  // s its schedule runs ahead of game time
  Vec3 down{0, 0.8f, 0};
  double closedAt(double t) const { return std::fmod(t + offset, static_cast<double>(period)) < closed; }
  Pose pose(double t) const { return {closedAt(t) ? down : down + Vec3(0, 12, 0), {1, 0, 0, 0}}; }
  void fixedUpdate() override { transform().setPosition(pose(rt::World::current()->timePrecise()).position); }

  std::size_t movingPartCount() const override { return 1; }
  GameObject* movingPart(std::size_t i) const override { return i == 0 ? gameObject() : nullptr; }
  Pose forecastPose(std::size_t, double t) const override { return pose(t); }
};

class WaitingForAHazard : public VehicleTest {
 protected:
  // A straight of 160 m with the barrier across it 80 m on; the vehicle at `start` m.
  Autopilot* setUp(float start, bool readHazards) {
    GameObject* level = GameObject::create("Level");
    track::TrackBuilder b(level);
    b.straight(160);
    b.finish();
    b.failVolume();
    b.attachPath();
    const Vec3 origin = b.startPosition();
    const Quat heading = b.startRotation();
    barrier = addBarrier("Barrier", origin, heading, 80);
    barrierZ = 80;
    car = vehicle(origin + heading * Vec3(0, 0, start));
    car->transform().setRotation(heading);
    world.runSeconds(0.5f);
    auto* pilot = car->gameObject()->addComponent<Autopilot>();
    pilot->readHazards = readHazards;
    world.step();
    pilot->engage();
    startZ = origin;
    forward = heading * Vec3(0, 0, 1);
    return pilot;
  }
  // A barrier across the track `z` m on from `origin`.
  TestBarrier* addBarrier(const char* name, Vec3 origin, Quat heading, float z) {
    GameObject* bar = GameObject::create(name);
    bar->addComponent<BoxCollider>()->setSize({10, 1.6f, 0.6f});
    auto* body = bar->addComponent<RigidBody>();
    body->setKinematic(true);
    body->setUseGravity(false);
    auto* b = bar->addComponent<TestBarrier>();
    b->down = origin + heading * Vec3(0, 0.8f, z);
    bar->transform().setPosition(b->pose(world.timePrecise()).position);
    return b;
  }
  // Drives until the autopilot is done; whether the vehicle's body came through the barrier's
  // place while it was down.
  bool driveThrough(Autopilot* p) {
    bool hit = false;
    runUntil(
        [&] {
          const float z = glm::dot(car->transform().position() - startZ, forward);
          if (barrier->closedAt(world.timePrecise()) && std::abs(z - barrierZ) < 2.1f) hit = true;
          return p->state() != Autopilot::State::Driving;
        },
        120);
    return hit;
  }

  TestBarrier* barrier = nullptr;
  VehicleController* car = nullptr;
  Vec3 startZ{0, 0, 0}, forward{0, 0, 1};
  float barrierZ = 0;
};

TEST_F(WaitingForAHazard, TheAutopilotWaitsForTheOpeningAndPassesInIt) {
  // Driven blind, the vehicle arrives while the bar is down and runs into it.
  Autopilot* blind = setUp(0, false);
  EXPECT_TRUE(driveThrough(blind)) << "the schedule should catch a vehicle that does not wait";
  EXPECT_EQ(blind->holds(), 0);
  for (GameObject* o : std::vector<GameObject*>{GameObject::findPath("/Level"), GameObject::findPath("/Barrier"),
                                                 car->gameObject()})
    Component::destroy(o);
  world.step();

  Autopilot* p = setUp(0, true);
  EXPECT_FALSE(driveThrough(p));
  EXPECT_EQ(p->status(), "finished");
  EXPECT_GE(p->holds(), 1);
  EXPECT_GT(p->holdSeconds(), 0.5f);
  // A window every cycle: it never needed to give up waiting, and no wait was longer than one.
  EXPECT_EQ(p->fallbacks(), 0);
  EXPECT_GT(p->longestHold(), 0.5f);
  EXPECT_LE(p->longestHold(), barrier->period);
}

TEST_F(WaitingForAHazard, ALaneThatStaysClosedIsPassedOnlyByGivingUpAndThatIsCounted) {
  Autopilot* p = setUp(0, true);
  barrier->period = 60;
  barrier->closed = 58;
  p->engage();
  runUntil([&] { return p->holding(); }, 30);
  ASSERT_TRUE(p->holding());
  world.runSeconds(5);
  EXPECT_GT(p->currentHold(), 4.5f);
  EXPECT_EQ(p->fallbacks(), 0) << "still waiting";
  runUntil([&] { return !p->holding(); }, 40);
  EXPECT_EQ(p->fallbacks(), 1);
  EXPECT_GT(p->longestHold(), 23.5f);
  EXPECT_FLOAT_EQ(p->currentHold(), 0);
  // A new engage starts the counts afresh.
  p->engage();
  EXPECT_EQ(p->fallbacks(), 0);
  EXPECT_FLOAT_EQ(p->longestHold(), 0);
}

TEST_F(WaitingForAHazard, AVehicleStartingBetweenTheWaitingSpotAndTheHazardWaitsWhereItStands) {
  // As after a revive at a save point close before the hazard: it waits there, out of reach.
  Autopilot* p = setUp(64, true);
  world.runSeconds(1);
  EXPECT_TRUE(p->holding());
  EXPECT_LT(std::abs(car->speed()), 1.0f);
  const float z = glm::dot(car->transform().position() - startZ, forward);
  EXPECT_LT(z, barrierZ - 3);
  EXPECT_FALSE(driveThrough(p));
  EXPECT_EQ(p->status(), "finished");
}

TEST_F(WaitingForAHazard, TheWindowsOfTheBarrierAreItsOpeningsAsThisVehicleSeesThem) {
  Autopilot* p = setUp(0, true);
  ASSERT_EQ(p->forecast().partCount(), 1u);
  GameObject* level = GameObject::findPath("/Level");
  auto* path = level->getComponent<rt::AutopilotPath>();
  ASSERT_NE(path, nullptr);
  const rt::PathLine line(*path);
  const auto windows = p->forecast().windows(line, world.timePrecise(), 20);
  ASSERT_EQ(windows.size(), 1u);
  // Open 2 s of every 6: a run of departures that pass, widened by the time spent passing.
  EXPECT_GT(windows[0].narrowest, 0.3f);
  EXPECT_LT(windows[0].narrowest, 2.5f);
  EXPECT_LT(windows[0].holdAlong, barrierZ - 3);
}

TEST_F(WaitingForAHazard, ASlowHazardIsSeenWhereverItsCycleIsWhenTheDriveBegins) {
  // Down for 3 s of every 26 and just lifted when the autopilot looks: it is seen all the same,
  // with its waiting spot and window, and waited for when it comes down.
  Autopilot* p = setUp(0, true);
  barrier->period = 26;
  barrier->closed = 3;
  barrier->offset = 3 - std::fmod(world.timePrecise(), 26.0);
  p->engage();
  const rt::PathLine line(*GameObject::findPath("/Level")->getComponent<rt::AutopilotPath>());
  const auto windows = p->forecast().windows(line, world.timePrecise(), 30);
  ASSERT_EQ(windows.size(), 1u);
  EXPECT_LT(windows[0].holdAlong, barrierZ - 3);
  EXPECT_FALSE(driveThrough(p));
  EXPECT_EQ(p->status(), "finished");
}

// Two barriers a short way apart, on cycles of their own: whichever phase the vehicle meets them
// in, it waits for each as it comes and is never in either's place while it is down. A look ahead
// stops at the first hazard in the way, so this is where a driver that is going through one
// (too close to stop, or just gone from waiting for it) can lose sight of the next.
class TwoHazardsInARow : public WaitingForAHazard {
 protected:
  struct Run {
    bool hitFirst = false, hitSecond = false;
  };
  Run driveBoth(float gap, double offset) {
    Autopilot* p = setUp(0, true);
    second = addBarrier("Second", startZ, math::lookRotation(forward, kUp), barrierZ + gap);
    barrier->closed = 2;
    second->period = 5;
    second->closed = 1.5f;
    second->offset = offset;
    world.step();
    p->engage();  // the forecast gathers both
    Run r;
    runUntil(
        [&] {
          const float z = glm::dot(car->transform().position() - startZ, forward);
          const double t = world.timePrecise();
          if (barrier->closedAt(t) && std::abs(z - barrierZ) < 2.1f) r.hitFirst = true;
          if (second->closedAt(t) && std::abs(z - barrierZ - gap) < 2.1f) r.hitSecond = true;
          return p->state() != Autopilot::State::Driving;
        },
        120);
    status = p->status();
    fallbacks = p->fallbacks();
    return r;
  }
  void clear() {
    for (const char* name : {"/Level", "/Barrier", "/Second"})
      if (GameObject* o = GameObject::findPath(name)) Component::destroy(o);
    Component::destroy(car->gameObject());
    world.step();
  }
  TestBarrier* second = nullptr;
  std::string status;
  int fallbacks = 0;
};

TEST_F(TwoHazardsInARow, EachIsWaitedForWhateverThePhaseTheyAreMetIn) {
  for (float gap : {18.0f, 26.0f, 34.0f})
    for (double offset = 0; offset < 5; offset += 0.25) {
      SCOPED_TRACE(testing::Message() << "second barrier " << gap << " m on, " << offset << " s ahead");
      const Run r = driveBoth(gap, offset);
      EXPECT_FALSE(r.hitFirst);
      EXPECT_FALSE(r.hitSecond);
      EXPECT_EQ(status, "finished");
      EXPECT_EQ(fallbacks, 0);
      clear();
    }
}

// The forecast's promise, checked against the barrier's own schedule: a drive judged clear has
// the lane clear `timeMargin` either side of its passing, and clear whether the vehicle speeds up
// as fast or as slowly as it may. Moving `now` on by d moves the barrier's schedule back by d
// for the same drive, so the moments judged clear form runs, one per opening of the barrier.
class ForecastPromise : public WaitingForAHazard {
 protected:
  static constexpr double kStep = 0.01;  // s between the moments tried
  static constexpr int kMoments = 1200;  // two of the barrier's cycles

  // For each moment tried, whether a drive from `along` at `speed` then is judged clear.
  std::vector<bool> clearMoments(const rt::LaneVehicle& v, float along, float speed, float margin) {
    GameObject* level = GameObject::findPath("/Level");
    const rt::PathLine line(*level->getComponent<rt::AutopilotPath>());
    rt::LaneForecast forecast;
    forecast.build(line, v, t0);
    EXPECT_EQ(forecast.partCount(), 1u);
    std::vector<bool> clear(kMoments);
    for (int i = 0; i < kMoments; ++i)
      clear[static_cast<std::size_t>(i)] = !forecast.check(line, along, speed, t0 + i * kStep, 60, margin).blocked;
    return clear;
  }
  // The runs of clear moments that begin and end inside the moments tried, in seconds from t0.
  static std::vector<std::pair<double, double>> runs(const std::vector<bool>& clear) {
    std::vector<std::pair<double, double>> out;
    for (std::size_t i = 1; i < clear.size(); ++i) {
      if (!clear[i] || clear[i - 1]) continue;
      std::size_t j = i;
      while (j < clear.size() && clear[j]) ++j;
      if (j < clear.size()) out.emplace_back(i * kStep, (j - 1) * kStep);
      i = j;
    }
    return out;
  }
  rt::LaneVehicle vehicleWith(float fast, float slow) {
    rt::LaneVehicle v;
    v.acceleration = fast;
    v.slowAcceleration = slow;
    return v;
  }
  double t0 = 0;
};

TEST_F(ForecastPromise, TheLaneIsClearForTheMarginBeforeAndAfterThePassing) {
  setUp(0, false);
  t0 = world.timePrecise();
  const rt::LaneVehicle v = vehicleWith(4, 4);
  const auto bare = runs(clearMoments(v, 40, 12, 0));
  const auto kept = runs(clearMoments(v, 40, 12, 0.5f));
  ASSERT_EQ(bare.size(), 2u) << "one run of clear moments per opening";
  ASSERT_EQ(kept.size(), bare.size());
  for (std::size_t k = 0; k < bare.size(); ++k) {
    SCOPED_TRACE(k);
    // Within a sample of the drive (0.05 s) of the margin, at both ends of the opening.
    EXPECT_GE(kept[k].first - bare[k].first, 0.5 - 0.06) << "the margin before the passing";
    EXPECT_GE(bare[k].second - kept[k].second, 0.5 - 0.06) << "the margin after the passing";
  }
}

TEST_F(ForecastPromise, ADriveIsClearOnlyWhenItIsClearAtBothRatesOfSpeedingUp) {
  setUp(0, false);
  t0 = world.timePrecise();
  // From rest 12 m before the barrier's reach: the two rates reach it at different moments.
  const auto fast = clearMoments(vehicleWith(4, 4), 65, 0, 0.25f);
  const auto slow = clearMoments(vehicleWith(2.5f, 2.5f), 65, 0, 0.25f);
  const auto both = clearMoments(vehicleWith(4, 2.5f), 65, 0, 0.25f);
  int onlyOne = 0;
  for (std::size_t i = 0; i < both.size(); ++i) {
    ASSERT_EQ(both[i], fast[i] && slow[i]) << "at " << i * kStep << " s";
    onlyOne += fast[i] != slow[i];
  }
  EXPECT_GT(onlyOne, 20) << "the two plans should disagree at some moments";
}

}  // namespace
}  // namespace sw::test
