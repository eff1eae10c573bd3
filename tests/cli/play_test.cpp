// `stuntway play` end to end: the program on a temp profile, its report and its exit codes.
#include <ostream>
#include <array>
#include <cstdio>
#include <cmath>
#include <fstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sys/wait.h>

#include "program_run.h"
#include "support/game_fixture.h"

namespace {

using sw::test::ProgramRun;

ProgramRun stuntway(const std::string& args) { return sw::test::runStuntway(args); }

nlohmann::json readJson(const std::string& path) {
  std::ifstream in(path);
  return nlohmann::json::parse(in, nullptr, false);
}

TEST(Play, ThreeLevelsOnAFreshProfileThenTheNextThree) {
  sw::test::TempDir dir;
  const std::string profile = dir.file("profile"), report = dir.file("report.json");
  ProgramRun r = stuntway("play --levels 1-3 --profile " + profile + " --report " + report);
  ASSERT_EQ(r.code, 0) << r.out;
  nlohmann::json j = readJson(report);
  ASSERT_TRUE(j.is_object()) << r.out;
  ASSERT_EQ(j["levels"].size(), 3u);
  int revives = 0;
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(j["levels"][i]["level"], i + 1);
    EXPECT_EQ(j["levels"][i]["outcome"], "completed");
    revives += j["levels"][i]["revives"].get<int>();
  }
  // The menu's welcome bonus and day 1 of the daily bonus, then the levels' coins: every
  // double-reward video watched.
  EXPECT_EQ(j["progress"]["coins"], 2 * (1000 + 100) + 2 * (100 + 300 + 500) - 500 * revives);
  EXPECT_NE(r.out.find("welcome bonus collected"), std::string::npos);
  EXPECT_NE(r.out.find("daily bonus day 1 collected"), std::string::npos);
  EXPECT_EQ(j["progress"]["unlockedLevels"], 4);
  std::string stamp = j["progress"]["levelsStamp"];
  ASSERT_EQ(stamp.size(), 101u);
  EXPECT_EQ(stamp.substr(0, 5), "91110");
  EXPECT_NE(r.out.find("level 1 start"), std::string::npos);
  for (const char* line : {"press /OurCanvas/DoubleRewardOffer/Panel/Watch", "ad loaded rewarded", "ad show rewarded",
                           "ad earned reward rewarded", "coins +200 -> balance 2400", "ad loaded banner",
                           "page LaunchScreen opened", "launch screen over", "launch interstitial on screen", "page RateUs opened",
                           "rate-us prompt declined"})
    EXPECT_NE(r.out.find(line), std::string::npos) << line << "\n" << r.out;
  // The launch interstitial comes as the launch screen goes, before anything in the menu is pressed.
  const auto launchOver = r.out.find("launch screen over");
  EXPECT_LT(r.out.find("ad show interstitial #1"), launchOver);
  EXPECT_LT(launchOver, r.out.find("press /Canvas/"));
  EXPECT_EQ(r.out.find("driving:"), std::string::npos) << "no progress lines when not on a terminal";

  ProgramRun again = stuntway("play --quiet --profile " + profile + " --report " + report);
  ASSERT_EQ(again.code, 0) << again.out;
  nlohmann::json k = readJson(report);
  EXPECT_EQ(k["firstLevel"], 4) << "a second run starts at the highest unlocked level";
  EXPECT_EQ(k["levels"][0]["level"], 4);
}

// The menu's bonuses as the wall clock goes: the welcome bonus once, day 1 at the first play,
// nothing more that day, day 2 the next day, and the special vehicle once its day has passed.
TEST(Play, CollectsTheDailyBonusOfEachDayAndTheWelcomeBonusOnce) {
  sw::test::TempDir dir;
  const std::string profile = " --profile " + dir.file("profile");
  ProgramRun first = stuntway("play --level 1 --clock 2026-12-24T09:00" + profile);
  ASSERT_EQ(first.code, 0) << first.out;
  EXPECT_NE(first.out.find("welcome bonus collected"), std::string::npos) << first.out;
  EXPECT_NE(first.out.find("daily bonus day 1 collected"), std::string::npos) << first.out;
  EXPECT_NE(first.out.find("coins +1000 -> balance 1000"), std::string::npos) << first.out;

  ProgramRun sameDay = stuntway("play --level 2 --clock 2026-12-24T20:00" + profile);
  ASSERT_EQ(sameDay.code, 0) << sameDay.out;
  EXPECT_EQ(sameDay.out.find("bonus"), std::string::npos) << sameDay.out;

  ProgramRun nextDay = stuntway("play --level 3 --vehicle 10 --clock 2026-12-25T09:00:01" + profile);
  ASSERT_EQ(nextDay.code, 0) << nextDay.out;
  EXPECT_EQ(nextDay.out.find("welcome bonus"), std::string::npos) << nextDay.out;
  EXPECT_NE(nextDay.out.find("daily bonus day 2 collected"), std::string::npos) << nextDay.out;
  EXPECT_NE(nextDay.out.find("level 3 start: vehicle 10"), std::string::npos) << nextDay.out;
}

