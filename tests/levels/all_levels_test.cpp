// All 100 levels, each driven to its finish by the autopilot (ctest label "levels").
#include <gtest/gtest.h>

#include "level_check.h"
#include "support/game_fixture.h"

namespace {

class AllLevels : public sw::test::EngineTest, public ::testing::WithParamInterface<int> {};

TEST_P(AllLevels, AutopilotReachesTheFinish) {
  levelgen::CheckResult r = levelgen::checkLevel(engine(), GetParam());
  EXPECT_TRUE(r.completed) << "level " << GetParam() << ": " << r.why;
  RecordProperty("game_seconds", std::to_string(r.seconds));
}

INSTANTIATE_TEST_SUITE_P(Every, AllLevels, ::testing::Range(1, 101));

}  // namespace
