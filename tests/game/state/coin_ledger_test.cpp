// The coin ledger's rules on a real profile: what a change writes, which reason it carries, and
// each rule broken once; then the replay that `stuntway coins --check` prints.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/app.h"
#include "platform/coin_ledger.h"
#include "platform/prefs.h"
#include "state/coin_ledger.h"
#include "state/coin_replay.h"
#include "state/static_variables.h"
#include "support/game_fixture.h"

namespace {

using S = StaticVariables;
namespace cl = coinledger;

// Helpers for tests that change coins on a real profile and then read back the entries that were
// written.
class CoinLedgerRules : public sw::test::EngineTest {
 protected:
  static std::vector<sw::CoinEntry> entries() { return sw::CoinLedger::entries(); }
  // The reason is in force only while the Paying object lives, so the change has to happen inside
  // its scope. When this returns, the reason around it, if there is one, counts again.
  void pay(std::int64_t amount, cl::Reason reason) {
    cl::Paying paying(std::move(reason));
    cl::change(amount);
  }
};

// Each change records the balance after it, so the entries chain: 0 + 500 = 500, then 500 - 200 =
// 300. A spend is an entry with a negative amount.
TEST_F(CoinLedgerRules, AChangeWritesTheBalanceAndOneEntryWithItsReason) {
  pay(500, cl::levelPayout(3, "run 1: level 3 completion 1"));
  pay(-200, cl::purchase(6));
  EXPECT_EQ(S::_iTotalCoins(), 300);
  const auto e = entries();
  ASSERT_EQ(e.size(), 2u);
  EXPECT_EQ(e[0].cause, "level");
  EXPECT_EQ(e[0].detail, "level 3");
  EXPECT_EQ(e[0].offer, "run 1: level 3 completion 1");
  EXPECT_EQ(e[0].balanceAfter, 500);
  EXPECT_EQ(e[1].cause, "purchase");
  EXPECT_EQ(e[1].detail, "vehicle 6");
  EXPECT_EQ(e[1].amount, -200);
  EXPECT_EQ(e[1].balanceAfter, 300);
  EXPECT_EQ(e[1].wallTime, sw::App::now().toString());
  cl::change(0);
  EXPECT_EQ(entries().size(), 2u) << "no change, no entry";
}

// Reasons nest. The inner one gives the cause, and the video held by the outer one is added where
// the inner reason leaves room for it: in the detail of a doubling, in the offer of a video's own
// reward.
TEST_F(CoinLedgerRules, TheInnermostReasonCountsAndTakesTheVideoOfTheOneAroundIt) {
  for (int i = 0; i < 2; ++i) {
    cl::noteVideoShown();
    // The outer reason has no cause of its own and only carries the video in its fourth member. It
    // ends with each round, so the second round names video 2.
    cl::Paying video({cl::kUnattributed, {}, {}, cl::shownVideo()});
    if (i == 0) pay(100, cl::doubling("welcome bonus"));
    else pay(500, cl::videoReward(0));
  }
  // Made outside any Paying, so the coins are still paid but the entry says "unattributed" and a
  // warning is logged: 100 + 500 = 600, and 7 more give 607.
  S::addCoins(7);
  const auto e = entries();
  ASSERT_EQ(e.size(), 3u);
  EXPECT_EQ(e[0].cause, "double");
  EXPECT_EQ(e[0].detail, "run 1: video 1") << "a doubling names its video";
  EXPECT_EQ(e[0].offer, "welcome bonus");
  EXPECT_EQ(e[1].cause, "video reward");
  EXPECT_EQ(e[1].detail, "type 0");
  EXPECT_EQ(e[1].offer, "run 1: video 2") << "a video's own coins answer the video";
  EXPECT_EQ(e[2].cause, "unattributed");
  EXPECT_TRUE(sw::test::logged(sw::LogLevel::Warning, "a change of +7 (balance 600 -> 607) names no cause", logStart_));
}

// The first change on an old profile writes two entries: an opening one that takes over the 2500
// already there, then the change itself. Without the opening entry the chain would not add up to
// the stored balance.
TEST_F(CoinLedgerRules, ABalanceOlderThanTheLedgerOpensItAndAnEditIsAnEntry) {
  sw::Prefs::setInt("TotalCoins", 2500);  // written before there was a ledger
  pay(100, cl::revive(4));
  // Setting the balance outright is recorded as the difference from the old one: 40 - 2600 =
  // -2560.
  S::_iTotalCoins(40);
  const auto e = entries();
  ASSERT_EQ(e.size(), 3u);
  EXPECT_EQ(e[0].cause, "opening balance");
  EXPECT_EQ(e[0].balanceAfter, 2500);
  EXPECT_EQ(e[1].balanceAfter, 2600);
  EXPECT_EQ(e[2].cause, "edit");
  EXPECT_EQ(e[2].detail, "set");
  EXPECT_EQ(e[2].amount, -2560);
}

// An offer may be paid once for each cause, so a payout and its doubling can share one offer
// string. Neither payment here breaks a rule.
TEST_F(CoinLedgerRules, AnOfferPaysEachCauseOnceAndARunsOffersAreItsOwn) {
  const std::string offer = cl::completeLevel(3);
  // completeLevel begins a new offer, while levelCompletion only reads the current one back. Using
  // the wrong one for the doubling would tie it to a completion that never happened.
  EXPECT_EQ(cl::levelCompletion(3), offer) << "the doubling answers the completion";
  pay(500, cl::levelPayout(3, offer));
  pay(500, cl::doubling(offer));
  EXPECT_NE(cl::completeLevel(3), offer) << "a second completion is a second offer";
  // A new process: its offers carry its own run number, so its first video is another video.
  const std::string video1 = (cl::noteVideoShown(), cl::shownVideo());
  start();
  cl::noteVideoShown();
  EXPECT_NE(cl::shownVideo(), video1);
}

// One way to break a rule: the steps that do it and the part of the error line that has to appear
// in the log.
struct Broken {
  const char* name;
  std::function<void(CoinLedgerRules&)> steps;
  const char* error;
};

class CoinLedgerBroken : public CoinLedgerRules, public ::testing::WithParamInterface<Broken> {};

// A broken rule is reported but does not block the change. The count is compared with its value
// from before the steps, so each case must break exactly one rule, not one and a second by
// accident.
TEST_P(CoinLedgerBroken, IsAnErrorAndTheChangeIsMadeAsAsked) {
  const int before = cl::brokenRules();
  GetParam().steps(*this);
  EXPECT_EQ(cl::brokenRules() - before, 1);
  EXPECT_TRUE(sw::test::logged(sw::LogLevel::Error, GetParam().error, logStart_)) << GetParam().error;
  // Tells the fixture that this one breach was intended.
  expectedBrokenCoinRules = 1;
  // Dereferenced without a check, which holds because every case makes at least one change that
  // writes an entry.
  const sw::CoinEntry last = *sw::CoinLedger::last();
  EXPECT_EQ(S::_iTotalCoins(), last.balanceAfter) << "never repaired: the store holds what the game asked";
}

INSTANTIATE_TEST_SUITE_P(
    Rules, CoinLedgerBroken,
    ::testing::Values(
        Broken{"OfferPaidTwice",
               [](CoinLedgerRules&) {
                 // Same cause and same offer in both rounds, so the second payment is the breach.
                 // A doubling of the same offer would have been allowed.
                 for (int i = 0; i < 2; ++i) {
                   cl::Paying p(cl::dailyBonus(1, "daily bonus 2026-12-24"));
                   cl::change(100);
                 }
               },
               "daily bonus +100 for 'daily bonus 2026-12-24' pays an offer that has paid already"},
        Broken{"VideoPaysTwoOffers",
               [](CoinLedgerRules&) {
                 // One video is shown, but two different offers are doubled under it. Each offer
                 // is paid only once, so the only breach is the video's second payment.
                 cl::noteVideoShown();
                 cl::Paying video({cl::kUnattributed, {}, {}, cl::shownVideo()});
                 { cl::Paying p(cl::doubling("welcome bonus")); cl::change(1000); }
                 { cl::Paying p(cl::doubling("daily bonus 2026-12-24")); cl::change(100); }
               },
               "double +100: 'run 1: video 1' has paid already"},
        Broken{"SpendBelowZero",
               [](CoinLedgerRules&) {
                 { cl::Paying p(cl::levelPayout(1, "o")); cl::change(300); }
                 // The balance is 300 and the revive costs 500, so the change goes through and
                 // leaves -200.
                 cl::Paying p(cl::revive(2));
                 cl::change(-500);
               },
               "revive of 500 takes the balance 300 below zero, to -200"},
        Broken{"ChangeWithoutAnEntry",
               [](CoinLedgerRules&) {
                 { cl::Paying p(cl::welcomeBonus()); cl::change(1000); }
                 // Writing the preference directly leaves no entry, so the gap comes to light only
                 // at the next change: the store holds 5000, the last entry says 1000, and 4000
                 // coins are unexplained.
                 sw::Prefs::setInt("TotalCoins", 5000);  // past the ledger
                 cl::Paying p(cl::purchase(3));
                 cl::change(-100);
               },
               "the balance 5000 does not follow the ledger's 1000 (entry 1): +4000 coins changed without an entry"}),
    [](const ::testing::TestParamInfo<Broken>& i) { return std::string(i.param.name); });

// Builds an entry by hand, with the same fixed time for each. The caller gives both the amount and
// the balance after it, so a case can make the two disagree on purpose.
sw::CoinEntry row(std::int64_t id, std::int64_t amount, std::int64_t after, const char* cause, const char* detail = "",
                  const char* offer = "") {
  return {id, 0, "2026-12-24 09:00:00", amount, after, cause, detail, offer};
}

// An empty stored value stands for a profile without a saved balance, which is not the same as a
// saved 0. The balance is what the replay should arrive at from the entries alone.
struct ReplayCase {
  const char* name;
  std::vector<sw::CoinEntry> ledger;
  std::optional<std::int64_t> stored;
  std::int64_t balance;
  std::vector<std::string> findings;  // each a part of one finding, in order
};

class CoinReplay : public ::testing::TestWithParam<ReplayCase> {};

// The number of findings has to match exactly, so a case also fails when one fault is reported
// twice or sets off a second finding.
TEST_P(CoinReplay, ReportsWhatDoesNotAddUp) {
  const ReplayCase& c = GetParam();
  const cl::Replay r = cl::replay(c.ledger, c.stored);
  EXPECT_EQ(r.balance, c.balance);
  ASSERT_EQ(r.findings.size(), c.findings.size()) << ::testing::PrintToString(r.findings);
  for (std::size_t i = 0; i < c.findings.size(); ++i)
    EXPECT_NE(r.findings[i].find(c.findings[i]), std::string::npos) << r.findings[i];
}

// A ledger that breaks no rule: 1000 + 1000 + 100 + 100 - 500 = 1700. Two offers occur twice, but
// under different causes, and each video pays once. The other cases add a single bad sixth entry
// or change the stored balance.
const std::vector<sw::CoinEntry> kPlay = {row(1, 1000, 1000, "welcome bonus", "", "welcome bonus"),
                                          row(2, 1000, 2000, "double", "run 1: video 1", "welcome bonus"),
                                          row(3, 100, 2100, "level", "level 1", "run 1: level 1 completion 1"),
                                          row(4, 100, 2200, "double", "run 1: video 2", "run 1: level 1 completion 1"),
                                          row(5, -500, 1700, "revive", "level 2")};

std::vector<sw::CoinEntry> withRow(sw::CoinEntry extra) {
  std::vector<sw::CoinEntry> l = kPlay;
  l.push_back(std::move(extra));
  return l;
}

// In the gap case the sixth entry ends at 1900 after adding 100, so it starts from 1800 where the
// chain left 1700. The replay goes on from the entry's own 1900, which equals the stored balance,
// so the gap is reported once. An absent stored balance counts as 0, which is a finding for a
// ledger at 1700 but not for an empty one.
INSTANTIATE_TEST_SUITE_P(
    Cases, CoinReplay,
    ::testing::Values(
        ReplayCase{"Clean", kPlay, 1700, 1700, {}},
        ReplayCase{"EmptyProfile", {}, std::nullopt, 0, {}},
        ReplayCase{"StoredBalanceTampered", kPlay, 5, 1700, {"the stored balance is 5 coins, the ledger's 1700: -1695"}},
        ReplayCase{"NoStoredBalance", kPlay, std::nullopt, 1700, {"the stored balance is 0 coins"}},
        ReplayCase{"EditedByPrefsSet", withRow(row(6, -1695, 5, "edit", "prefs set")), 5, 5,
                   {"entry 6: the balance was set from 1700 to 5 by prefs set (-1695"}},
        ReplayCase{"GapBetweenEntries", withRow(row(6, 100, 1900, "level", "level 2", "run 1: level 2 completion 2")), 1900,
                   1900, {"entry 6 (level +100) starts from 1800 coins, but the entries before it leave 1700: +100"}},
        ReplayCase{"OfferPaidTwice",
                   withRow(row(6, 100, 1800, "level", "level 1", "run 1: level 1 completion 1")), 1800, 1800,
                   {"entry 6: 'run 1: level 1 completion 1' paid level a second time"}},
        ReplayCase{"VideoPaidTwice", withRow(row(6, 500, 2200, "double", "run 1: video 2", "daily bonus 2026-12-24")),
                   2200, 2200, {"entry 6: 'run 1: video 2' paid a second time"}},
        ReplayCase{"SpendBelowZero", withRow(row(6, -2000, -300, "purchase", "vehicle 9")), -300, -300,
                   {"entry 6: purchase of 2000 took the balance below zero, to -300"}}),
    [](const ::testing::TestParamInfo<ReplayCase>& i) { return std::string(i.param.name); });

// Totals are grouped by cause and keep their sign: the two doublings give 1000 + 100 = 1100, and
// the revive counts as -500. The four causes are the welcome bonus, double, level and revive.
TEST(CoinReplayTotals, CountTheEntriesAndCoinsOfEachCause) {
  const cl::Replay r = cl::replay(kPlay, 1700);
  EXPECT_EQ(r.totals.at("double").entries, 2);
  EXPECT_EQ(r.totals.at("double").coins, 1100);
  EXPECT_EQ(r.totals.at("revive").coins, -500);
  EXPECT_EQ(r.totals.size(), 4u);
}

}  // namespace
