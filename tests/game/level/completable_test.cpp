// Levels can be driven to their finish: the autopilot drives the real level scene, built from the
// committed content, until the level-complete state. (tests/levels drives all 100.)
#include <gtest/gtest.h>

#include "level_check.h"
#include "support/game_fixture.h"

namespace {

class CompletableLevel : public sw::test::EngineTest, public ::testing::WithParamInterface<int> {};

TEST_P(CompletableLevel, AutopilotReachesTheFinish) {
  levelgen::CheckResult r = levelgen::checkLevel(engine(), GetParam());
  EXPECT_TRUE(r.completed) << "level " << GetParam() << ": " << r.why;
}

INSTANTIATE_TEST_SUITE_P(Sample, CompletableLevel, ::testing::Values(1, 2, 6, 50, 100));

}  // namespace
