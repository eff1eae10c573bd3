// The best drive of each level in the profile: only a faster completed drive replaces it, a
// replay that is not the one its record tells of is never raced, a folder that cannot be written
// fails with its reason and leaves the best before it, and the racing setting is kept.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "ghosts/best_drives.h"
#include "support/runtime_fixture.h"

namespace {

using sw::ghosts::BestDrives;
using Offer = BestDrives::Offer;

std::string contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(BestDrives, OnlyTheFirstOrAFasterCompletedDriveIsKept) {
  sw::test::TempDir dir;
  BestDrives best(dir.path());
  EXPECT_FALSE(best.best(7));
  struct Step {
    double seconds;
    int vehicle;
    const char* replay;
    Offer expected;
    double bestAfter;
    const char* replayAfter;
  };
  for (const Step& s : {Step{14.5, 0, "first drive", Offer::First, 14.5, "first drive"},
                        Step{15.0, 3, "slower drive", Offer::NotFaster, 14.5, "first drive"},
                        Step{14.5, 3, "as fast", Offer::NotFaster, 14.5, "first drive"},
                        Step{12.25, 4, "faster drive", Offer::Faster, 12.25, "faster drive"}}) {
    SCOPED_TRACE(s.replay);
    std::string error;
    EXPECT_EQ(best.offer(7, s.seconds, s.vehicle, s.replay, std::string("poses of ") + s.replay, &error), s.expected) << error;
    auto b = best.best(7);
    ASSERT_TRUE(b);
    EXPECT_EQ(b->level, 7);
    EXPECT_DOUBLE_EQ(b->seconds, s.bestAfter);
    EXPECT_EQ(b->replay, dir.file("ghosts/level_007.swr"));
    EXPECT_EQ(contents(b->replay), s.replayAfter);
    EXPECT_EQ(b->poses, dir.file("ghosts/level_007.poses"));
    EXPECT_EQ(contents(b->poses), std::string("poses of ") + s.replayAfter) << "the poses go with their replay";
  }
  EXPECT_EQ(best.best(7)->vehicle, 4);
  EXPECT_FALSE(best.best(8)) << "one level's best is no other's";
  // Nothing is left beside the files once written.
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(best.folder())) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"level_007.json", "level_007.poses", "level_007.swr"}));

  std::string error;
  ASSERT_TRUE(best.forget(7, &error)) << error;
  EXPECT_FALSE(best.best(7));
  EXPECT_TRUE(std::filesystem::is_empty(best.folder()));
  EXPECT_EQ(best.offer(7, 30, 0, "after forgetting", "p", &error), Offer::First);
}

// A replay or its poses edited, cut short or taken away, or a record that does not read: the level has no best
// to race (the reason is told) and the next completed drive is kept whatever its time.
TEST(BestDrives, AReplayThatIsNotTheRecordedOneIsNeverRaced) {
  struct Damage {
    const char* name;
    void (*apply)(const BestDrives&);
    const char* reason;
  };
  const Damage damages[] = {
      {"edited", [](const BestDrives& b) { std::ofstream(b.replayPath(3), std::ios::binary) << "another drive!"; },
       "is not the drive its record tells of"},
      {"missing", [](const BestDrives& b) { std::filesystem::remove(b.replayPath(3)); }, "cannot be read"},
      {"poses edited", [](const BestDrives& b) { std::ofstream(b.posesPath(3), std::ios::binary) << "its posed"; },
       "level_003.poses is not the drive its record tells of"},
      {"record not json", [](const BestDrives& b) { std::ofstream(b.recordPath(3)) << "{\"seconds\": "; }, "level_003.json"},
      {"record without its hash", [](const BestDrives& b) { std::ofstream(b.recordPath(3)) << R"({"seconds": 1, "vehicle": 0})"; },
       "not a best-drive record"},
      {"record is a folder",
       [](const BestDrives& b) {
         std::filesystem::remove(b.recordPath(3));
         std::filesystem::create_directory(b.recordPath(3));
       },
       "is a folder"},
  };
  for (const Damage& d : damages) {
    SCOPED_TRACE(d.name);
    sw::test::TempDir dir;
    BestDrives best(dir.path());
    std::string error;
    ASSERT_EQ(best.offer(3, 10, 1, "the drive", "its poses", &error), Offer::First) << error;
    d.apply(best);
    std::string problem;
    EXPECT_FALSE(best.best(3, &problem));
    EXPECT_NE(problem.find(d.reason), std::string::npos) << problem;
    std::vector<std::string> problems;
    EXPECT_TRUE(best.all(&problems).empty());
    EXPECT_EQ(problems, std::vector<std::string>{problem});
    if (std::string(d.name) == "record is a folder") {
      EXPECT_EQ(best.offer(3, 50, 1, "slow but whole", "p", &error), Offer::Failed);
      EXPECT_NE(error.find("is a folder"), std::string::npos) << error;
      continue;
    }
    EXPECT_EQ(best.offer(3, 50, 1, "slow but whole", "p", &error), Offer::First) << error;
    ASSERT_TRUE(best.best(3));
    EXPECT_EQ(contents(best.best(3)->replay), "slow but whole");
  }
}

TEST(BestDrives, AProfileWhoseGhostsFolderIsAFileKeepsNothingAndSaysWhy) {
  sw::test::TempDir dir;
  std::ofstream(dir.file("ghosts")) << "not a folder";
  BestDrives best(dir.path());
  std::string error;
  EXPECT_EQ(best.offer(1, 10, 0, "drive", "p", &error), Offer::Failed);
  EXPECT_NE(error.find("ghosts is not a folder"), std::string::npos) << error;
  EXPECT_FALSE(best.setRaceByDefault(false, &error));
  EXPECT_TRUE(best.raceByDefault());
  EXPECT_TRUE(best.all().empty());
  EXPECT_EQ(contents(dir.file("ghosts")), "not a folder");
}

TEST(BestDrives, TheRacingSettingIsOnUntilSetOffAndKept) {
  sw::test::TempDir dir;
  EXPECT_TRUE(BestDrives(dir.path()).raceByDefault());
  std::string error;
  ASSERT_TRUE(BestDrives(dir.path()).setRaceByDefault(false, &error)) << error;
  EXPECT_FALSE(BestDrives(dir.path()).raceByDefault());
  ASSERT_TRUE(BestDrives(dir.path()).setRaceByDefault(true, &error)) << error;
  EXPECT_TRUE(BestDrives(dir.path()).raceByDefault());
  // A setting that does not read races, as a fresh profile does.
  std::ofstream(dir.file("ghosts/settings.json")) << R"({"raceBestDrive": "no"})";
  EXPECT_TRUE(BestDrives(dir.path()).raceByDefault());
}

}  // namespace
