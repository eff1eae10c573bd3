// `stuntway remote`: publishing values for the remote-configuration stand-in and reading back
// what a profile holds in force and what is published.
#include <algorithm>
#include <fstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "program_run.h"
#include "support/runtime_fixture.h"

namespace {

// GoogleTest builds a new fixture for each test, so tests share no profile, while the commands
// within one test all work on the same one.
struct Remote : ::testing::Test {
  sw::test::TempDir dir;
  // The leading blank lets this be appended straight to a command's arguments.
  std::string profile() const { return " --profile " + dir.file("p"); }
  sw::test::ProgramStreams stuntway(const std::string& args) {
    sw::test::TempDir scratch;
    return sw::test::runStuntwayStreams(args + profile(), scratch.path());
  }
  // Uses EXPECT because ASSERT returns without a value and cannot be used in a function that
  // returns one. JSON that does not parse comes back as a discarded value.
  nlohmann::json show() {
    auto r = stuntway("remote show --json");
    EXPECT_EQ(r.code, 0) << r.all();
    return nlohmann::json::parse(r.out, nullptr, false);
  }
};

// The expected result is built by applying the same edits to the defaults read at the start, so
// the test need not list the content's other values.
TEST_F(Remote, SetPublishesUnsetTakesOutAndShowSeparatesPublishedFromInForce) {
  auto defaults = show()["published"];
  ASSERT_EQ(defaults["Play_Win_Ad"], "true") << "a profile that published nothing has the content's defaults";
  // The single quotes keep the shell from removing the double quotes inside the JSON.
  auto set = stuntway(R"(remote set RemoteDataCarGame '{"WinCounter":"5"}')");
  ASSERT_EQ(set.code, 0) << set.all();
  ASSERT_EQ(stuntway("remote set MenuAd \"a value with blanks\"").code, 0);
  ASSERT_EQ(stuntway("remote set Play_Win_Ad 0").code, 0);
  // Unset removes the key altogether. It does not bring back the default "true", which is why the
  // key is erased from the expectation too.
  ASSERT_EQ(stuntway("remote unset Play_Win_Ad").code, 0);
  auto shown = show();
  auto expected = defaults;
  expected["RemoteDataCarGame"] = R"({"WinCounter":"5"})";
  expected["MenuAd"] = "a value with blanks";
  expected.erase("Play_Win_Ad");
  EXPECT_EQ(shown["published"], expected) << "the first set starts from the defaults";
  EXPECT_EQ(shown["active"], nlohmann::json::object()) << "nothing is in force before a fetch is activated";
  EXPECT_EQ(shown["publishedSource"], dir.file("p") + "/remote_published.json");

  // Puts a value in force by writing the profile's file directly, with no fetch. The published
  // MenuAd is "a value with blanks", so a printed "MenuAd = 1" can only come from this file.
  std::ofstream(dir.file("p") + "/remote_config.json") << R"({"MenuAd": "1"})";
  auto text = stuntway("remote show");
  EXPECT_NE(text.out.find("MenuAd = 1"), std::string::npos) << text.out;
}

TEST_F(Remote, APublishedFileThatDoesNotReadIsLeftAloneAndAnEmptyKeyIsRefused) {
  ASSERT_EQ(stuntway("remote set MenuAd 1").code, 0);
  const std::string published = dir.file("p") + "/remote_published.json";
  // The stream closes at the end of the statement, so the broken text is on disk before the next
  // command reads it.
  std::ofstream(published, std::ios::trunc) << "{broken";
  auto r = stuntway("remote set MenuAd 0");
  // A published file that does not parse has its own exit code, 3, apart from the 2 used for bad
  // arguments.
  EXPECT_EQ(r.code, 3) << r.all();
  EXPECT_NE(r.err.find("nothing was published"), std::string::npos) << r.err;
  std::ifstream in(published);
  // Compares the file's raw characters, to show that the failed set neither repaired nor replaced
  // it.
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "{broken");
  EXPECT_EQ(stuntway("remote set '' 1").code, 2);
}

}  // namespace