// With no ad ever filling, the watch button only shows the ad-loading overlay: the player waits
// for it to go and declines the offer. A fill rate outside 0..1 is refused.
TEST(Play, WithNoAdsTheDoubleRewardIsDeclinedAfterTheOverlay) {
  sw::test::TempDir dir;
  const std::string profile = " --profile " + dir.file("p"), report = dir.file("report.json");
  ProgramRun r = stuntway("play --level 1 --ads-fill 0 --ads-delay 0.5" + profile + " --report " + report);
  ASSERT_EQ(r.code, 0) << r.out;
  EXPECT_EQ(readJson(report)["progress"]["coins"], 1000 + 100 + 100) << "the menu's bonuses, nothing doubled\n" << r.out;
  for (const char* line : {"ad failed to load rewarded", "press /OurCanvas/DoubleRewardOffer/Panel/Watch", "no video ready",
                           "page AdLoading opened", "press /OurCanvas/DoubleRewardOffer/Panel/NoThanks"})
    EXPECT_NE(r.out.find(line), std::string::npos) << line << "\n" << r.out;
  EXPECT_EQ(r.out.find("ad show rewarded"), std::string::npos) << r.out;
  EXPECT_EQ(stuntway("play --level 1 --ads-fill 1.5" + profile).code, 2);
}

// Level 5 wins a vehicle and the game selects it; a play given --vehicle keeps to its own,
// also through the level-complete page's Next (level 6 already unlocked). The vehicle is bought
// in the garage on the way in.
// --quiet with --report -: the report alone on standard output, the summary alone on standard error.
TEST(Play, HoldsItsVehicleAndReportsToStandardOutput) {
  sw::test::TempDir dir, scratch;
  const std::string profile = " --profile " + dir.file("p");
  ASSERT_EQ(stuntway("prefs set UnlockedLevels 6" + profile).code, 0);
  ASSERT_EQ(stuntway("prefs set TotalCoins 500" + profile).code, 0);
  auto r = sw::test::runStuntwayStreams("play --levels 5-6 --vehicle 1 --quiet --report -" + profile, scratch.path());
  ASSERT_EQ(r.code, 0) << r.all();
  nlohmann::json j = nlohmann::json::parse(r.out, nullptr, false);
  ASSERT_TRUE(j.is_object()) << "standard output is the report only: " << r.out;
  ASSERT_EQ(j["levels"].size(), 2u);
  for (const auto& level : j["levels"]) {
    EXPECT_EQ(level["vehicle"], 1) << "level " << level["level"];
    const double seconds = level["gameSeconds"].get<double>();
    EXPECT_GT(seconds, 5.0);
    EXPECT_DOUBLE_EQ(seconds, std::round(seconds * 100) / 100) << "to the hundredth of a second";
    EXPECT_GE(level["savePoints"].get<int>(), 1);
  }
  EXPECT_EQ(j["progress"]["selectedVehicle"], 1);
  EXPECT_NE(r.err.find("-- done: 2 of 2 levels completed\n"), std::string::npos) << "quiet: the summary\n" << r.err;
  EXPECT_EQ(r.err.find("level 5 start"), std::string::npos) << "no event lines: " << r.err;
}

