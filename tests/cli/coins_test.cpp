// `stuntway coins`: a played profile's ledger, newest first with totals, the play report's coins
// by cause, and `--check` clean after play and reporting a balance set or tampered outside it.
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sqlite3.h>

#include "program_run.h"
#include "support/runtime_fixture.h"

namespace {

using ProgramRun = sw::test::ProgramStreams;

// Runs one command with a scratch folder that lasts for this call. What must carry over from one
// command to the next goes through the profile folder that the caller names in `args`.
ProgramRun stuntway(const std::string& args) {
  sw::test::TempDir scratch;
  return sw::test::runStuntwayStreams(args, scratch.path());
}

// One play of levels 1 and 2 on a new profile serves the whole suite. The tests only read that
// profile; one that changed it would upset the other's numbers.
class CoinsCommand : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = new sw::test::TempDir;
    profile_ = " --profile " + dir_->file("p");
    // Needs profile_ set first, with its leading space, as it is appended to the arguments as is.
    play_ = new ProgramRun(stuntway("play --levels 1-2 --quiet --report -" + profile_));
  }
  static void TearDownTestSuite() {
    delete play_;
    delete dir_;
  }
  static inline sw::test::TempDir* dir_ = nullptr;
  static inline std::string profile_;
  static inline ProgramRun* play_ = nullptr;
};

TEST_F(CoinsCommand, APlaysReportGivesCoinsByCauseForEachLevelAndThePlay) {
  ASSERT_EQ(play_->code, 0) << play_->all();
  const nlohmann::json report = nlohmann::json::parse(play_->out);
  const auto& coins = report["coins"];
  EXPECT_EQ(coins["rulesBroken"], 0);
  EXPECT_EQ(coins["byCause"]["welcome bonus"]["coins"], 1000) << "the menu's coins count for the play";
  EXPECT_EQ(coins["byCause"]["level"]["entries"], 2);
  // Adding up every cause finds coins that the report leaves out or counts twice, which the checks
  // of single causes would not show.
  std::int64_t sum = 0;
  for (const auto& [cause, t] : coins["byCause"].items()) sum += t["coins"].get<std::int64_t>();
  EXPECT_EQ(sum, report["progress"]["coins"].get<std::int64_t>()) << "a fresh profile's coins are all the play's";
  for (const auto& level : report["levels"]) {
    SCOPED_TRACE(level["level"].dump());
    const auto& byCause = level["coinsByCause"];
    EXPECT_EQ(byCause["level"]["entries"], 1);
    EXPECT_EQ(byCause["double"]["entries"], 1);
    EXPECT_EQ(byCause["double"]["coins"], byCause["level"]["coins"]);
    EXPECT_FALSE(byCause.contains("welcome bonus")) << "paid before the level";
  }
}

TEST_F(CoinsCommand, ListsTheLedgerNewestFirstWithTotalsAndChecksCleanAfterPlay) {
  ASSERT_EQ(play_->code, 0) << play_->all();
  ProgramRun json = stuntway("coins --json" + profile_);
  ASSERT_EQ(json.code, 0) << json.all();
  const nlohmann::json j = nlohmann::json::parse(json.out);
  // Stops the test before the entries are indexed, as operator[] on a const json array does not
  // check its range.
  ASSERT_GE(j["entries"].size(), 6u);
  EXPECT_GT(j["entries"][0]["id"].get<int>(), j["entries"][1]["id"].get<int>()) << "newest first";
  EXPECT_EQ(j["entries"][0]["cause"], "double") << "the last level's doubling";
  EXPECT_EQ(j["ledgerBalance"], j["storedBalance"]);
  // Both levels' payments together; their doublings have a cause of their own and are not in the
  // 400.
  EXPECT_EQ(j["totals"]["level"]["coins"], 400);

  ProgramRun text = stuntway("coins" + profile_);
  EXPECT_EQ(text.code, 0);
  EXPECT_NE(text.out.find("totals by cause:"), std::string::npos) << text.out;
  EXPECT_NE(text.out.find("welcome bonus"), std::string::npos);

  ProgramRun check = stuntway("coins --check" + profile_);
  EXPECT_EQ(check.code, 0) << check.all();
  EXPECT_NE(check.out.find("the ledger accounts for the balance"), std::string::npos) << check.out;
}

// Alters the balance in two ways: with `prefs set`, which leaves a record of the old and new
// value, and with SQL straight into the database, which leaves none. The check must exit with 1
// after each.
TEST(CoinsCheck, ReportsABalanceSetOrTamperedOutsidePlayAndRepairsNothing) {
  sw::test::TempDir dir;
  const std::string profile = " --profile " + dir.file("p");
  ASSERT_EQ(stuntway("play --level 1 --quiet" + profile).code, 0);
  const std::string before = stuntway("prefs get TotalCoins" + profile).out;
  ASSERT_EQ(stuntway("prefs set TotalCoins 5" + profile).code, 0);
  ProgramRun check = stuntway("coins --check" + profile);
  EXPECT_EQ(check.code, 1);
  // `prefs get` ends its output with a newline, so the last character is cut before the value goes
  // into the expected sentence.
  EXPECT_NE(check.out.find("set from " + before.substr(0, before.size() - 1) + " to 5 by prefs set"), std::string::npos)
      << check.out;
  EXPECT_EQ(stuntway("prefs get TotalCoins" + profile).out, "5\n") << "reported, not repaired";

  // Written past the store, as a tool or a tamperer would.
  {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((dir.file("p") + "/prefs.db").c_str(), &db), SQLITE_OK);
    sqlite3_exec(db, "UPDATE prefs SET value = 77 WHERE key = 'TotalCoins'", nullptr, nullptr, nullptr);
    sqlite3_close(db);
  }
  check = stuntway("coins --check --json" + profile);
  EXPECT_EQ(check.code, 1);
  const nlohmann::json j = nlohmann::json::parse(check.out);
  EXPECT_EQ(j["storedBalance"], 77);
  // The ledger still ends at the 5 from `prefs set`, so the gap is 77 - 5 = 72. The earlier
  // finding stays, which makes two.
  EXPECT_EQ(j["ledgerBalance"], 5);
  ASSERT_EQ(j["findings"].size(), 2u);
  EXPECT_NE(j["findings"][1].get<std::string>().find("+72 coins changed without an entry"), std::string::npos);

  // The reset has to clear the ledger along with the balance; if entries remained, the listing
  // below would still show them.
  ASSERT_EQ(stuntway("prefs reset" + profile).code, 0);
  ProgramRun fresh = stuntway("coins --check" + profile);
  EXPECT_EQ(fresh.code, 0) << "a reset profile has no history: " << fresh.out;
  EXPECT_NE(stuntway("coins" + profile).out.find("no coin changes recorded"), std::string::npos);
}

}  // namespace