namespace {

TEST(AnalyticsTail, ShowsTheLastRecordsOfAPlayOldestFirst) {
  sw::test::TempDir dir, scratch;
  const std::string profile = " --profile " + dir.file("p");
  auto play = sw::test::runStuntwayStreams("play --levels 1-1 --quiet" + profile, scratch.path());
  ASSERT_EQ(play.code, 0) << play.all();
  auto tail = sw::test::runStuntwayStreams("analytics tail -n 3" + profile, scratch.path());
  ASSERT_EQ(tail.code, 0) << tail.all();
  // Each record takes one line, so three line breaks mean three records.
  EXPECT_EQ(std::count(tail.out.begin(), tail.out.end(), '\n'), 3) << tail.out;
  // A limit far above 3 reaches back past the tail's end to the records looked for here. The
  // searches expect compact JSON, with no blank after the colon.
  auto all = sw::test::runStuntwayStreams("analytics tail -n 1000 --json" + profile, scratch.path());
  EXPECT_NE(all.out.find(R"("name":"level_end")"), std::string::npos) << all.out;
  EXPECT_NE(all.out.find(R"("name":"Level")"), std::string::npos) << "the user property of a completed level";
  EXPECT_EQ(sw::test::runStuntwayStreams("analytics tail -n 0" + profile, scratch.path()).code, 2);
}

}  // namespace

namespace {

// Looks at the services section of the report that the play prints. Nothing signs in during this
// play, so signedIn has to be false.
TEST(PlayServices, TheReportHasTheEventsTheRemoteValuesInForceAndTheGameServices) {
  sw::test::TempDir dir, scratch;
  const std::string profile = " --profile " + dir.file("p");
  auto play = sw::test::runStuntwayStreams("play --levels 1-1 --quiet --report -" + profile, scratch.path());
  ASSERT_EQ(play.code, 0) << play.all();
  auto report = nlohmann::json::parse(play.out, nullptr, false);
  ASSERT_TRUE(report.is_object()) << play.out;
  const auto& services = report["services"];
  // Scans the events for one that has both the name and the level, so the test does not depend on
  // its place among the others.
  bool levelEnd = false;
  for (const auto& e : services["analyticsEvents"])
    levelEnd = levelEnd || (e["name"] == "level_end" && e["parameters"]["level_name"] == "Level_1");
  EXPECT_TRUE(levelEnd) << services["analyticsEvents"].dump();
  EXPECT_EQ(services["userProperties"]["Level"], "1");
  EXPECT_EQ(services["remoteValues"]["Play_Win_Ad"], "true") << "the published defaults were fetched and activated";
  EXPECT_EQ(services["gameServices"]["signedIn"], false);
}

TEST(ServicesShow, ReadsTheLeaderboardAndAchievementsAPlayerEarned) {
  sw::test::TempDir dir, scratch;
  const std::string script = dir.file("signin.sw");
  // The script signs in and checks that before it posts anything. The 1234 coins are the score
  // looked for below, and selecting level 30 before the achievement check is what leads to the two
  // achievements counted there.
  std::ofstream(script) << "launch\nwait 3\ncall GooglePlayGamesmanager.LogIn\nframes 2\nexpect Services.signedIn true\n"
                           "prefs set TotalCoins 1234\ncall LeaderBoardManager.AddScoreToLeaderBoard\n"
                           "set StaticVariables._iSelectedLevel 30\ncall AchievementManager.CheckAchivements\n"
                           "call LeaderBoardManager.ShowleaderBoard\nframes 2\n";
  const std::string profile = " --profile " + dir.file("p");
  auto run = sw::test::runStuntwayStreams("run " + script + profile, scratch.path());
  ASSERT_EQ(run.code, 0) << run.all();
  // This is a separate process that shares only the profile with the script's run, so what it
  // shows must have been stored there.
  auto shown = sw::test::runStuntwayStreams("services show --json" + profile, scratch.path());
  ASSERT_EQ(shown.code, 0) << shown.all();
  auto j = nlohmann::json::parse(shown.out, nullptr, false);
  EXPECT_EQ(j["leaderboards"]["CgkIstuntway_top_players"], 1234) << shown.out;
  EXPECT_EQ(j["achievements"].size(), 2u) << shown.out;
  auto text = sw::test::runStuntwayStreams("services show" + profile, scratch.path());
  EXPECT_NE(text.out.find("CgkIstuntway_freak_drive = 100%"), std::string::npos) << text.out;
}

}  // namespace
