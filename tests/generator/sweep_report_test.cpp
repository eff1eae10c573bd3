// The sweep's lists on the command line, its figures per level and per tenth, and the report
// file they go into with the proof's lines.
#include <gtest/gtest.h>

#include "level_proof.h"
#include "level_sweep.h"

namespace {

using levelgen::SweepDrive;

// Checks the text and number helpers behind the level sweep without driving a level: list parsing,
// the summary, the JSON form of a drive and the merging of report lines. Drives are built by hand
// with driveOf and reports are string literals, so the expected figures and text can be worked out
// from the test alone. The tests share no state and can run in any order.
TEST(SweepLists, ReadListsAndRangesAndRefuseTheRest) {
  struct Case {
    const char* text;
    std::vector<int> ints;  // empty: refused
  };
  // Ranges include both ends, and the order given is kept ("5,1" stays 5, 1). A backward range, an
  // empty item, a sign, a space or a stray letter refuses the whole text, not just the bad part.
  const Case cases[] = {{"0-10", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
                        {"3", {3}},
                        {"2-4,7", {2, 3, 4, 7}},
                        {"5,1", {5, 1}},
                        {"", {}},
                        {"4-2", {}},
                        {"1,,2", {}},
                        {"-3", {}},
                        {"2-x", {}},
                        {"7 8", {}}};
  for (const Case& c : cases) {
    const auto got = levelgen::parseIntList(c.text);
    if (c.ints.empty()) {
      EXPECT_FALSE(got) << c.text;
    } else {
      // Stops the test here on a refused list, since the next line dereferences the result.
      ASSERT_TRUE(got) << c.text;
      EXPECT_EQ(*got, c.ints) << c.text;
    }
  }
  EXPECT_EQ(levelgen::parseSecondsList("0,15,30,45"), (std::vector<float>{0, 15, 30, 45}));
  EXPECT_EQ(levelgen::parseSecondsList("2.5"), (std::vector<float>{2.5f}));
  EXPECT_FALSE(levelgen::parseSecondsList("0,-1"));
  // A plain check for negative values would let NaN through, because every ordered comparison with
  // it is false.
  EXPECT_FALSE(levelgen::parseSecondsList("nan"));
  int first = 0, last = 0;
  EXPECT_TRUE(levelgen::parseLevelSpan("81-90", first, last));
  EXPECT_EQ(first, 81);
  EXPECT_EQ(last, 90);
  // A single number is a span of one level, so both ends are set to it.
  EXPECT_TRUE(levelgen::parseLevelSpan("7", first, last));
  EXPECT_EQ(first, 7);
  EXPECT_EQ(last, 7);
  // Spans must stay within levels 1 to 100: "0-5" starts too low and "95-101" ends too high. A
  // comma list is no span either.
  for (const char* bad : {"0-5", "95-101", "1,2", "x"}) EXPECT_FALSE(levelgen::parseLevelSpan(bad, first, last)) << bad;
}

// Sets just the fields these tests vary; the others keep SweepDrive's defaults, and the null save
// point in the JSON test relies on that.
SweepDrive driveOf(int level, bool finished, float hold = 0, bool fallback = false) {
  SweepDrive d;
  d.level = level;
  d.finished = finished;
  d.longestHold = hold;
  d.fallback = fallback;
  return d;
}

TEST(SweepSummary, FiguresPerLevelPerTenthAndOverAll) {
  const std::vector<SweepDrive> drives = {driveOf(3, true, 2),   driveOf(3, false, 9, true), driveOf(12, true, 4),
                                          driveOf(12, true, 1),  driveOf(20, false),         driveOf(20, true, 0.5f)};
  // Level 3 has no lane hazard: its window does not count as the narrowest.
  const std::vector<levelgen::SweepLevel> levels = {{3, 0, 0}, {12, 2, 1.4f}, {20, 4, 2.0f}};
  const levelgen::SweepSummary s = levelgen::summarize(drives, levels);
  ASSERT_EQ(s.levels.size(), 3u);
  EXPECT_EQ(s.levels[0].first, 3);
  EXPECT_EQ(s.levels[0].second.drives, 2);
  EXPECT_EQ(s.levels[0].second.finished, 1);
  EXPECT_EQ(s.levels[0].second.fallbacks, 1);
  // The longest hold is the maximum over the level's drives, finished or not: the 9 comes from the
  // drive that failed.
  EXPECT_FLOAT_EQ(s.levels[0].second.longestHold, 9);
  EXPECT_FLOAT_EQ(s.levels[0].second.narrowestWindow, 0);
  ASSERT_EQ(s.tenths.size(), 2u);
  // A tenth is keyed by its first level and runs to a multiple of ten, so level 20 still belongs
  // to 11 and does not open 21. Tenths without drives get no entry.
  EXPECT_EQ(s.tenths[0].first, 1);
  EXPECT_EQ(s.tenths[1].first, 11);
  // Levels 12 and 20 make the second tenth: 3 of 4 finished, 3 lane hazards a level.
  EXPECT_DOUBLE_EQ(s.tenths[1].second.finishRate(), 75);
  EXPECT_DOUBLE_EQ(s.tenths[1].second.laneHazardsPerLevel, 3);
  // The narrowest window is the smaller of 1.4 and 2.0.
  EXPECT_FLOAT_EQ(s.tenths[1].second.narrowestWindow, 1.4f);
  EXPECT_FLOAT_EQ(s.tenths[1].second.longestHold, 4);
  EXPECT_EQ(s.all.drives, 6);
  EXPECT_EQ(s.all.finished, 4);
  // Averaged over the three levels, with the one without hazards counted: (0 + 2 + 4) / 3 = 2.
  EXPECT_DOUBLE_EQ(s.all.laneHazardsPerLevel, 2);
}

TEST(SweepDriveJson, CarriesTheFieldsOtherToolsReadAndComesBack) {
  SweepDrive d = driveOf(37, false, 15.5f, true);
  d.vehicle = 4;
  d.entry = 30;
  d.reckless = true;
  d.savePoint = 1;
  d.why = "fell";
  const nlohmann::json j = levelgen::toJson(d);
  EXPECT_EQ(j["level"], 37);
  EXPECT_EQ(j["vehicle"], 4);
  EXPECT_EQ(j["entry"], 30.0);
  EXPECT_EQ(j["driver"], "reckless");
  // The index held in the struct starts at 0, so 1 is written as 2, and reading it back has to
  // take the one off again.
  EXPECT_EQ(j["savePoint"], 2) << "save points are counted from 1 for the reader";
  EXPECT_EQ(j["finished"], false);
  EXPECT_EQ(j["fallback"], true);
  // 15.5 is exact in both float and double, so the widened value can be compared for equality.
  EXPECT_EQ(j["longestHold"], 15.5);
  const auto back = levelgen::driveFromJson(j);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->savePoint, 1);
  EXPECT_TRUE(back->reckless);
  // A drive with no save point set is written as null, so a reader cannot mistake it for a
  // numbered one.
  EXPECT_TRUE(levelgen::toJson(driveOf(1, true))["savePoint"].is_null());
  EXPECT_FALSE(levelgen::driveFromJson(nlohmann::json::array()));
}

TEST(SweepReport, ALabelsLinesReplaceOnlyItsOwn) {
  const std::string report =
      "header\nlevel   1:   11.9 s  layout 0\nsweep careful level    1: old\nsweep reckless level    1: kept\n";
  // The new line goes to the end instead of into the old one's place; the lines kept stay in their
  // order.
  const std::string out = levelgen::withSweepLines(report, "careful", {"sweep careful level    1: new"});
  EXPECT_EQ(out,
            "header\nlevel   1:   11.9 s  layout 0\nsweep reckless level    1: kept\nsweep careful level    1: new\n");
  // "careful-revived" is a label of its own, not a "careful" line.
  const std::string revived = levelgen::withSweepLines(out, "careful-revived", {"sweep careful-revived all: x"});
  EXPECT_NE(revived.find("sweep careful level    1: new"), std::string::npos);
  EXPECT_NE(revived.find("sweep careful-revived all: x"), std::string::npos);
}

TEST(ProofReport, ProvenLevelsReplaceTheirLinesAndTheTotalsFollow) {
  const std::string old =
      "old header\n"
      "level   1:   10.0 s  layout 0  44 drives   3 hazards passed: A, B, C\n"
      "level   2:   20.0 s  layout 0  44 drives   1 hazards passed: A\n"
      "level   3: NOT FINISHED (fell)\n"
      "3 levels driven, 2 finished, 4 hazards passed, 30.0 s of game time\n"
      "sweep careful level    1: stale\n";
  const std::string out = levelgen::mergedReport(
      "header\n", old, {{2, "level   2:   25.5 s  layout 1  99 drives  12 hazards passed: X"}});
  // The totals are counted anew from the merged lines: 3 + 12 = 15 hazards and 10.0 + 25.5 = 35.5
  // s. Level 3 counts as driven but adds nothing else. The old header and the stale sweep line are
  // dropped.
  EXPECT_EQ(out,
            "header\n"
            "level   1:   10.0 s  layout 0  44 drives   3 hazards passed: A, B, C\n"
            "level   2:   25.5 s  layout 1  99 drives  12 hazards passed: X\n"
            "level   3: NOT FINISHED (fell)\n"
            "3 levels driven, 2 finished, 15 hazards passed, 35.5 s of game time\n");
}

}  // namespace
