// The level check's drives by the careful and the reckless driver, from the start and from a save
// point at rest, on the committed levels.
#include <gtest/gtest.h>

#include "level_check.h"
#include "support/game_fixture.h"

namespace {

class DrivePlans : public sw::test::EngineTest {};

// A level late enough to have lane hazards to wait for and several save points.
constexpr int kLevel = 60;

TEST_F(DrivePlans, TheCarefulDriverWaitsAndTheRecklessOneNever) {
  // Entering at other moments than the one the hazards were timed for, it has to wait somewhere.
  int holds = 0;
  for (float entry : {15.0f, 30.0f}) {
    levelgen::DrivePlan careful;
    careful.entry = entry;
    sw::test::EngineTest::TearDown();
    sw::test::EngineTest::SetUp();
    const levelgen::CheckResult c = levelgen::checkLevel(engine(), kLevel, {}, careful);
    ASSERT_TRUE(c.completed) << c.why;
    holds += c.holds;
    EXPECT_LE(c.longestHold, levelgen::kMaxHold);
    EXPECT_EQ(c.fallbacks, 0);
    EXPECT_GE(c.savePoints, 2);
  }
  EXPECT_GE(holds, 1);
}

TEST_F(DrivePlans, RecklessNeverHolds) {
  levelgen::DrivePlan reckless;
  reckless.reckless = true;
  reckless.entry = 15;
  const levelgen::CheckResult r = levelgen::checkLevel(engine(), kLevel, {}, reckless);
  EXPECT_EQ(r.holds, 0);
  EXPECT_FLOAT_EQ(r.longestHold, 0);
}

TEST_F(DrivePlans, FromTheLastSavePointTheDriveIsShorterAndStartsThere) {
  levelgen::DrivePlan probe;
  probe.savePoint = 99;
  const levelgen::CheckResult none = levelgen::checkLevel(engine(), kLevel, {}, probe);
  EXPECT_FALSE(none.completed);
  EXPECT_EQ(none.why, "no save point 100");
  ASSERT_GE(none.savePoints, 2);

  levelgen::DrivePlan last;
  last.savePoint = none.savePoints - 1;
  const levelgen::CheckResult r = levelgen::checkLevel(engine(), kLevel, {}, last);
  ASSERT_TRUE(r.completed) << r.why;
  ASSERT_FALSE(r.timeline.empty());
  // It set off from well along the path, at rest.
  EXPECT_GT(r.timeline.along.front(), 100);
  EXPECT_LT(r.seconds, 40);
}

}  // namespace
