// `stuntway play` end to end: the program on a temp profile, its report and its exit codes.
#include <ostream>
#include <array>
#include <cstdio>
#include <fstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sys/wait.h>

#include "support/game_fixture.h"

namespace {

struct ProgramRun {
  int code = -1;
  std::string out;  // standard output and error together
};

ProgramRun stuntway(const std::string& args) {
  ProgramRun r;
  std::string cmd = std::string(STUNTWAY_EXE) + " " + args + " 2>&1";
  FILE* p = ::popen(cmd.c_str(), "r");
  if (!p) return r;
  std::array<char, 4096> buf{};
  while (std::fgets(buf.data(), buf.size(), p)) r.out += buf.data();
  int status = ::pclose(p);
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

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
  EXPECT_EQ(j["progress"]["coins"], 100 + 300 + 500 - 500 * revives) << "offers declined";
  EXPECT_EQ(j["progress"]["unlockedLevels"], 4);
  std::string stamp = j["progress"]["levelsStamp"];
  ASSERT_EQ(stamp.size(), 101u);
  EXPECT_EQ(stamp.substr(0, 5), "91110");
  EXPECT_NE(r.out.find("level 1 start"), std::string::npos);
  EXPECT_NE(r.out.find("coins +100 -> balance 100"), std::string::npos);
  EXPECT_EQ(r.out.find("driving:"), std::string::npos) << "no progress lines when not on a terminal";

  ProgramRun again = stuntway("play --quiet --profile " + profile + " --report " + report);
  ASSERT_EQ(again.code, 0) << again.out;
  nlohmann::json k = readJson(report);
  EXPECT_EQ(k["firstLevel"], 4) << "a second run starts at the highest unlocked level";
  EXPECT_EQ(k["levels"][0]["level"], 4);
}

struct BadArgs {
  const char* args;
  const char* message;
};
void PrintTo(const BadArgs& c, std::ostream* os) { *os << c.args; }


class PlayArguments : public ::testing::TestWithParam<BadArgs> {};

TEST_P(PlayArguments, ExitTwoWithAClearMessage) {
  sw::test::TempDir dir;
  std::string args = GetParam().args;
  if (args.find("--profile") == std::string::npos) args += " --profile " + dir.file("p");
  ProgramRun r = stuntway("play " + args);
  EXPECT_EQ(r.code, 2) << r.out;
  EXPECT_NE(r.out.find(GetParam().message), std::string::npos) << r.out;
}

INSTANTIATE_TEST_SUITE_P(Cases, PlayArguments,
                         ::testing::Values(BadArgs{"--level 0", "levels are 1 to 100"},
                                           BadArgs{"--level 101", "levels are 1 to 100"},
                                           BadArgs{"--levels 5-2", "needs A <= B"},
                                           BadArgs{"--levels one-two", "takes A-B"},
                                           BadArgs{"--vehicle 11", "vehicles are 0 to 10"},
                                           BadArgs{"--vehicle -1", "vehicles are 0 to 10"},
                                           BadArgs{"--level 2 --levels 1-3", "not both"},
                                           BadArgs{"--profile /dev/null", "is not a folder"},
                                           BadArgs{"--bogus", "bogus"}));

}  // namespace
