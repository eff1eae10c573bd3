// `stuntway levels --json`: what each level holds, with the sweep's figures from the report.
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "program_run.h"
#include "support/game_fixture.h"

namespace {

namespace fs = std::filesystem;

TEST(LevelsCommand, GivesEachLevelTheSweepsFiguresByDriver) {
  sw::test::TempDir dir, scratch;
  const fs::path content = dir.file("content");
  // The content is copied so that its report can be replaced without touching the folder the other
  // tests read.
  fs::copy(STUNTWAY_CONTENT_DIR, content, fs::copy_options::recursive);
  // Opening the file truncates it, so level 7 is the one level with any figures, whatever the
  // copied report held.
  std::ofstream(content / "levels" / "report.txt")
      << "level   7:   12.5 s  layout 0  44 drives   3 hazards passed: A\n"
         "sweep careful level    7: 100.0 % finished (44 of 44)  fallbacks 0  longest hold  3.2 s  narrowest window "
         "1.25 s  lane hazards 2.00\n"
         "sweep reckless level    7:  61.4 % finished (27 of 44)  fallbacks 0  longest hold  0.0 s  narrowest window "
         "1.25 s  lane hazards 2.00\n"
         "sweep careful-revived level    7:  97.7 % finished (43 of 44)  fallbacks 1  longest hold 15.0 s  narrowest "
         "window -  lane hazards 0.00\n";
  auto r = sw::test::runStuntwayStreams("levels --json --content " + content.string(), scratch.path());
  ASSERT_EQ(r.code, 0) << r.all();
  // With exceptions off, text that is not JSON gives a discarded value; the is_array check then
  // fails and shows the output.
  const nlohmann::json all = nlohmann::json::parse(r.out, nullptr, false);
  ASSERT_TRUE(all.is_array()) << r.all();
  ASSERT_EQ(all.size(), 100u);
  // The array counts from 0: level 7 is at index 6, and index 7 below is level 8.
  const nlohmann::json& seven = all[6];
  EXPECT_EQ(seven["level"], 7);
  EXPECT_EQ(seven["parSeconds"], 12.5);
  EXPECT_EQ(seven["sweep"]["careful"]["finishRate"], 100.0);
  EXPECT_EQ(seven["sweep"]["careful"]["longestHold"], 3.2);
  EXPECT_EQ(seven["sweep"]["reckless"]["finished"], 27);
  EXPECT_EQ(seven["sweep"]["reckless"]["drives"], 44);
  EXPECT_EQ(seven["sweep"]["careful-revived"]["fallbacks"], 1);
  // These two belong to the level, not to a driver. The careful and reckless lines agree on 2.00
  // and 1.25, while the careful-revived line has 0.00 and a dash, which must not win.
  EXPECT_EQ(seven["laneHazards"], 2.0);
  EXPECT_EQ(seven["narrowestWindow"], 1.25);
  // A level the report has no sweep for says so by leaving the figures out.
  EXPECT_FALSE(all[7].contains("sweep"));
  // Unlike the sweep, the par time keeps its key and is null.
  EXPECT_TRUE(all[7]["parSeconds"].is_null());
}

}  // namespace
