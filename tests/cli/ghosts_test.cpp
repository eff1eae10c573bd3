// `stuntway ghosts`: the profile's best drives listed as the window finds them, the racing
// setting switched and kept, a level's best forgotten, and what does not read told.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "ghosts/best_drives.h"
#include "program_run.h"
#include "support/runtime_fixture.h"

namespace {

using sw::test::runStuntwayStreams;

// The test writes through a BestDrives object and through the program on one profile folder in
// turn, so each step reads what the one before it left there.
TEST(GhostsCommand, ListsSwitchesAndForgetsTheBestDrives) {
  sw::test::TempDir dir;
  const std::string profile = " --profile " + dir.file("p");
  sw::ghosts::BestDrives best(dir.file("p"));
  std::string error;
  ASSERT_EQ(best.offer(12, 21.456, 3, "replay of 12", "poses", &error), sw::ghosts::BestDrives::Offer::First) << error;
  ASSERT_EQ(best.offer(4, 9.5, 0, "replay of 4", "poses", &error), sw::ghosts::BestDrives::Offer::First) << error;
  // Only the replay's bytes change; the record for level 4 stays as offered. The two then
  // disagree, and the list has to leave the level out of its table and tell of it on standard
  // error.
  std::ofstream(best.replayPath(4), std::ios::binary) << "edited";

  auto r = runStuntwayStreams("ghosts list" + profile, dir.path());
  EXPECT_EQ(r.code, 0) << r.all();
  // The table rounds to hundredths, so 21.456 shows as 21.46, while the JSON below keeps 21.456.
  EXPECT_EQ(r.out, "the window races the best drive of a level: on\nlevel  best      vehicle  replay\n   12   21.46 s        3  " +
                       best.replayPath(12) + "\n");
  EXPECT_NE(r.err.find("level_004.swr is not the drive its record tells of (not raced)"), std::string::npos) << r.err;

  r = runStuntwayStreams("ghosts race off" + profile, dir.path());
  EXPECT_EQ(r.code, 0) << r.all();
  // The object was made before the program switched the setting, so it has to see a change made by
  // another process.
  EXPECT_FALSE(best.raceByDefault());
  r = runStuntwayStreams("ghosts list --json" + profile, dir.path());
  ASSERT_EQ(r.code, 0) << r.all();
  const auto j = nlohmann::json::parse(r.out);
  EXPECT_EQ(j["raceBestDrive"], false);
  EXPECT_EQ(j["levels"]["12"]["vehicle"], 3);
  EXPECT_DOUBLE_EQ(j["levels"]["12"]["seconds"].get<double>(), 21.456);
  EXPECT_FALSE(j["levels"].contains("4"));

  r = runStuntwayStreams("ghosts forget 12" + profile, dir.path());
  EXPECT_EQ(r.out, "level 12: best drive forgotten\n") << r.all();
  EXPECT_FALSE(std::filesystem::exists(best.replayPath(12)));
  // Forgetting again finds nothing to remove and says so in other words.
  r = runStuntwayStreams("ghosts forget 12" + profile, dir.path());
  EXPECT_EQ(r.out, "level 12: no best drive was kept\n") << r.all();

  struct Bad {
    const char* args;
    int code;
    const char* says;
  };
  // The profile is appended to each case, so the bad argument is the one thing wrong with the
  // command line.
  for (const Bad& b : {Bad{"ghosts forget 0", 2, "levels are 1 to 100"}, Bad{"ghosts race maybe", 2, "maybe"}}) {
    r = runStuntwayStreams(b.args + profile, dir.path());
    EXPECT_EQ(r.code, b.code) << b.args << "\n" << r.all();
    EXPECT_NE(r.err.find(b.says), std::string::npos) << r.all();
  }
}

TEST(GhostsCommand, ASettingThatCannotBeWrittenFailsWithTheReason) {
  sw::test::TempDir dir;
  std::filesystem::create_directories(dir.file("p"));
  // The profile folder has to exist first, because an ofstream creates no folders. The plain file
  // then holds the name ghosts, and the setting has nowhere to go: code 3, where bad arguments
  // give 2.
  std::ofstream(dir.file("p/ghosts")) << "a file where the folder goes";
  auto r = runStuntwayStreams("ghosts race off --profile " + dir.file("p"), dir.path());
  EXPECT_EQ(r.code, 3) << r.all();
  EXPECT_NE(r.err.find("stuntway ghosts race: " + dir.file("p/ghosts") + " is not a folder"), std::string::npos) << r.all();
}

}  // namespace