// The terminal gets errors; warnings go to the profile's debug log and the summary counts them;
// --verbose echoes every line.
TEST(Play, WarningsGoToTheDebugLogAndTheirCountToTheSummary) {
  sw::test::TempDir dir, scratch;
  const std::string profile = dir.file("p");
  auto r = sw::test::runStuntwayStreams("play --level 1 --quiet --profile " + profile, scratch.path());
  EXPECT_EQ(r.code, 0) << r.all();
  EXPECT_EQ(r.err.find("Fetch completed successfully!"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("[error] remote values: \"RateUs_LevelCounter\" (row 12) does not read"), std::string::npos)
      << "the first run's stop is an error, and errors are shown: " << r.err;
  EXPECT_NE(r.out.find(" warning"), std::string::npos) << "the summary counts them: " << r.out;
  EXPECT_NE(r.out.find(" in " + profile + "/debug.log"), std::string::npos) << r.out;
  std::ifstream log(profile + "/debug.log");
  const std::string logged((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
  EXPECT_NE(logged.find("[warning] Fetch completed successfully!"), std::string::npos) << logged;

  auto verbose = sw::test::runStuntwayStreams("play --level 1 --quiet --verbose --profile " + profile, scratch.path());
  EXPECT_EQ(verbose.code, 0) << verbose.all();
  EXPECT_NE(verbose.err.find("[warning] Fetch completed successfully!"), std::string::npos) << verbose.err;
  EXPECT_NE(verbose.err.find("[info] "), std::string::npos) << verbose.err;
  EXPECT_EQ(verbose.out.find("/debug.log"), std::string::npos) << "nothing left unshown to count: " << verbose.out;
}

// Every level is entered through the menu's buttons: the first Play starts level 1 with vehicle
// 0; later Play opens the garage and the garage's play the level map. A vehicle the coins do not
// buy and a level that is not unlocked stop the play, each with its reason.
TEST(Play, EntersThroughTheMenuAndStopsAtWhatThePlayerCannotReach) {
  sw::test::TempDir dir;
  const std::string profile = " --profile " + dir.file("p");
  ProgramRun first = stuntway("play --level 1" + profile);
  ASSERT_EQ(first.code, 0) << first.out;
  EXPECT_NE(first.out.find("press /Canvas/MainMenu/Play"), std::string::npos) << first.out;
  EXPECT_NE(first.out.find("level 1 start: vehicle 0"), std::string::npos) << first.out;
  EXPECT_EQ(first.out.find("page Garage opened"), std::string::npos) << "the first Play skips the garage";

  ProgramRun second = stuntway("play --level 2" + profile);
  ASSERT_EQ(second.code, 0) << second.out;
  const auto garage = second.out.find("page Garage opened");
  const auto map = second.out.find("page LevelSelection opened");
  const auto button = second.out.find("press /Canvas/LevelSelection/LevelMap/Sets/Set_0/Level_2");
  ASSERT_NE(garage, std::string::npos) << second.out;
  ASSERT_NE(map, std::string::npos) << second.out;
  ASSERT_NE(button, std::string::npos) << second.out;
  EXPECT_LT(garage, map);
  EXPECT_LT(map, button);

  const std::string report = dir.file("r.json");
  ProgramRun poor = stuntway("play --level 2 --vehicle 9 --report " + report + profile);
  EXPECT_EQ(poor.code, 1) << poor.out;
  EXPECT_NE(readJson(report)["stopReason"].get<std::string>().find("vehicle 9 is locked"), std::string::npos);

  ProgramRun locked = stuntway("play --level 7 --report " + report + profile);
  EXPECT_EQ(locked.code, 1) << locked.out;
  EXPECT_NE(readJson(report)["stopReason"].get<std::string>().find("level 7 is locked"), std::string::npos);
}

// A level past the profile's progress is locked, and the reason names the way to a test profile
// that has them all: --all-levels stores every level as unlocked before the play.
TEST(Play, AllLevelsOpensALevelPastTheProfilesProgress) {
  sw::test::TempDir dir;
  const std::string profile = " --profile " + dir.file("p");
  ProgramRun locked = stuntway("play --level 51 --quiet" + profile);
  EXPECT_EQ(locked.code, 1) << locked.out;
  EXPECT_NE(locked.out.find("level 51 is locked (only level 1 is unlocked; --all-levels unlocks every level"),
            std::string::npos)
      << locked.out;

  ProgramRun open = stuntway("play --level 51 --quiet --all-levels --trace " + dir.file("trace") + profile);
  ASSERT_EQ(open.code, 0) << open.out;
  EXPECT_TRUE(std::ifstream(dir.file("trace/level_051.png")).good());
  EXPECT_EQ(stuntway("prefs get UnlockedLevels" + profile).out, "100\n");
}

}  // namespace
