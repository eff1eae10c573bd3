// The fixed-step accumulator: its per-frame cap, and the bounds of the time scale and frame length.
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "platform/behaviour.h"
#include "runtime/core/log_capture.h"
#include "runtime/core/world.h"
#include "support/runtime_fixture.h"

namespace sw::test {
namespace {

class StepCounter : public Behaviour {
 public:
  int steps = 0;
  void fixedUpdate() override { ++steps; }
};

class FixedSteps : public ::testing::Test {
 protected:
  void SetUp() override {
    counter = GameObject::create("o")->addComponent<StepCounter>();
    world.step();  // start() runs: fixed updates count from here
    counter->steps = 0;
  }
  rt::World world{rt::WorldConfig{}};
  StepCounter* counter = nullptr;
};

struct ScaleCase {
  const char* name;
  float scale;
  int frames;
  int steps;  // fixed steps expected over `frames` frames
};

class FixedStepsAtScale : public FixedSteps, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(FixedStepsAtScale, RunUpToTheCapPerFrame) {
  const ScaleCase& c = GetParam();
  world.setTimeScale(c.scale);
  world.runFrames(c.frames);
  EXPECT_EQ(counter->steps, c.steps);
  EXPECT_LE(world.lastFixedSteps(), rt::World::kMaxFixedStepsPerFrame);
}

INSTANTIATE_TEST_SUITE_P(
    Scales, FixedStepsAtScale,
    ::testing::Values(
        // 60 frames of 1/60 s at scale 1 are exactly 50 steps of 0.02 s: the cap never bites.
        ScaleCase{"Normal", 1, 60, 50},
        // 0.15 s owed per frame: 7 steps and a remainder, still under the cap of 8.
        ScaleCase{"Nine", 9, 6, 45},
        // Owing far more than 8 steps a frame: 8 run, the rest are dropped.
        ScaleCase{"Hundred", 100, 3, 24},
        // Clamped to the maximum scale, and a frame still returns after 8 steps.
        ScaleCase{"Huge", 1e8f, 2, 16}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FixedSteps, DroppedStepsAreNotOwedLater) {
  world.setTimeScale(100);
  world.step();
  EXPECT_EQ(world.lastFixedSteps(), rt::World::kMaxFixedStepsPerFrame);
  EXPECT_GT(world.droppedFixedSteps(), 70) << "100 x 1/60 s is about 83 steps";
  world.setTimeScale(1);
  counter->steps = 0;
  world.runFrames(60);
  // No backlog is paid back: one second of scale 1 is 50 steps, give or take the kept remainder.
  EXPECT_GE(counter->steps, 50);
  EXPECT_LE(counter->steps, 51);
}

struct BoundCase {
  const char* name;
  float set;
  float expect;  // time scale after setting `set` on a scale of 2
  const char* logged;
};

class TimeScaleBounds : public FixedSteps, public ::testing::WithParamInterface<BoundCase> {};

TEST_P(TimeScaleBounds, OutOfRangeIsLoggedAndKeptSane) {
  const BoundCase& c = GetParam();
  world.setTimeScale(2);
  const std::size_t from = rt::logRecordCount();
  world.setTimeScale(c.set);
  EXPECT_EQ(world.timeScale(), c.expect);
  if (*c.logged) EXPECT_TRUE(logged(LogLevel::Warning, c.logged, from));
  else EXPECT_EQ(rt::logRecordCount(), from);
  world.runFrames(3);
  EXPECT_TRUE(std::isfinite(world.time()));
}

INSTANTIATE_TEST_SUITE_P(
    Values, TimeScaleBounds,
    ::testing::Values(BoundCase{"Zero", 0, 0, ""}, BoundCase{"Maximum", 100, 100, ""},
                      BoundCase{"AboveMaximum", 1e8f, 100, "above the maximum"},
                      BoundCase{"Infinite", std::numeric_limits<float>::infinity(), 100, "above the maximum"},
                      BoundCase{"Negative", -1, 2, "time scale -1 ignored"},
                      BoundCase{"NaN", std::numeric_limits<float>::quiet_NaN(), 2, "ignored"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FixedSteps, ABadFrameLengthPassesNoTime) {
  const double before = world.timePrecise();
  world.step(std::numeric_limits<float>::quiet_NaN());
  world.step(-1);
  EXPECT_EQ(world.timePrecise(), before);
  EXPECT_TRUE(logged(LogLevel::Warning, "frame length -1 ignored"));
  world.runFrames(60);
  EXPECT_EQ(counter->steps, 50) << "the accumulator was not poisoned";
}

}  // namespace
}  // namespace sw::test
