// `stuntway play --keep-going`: on past a level that cannot be completed, with the report's waits
// for the lane hazards.
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "program_run.h"
#include "support/game_fixture.h"

namespace {

namespace fs = std::filesystem;

// A copy of the content whose level 1 has no finish volume: it can be driven, never completed.
std::string contentWithoutFinish(const sw::test::TempDir& dir) {
  // The copy lands inside the caller's temporary folder, so the edit below never touches the
  // content that the other tests read.
  const fs::path content = dir.file("content");
  fs::copy(STUNTWAY_CONTENT_DIR, content, fs::copy_options::recursive);
  const fs::path level = content / "levels" / "level_001.json";
  std::stringstream text;
  text << std::ifstream(level).rdbuf();
  std::string s = text.str();
  const std::string finish = "\"LC_Trigger\"";
  const auto at = s.find(finish);
  // An empty path tells the caller that the marker was not found. The caller asserts on it, since
  // a level left unedited could be completed and would test nothing.
  if (at == std::string::npos) return {};
  // Only the first occurrence is renamed.
  s.replace(at, finish.size(), "\"NoFinish\"");
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before any program run reads it.
  std::ofstream(level) << s;
  return content.string();
}

TEST(KeepGoing, PlaysOnPastALevelNotCompletedAndStillFails) {
  sw::test::TempDir dir, scratch;
  const std::string content = contentWithoutFinish(dir);
  ASSERT_FALSE(content.empty()) << "level 1 has no finish volume to take out";
  const std::string where = " --profile " + dir.file("p") + " --content " + content;
  // Level 2 is unlocked by hand because level 1 never completes here and so cannot open it.
  ASSERT_EQ(sw::test::runStuntway("prefs set UnlockedLevels 3 --profile " + dir.file("p")).code, 0);
  // Both passes share one profile and one content folder, so the flag is the only option that
  // differs. Without it the report ends after level 1; with it level 2 follows, and the exit code
  // is 1 both times.
  for (bool keepGoing : {false, true}) {
    auto r = sw::test::runStuntwayStreams(
        "play --levels 1-2 --quiet --report -" + std::string(keepGoing ? " --keep-going" : "") + where, scratch.path());
    EXPECT_EQ(r.code, 1) << r.all();
    // With exceptions turned off, bad JSON gives a discarded value. The is_object check then fails
    // and prints the output, where a throw would hide it.
    nlohmann::json j = nlohmann::json::parse(r.out, nullptr, false);
    ASSERT_TRUE(j.is_object()) << r.all();
    EXPECT_FALSE(j["completed"].get<bool>());
    ASSERT_EQ(j["levels"].size(), keepGoing ? 2u : 1u) << r.all();
    EXPECT_NE(j["levels"][0]["outcome"], "completed");
    if (!keepGoing) continue;
    EXPECT_EQ(j["levels"][1]["level"], 2);
    EXPECT_EQ(j["levels"][1]["outcome"], "completed") << r.all();
    EXPECT_EQ(j["stopReason"], "not completed: level 1");
  }
}

TEST(KeepGoing, TheReportCountsTheWaitsForLaneHazards) {
  // Level 30 has pendulums and sliders in the lane: the autopilot waits for some of them.
  sw::test::TempDir dir, scratch;
  const std::string profile = " --profile " + dir.file("p");
  ASSERT_EQ(sw::test::runStuntway("prefs set UnlockedLevels 40" + profile).code, 0);
  auto r = sw::test::runStuntwayStreams("play --levels 30-39 --quiet --report -" + profile, scratch.path());
  ASSERT_EQ(r.code, 0) << r.all();
  nlohmann::json j = nlohmann::json::parse(r.out, nullptr, false);
  ASSERT_TRUE(j.is_object());
  int holds = 0;
  double seconds = 0;
  for (const auto& level : j["levels"]) {
    const int n = level["holds"].get<int>();
    const double s = level["holdSeconds"].get<double>();
    EXPECT_GE(n, 0);
    // Count and time must be zero together: 0 holds with 0.4 s fails, and so does 2 holds with 0
    // s.
    EXPECT_EQ(n == 0, s == 0) << "level " << level["level"] << ": a wait takes time, and time waited is a wait";
    EXPECT_LT(s, level["gameSeconds"].get<double>() + 1e-6) << "level " << level["level"];
    holds += n;
    seconds += s;
  }
  // The checks in the loop also pass when each level reports zero, so the totals prove that waits
  // were counted at all.
  EXPECT_GT(holds, 0) << "ten levels with lane hazards and never a wait";
  EXPECT_GT(seconds, 0);
}

}  // namespace
