// The drives a watcher tells apart in a running game: their level, vehicle, clock, completion
// and poses, a pause that stops the clock, and a retry that begins a new drive.
#include <gtest/gtest.h>

#include "platform/vehicle.h"
#include "render3d/drive_watcher.h"
#include "runtime/core/world.h"
#include "support/game_fixture.h"

namespace {

class DriveWatcherTest : public sw::test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    run("prefs set introdone 1\nprefs set Help 1\nprefs set savepointHelp 1\nprefs set Vehcicle 2\nprefs set UnlockedLevels 5\n"
        "launch");
  }
  void step(sw::view::DriveWatcher& w, int frames) {
    for (int i = 0; i < frames; ++i) {
      world().step();
      w.afterFrame();
    }
  }
};

TEST_F(DriveWatcherTest, ADriveRunsFromTheLevelsStartToItsFinishOnScaledTime) {
  sw::view::DriveWatcher watcher(world(), true);
  EXPECT_EQ(watcher.current(), nullptr) << "no level in play at the menu";
  run("level 2\nvehicle autopilot on");
  step(watcher, 1);
  ASSERT_NE(watcher.current(), nullptr);
  EXPECT_EQ(watcher.current()->level, 2);
  EXPECT_EQ(watcher.current()->vehicle, 2);
  const sw::Vec3 startedAt = sw::VehicleController::driven()->transform().position();

  step(watcher, 60);
  const double before = watcher.driveTime();
  EXPECT_NEAR(before, 1.0, 0.03);
  // A paused game: the clock and the poses stand still.
  world().setTimeScale(0);
  step(watcher, 30);
  EXPECT_DOUBLE_EQ(watcher.driveTime(), before);
  world().setTimeScale(1);

  for (int i = 0; i < 60 * 40 && !watcher.current()->completed; ++i) step(watcher, 1);
  ASSERT_TRUE(watcher.current()->completed);
  const double finish = watcher.current()->seconds;
  EXPECT_GT(finish, 8);
  EXPECT_LT(finish, 20);
  step(watcher, 30);
  EXPECT_DOUBLE_EQ(watcher.current()->seconds, finish) << "the finish time stays once reached";
  EXPECT_GT(watcher.driveTime(), finish);

  // Poses a frame apart from the start, where the vehicle stood, to where it rolls on.
  const sw::view::PoseTrack& poses = watcher.current()->poses;
  EXPECT_NEAR(double(poses.size()), (watcher.driveTime() + 1.0 / 60) * 60, 2.0);
  EXPECT_LT(glm::distance(poses.at(0).body.position, startedAt), 0.5f);
  EXPECT_LT(glm::distance(poses.at(poses.duration()).body.position, sw::VehicleController::driven()->transform().position()),
            1e-3f);
  EXPECT_GT(glm::distance(poses.at(finish).body.position, startedAt), 100.0f) << "the level is about 200 m long";
  EXPECT_TRUE(watcher.takeEnded().empty()) << "the drive goes on until the level is left";

  // The level entered again: the drive before it has ended, and a new one begins at 0.
  run("level 2");
  step(watcher, 1);
  std::vector<sw::view::Drive> ended = watcher.takeEnded();
  ASSERT_EQ(ended.size(), 1u);
  EXPECT_TRUE(ended[0].completed);
  EXPECT_DOUBLE_EQ(ended[0].seconds, finish);
  ASSERT_NE(watcher.current(), nullptr);
  EXPECT_FALSE(watcher.current()->completed);
  EXPECT_LT(watcher.driveTime(), 0.05);
  EXPECT_TRUE(watcher.takeEnded().empty());
  watcher.finish();
  EXPECT_EQ(watcher.current(), nullptr);
  EXPECT_EQ(watcher.takeEnded().size(), 1u);
}

TEST_F(DriveWatcherTest, WithoutPosesOnlyTheClockIsKept) {
  sw::view::DriveWatcher watcher(world(), false);
  run("level 1");
  step(watcher, 30);
  ASSERT_NE(watcher.current(), nullptr);
  EXPECT_TRUE(watcher.current()->poses.empty());
  // The clock started with the level, inside the frames the console's "level" ran itself.
  const double seconds = watcher.current()->seconds;
  EXPECT_GT(seconds, 29.0 / 60 - 1e-6);
  EXPECT_LT(seconds, 35.0 / 60);
  EXPECT_DOUBLE_EQ(seconds, watcher.driveTime());
}

}  // namespace
