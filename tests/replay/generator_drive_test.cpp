// The level generator's drives record what they do besides the console and the buttons (the
// level scene loaded at once, the vehicle put at a save point, the reckless driver engaged, the
// help pages answered): such a drive replays to the same state.
#include <gtest/gtest.h>

#include "level_check.h"
#include "replay/recorder.h"
#include "replay/replay_runner.h"
#include "support/game_fixture.h"

namespace {

class GeneratorDrive : public sw::test::EngineTest {};

TEST_F(GeneratorDrive, ARecklessDriveFromASavePointReplaysToTheSameEnd) {
  replay::Recorder recorder(engine(), {.mode = "sweep", .program = "test"});
  levelgen::DrivePlan plan;
  plan.vehicle = 2;
  plan.entry = 1;
  plan.reckless = true;
  plan.savePoint = 0;
  plan.beforeFirstFrame = [&] { recorder.begin(); };
  const levelgen::CheckResult r = levelgen::checkLevel(engine(), 12, {}, plan);
  ASSERT_TRUE(r.why.empty() || r.seconds > 0) << r.why;
  recorder.finish(r.why);
  const replay::File file = recorder.file();
  auto count = [&](replay::Event::Kind k) {
    return std::count_if(file.events.begin(), file.events.end(), [&](const replay::Event& e) { return e.kind == k; });
  };
  EXPECT_EQ(count(replay::Event::Kind::LoadScene), 1);
  EXPECT_EQ(count(replay::Event::Kind::AtSavePoint), 1);
  ASSERT_EQ(count(replay::Event::Kind::Engage), 1);
  EXPECT_EQ(std::find_if(file.events.begin(), file.events.end(),
                         [](const replay::Event& e) { return e.kind == replay::Event::Kind::Engage; })
                ->id,
            1)
      << "engaged as the reckless driver";
  EXPECT_GE(count(replay::Event::Kind::Line), 1) << "the help page answered";
  stop();

  std::string error;
  auto runner = replay::ReplayRunner::open(file, {.program = "test"}, &error);
  ASSERT_TRUE(runner) << error;
  runner->runToEnd();
  const replay::Verdict v = runner->verdict();
  EXPECT_TRUE(v.same) << v.what;
  EXPECT_EQ(v.steps, file.end.steps);
}

}  // namespace
