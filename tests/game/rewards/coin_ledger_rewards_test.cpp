// The menu's rewards in the coin ledger, on the real menu scene: each pays its offer once with
// the cause and video it answers, and the faults found in the rewards before (a bonus paid on
// every press, a welcome double that paid nothing, a hidden popup that still paid, one video
// paying the offers of two buttons) break a rule of the ledger when they come back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/coin_ledger.h"
#include "rewards_fixture.h"
#include "state/coin_ledger.h"
#include "state/pref_keys.h"

namespace rewards_test {
namespace {

class LedgerRewards : public RewardsTest {
 protected:
  static std::vector<sw::CoinEntry> entriesOf(const std::string& cause) {
    std::vector<sw::CoinEntry> out;
    for (const sw::CoinEntry& e : sw::CoinLedger::entries())
      if (e.cause == cause) out.push_back(e);
    return out;
  }
  // A rewarded video on screen and its reward of `type` arriving.
  void watch(int type) {
    coinledger::noteVideoShown();
    rewardOf(type);
  }
  // The reward of the video on screen last, for `type`.
  void rewardOf(int type) { run("call BtnAct_AdsRelated.onrewardthis " + std::to_string(type)); }
  bool ruleBroke(const std::string& text) const { return sw::test::logged(sw::LogLevel::Error, text, logStart_); }
};

TEST_F(LedgerRewards, ADaysBonusPaysOnceWhateverIsPressed) {
  Keys::WelcomeRewardTaken.set("true");
  startAt({2026, 12, 24, 9, 0, 0});
  untilPopup();
  press("/Canvas/DailyReward/Days/Day_1/Claim");
  bonus().CollecctBonus();  // a second press of the claim
  bonus().CollecctBonus();
  auto daily = entriesOf("daily bonus");
  ASSERT_EQ(daily.size(), 1u);
  EXPECT_EQ(daily[0].detail, "day 1");
  EXPECT_EQ(daily[0].offer, "daily bonus 2026-12-24");
  EXPECT_EQ(daily[0].amount, 100);

  // A collect that skips the taken-today guard, as the bonus once paid on every press.
  Keys::BonusTaken.set("false");
  bonus().CollecctBonus();
  EXPECT_TRUE(ruleBroke("'daily bonus 2026-12-24' pays an offer that has paid already"));
  expectedBrokenCoinRules = 1;
}

TEST_F(LedgerRewards, TheWelcomeDoublePaysTheWelcomeOfferWithItsVideoOnce) {
  startAt({2026, 12, 24, 9, 0, 0});
  seconds(0.8f);
  press("/Canvas/WelcomeReward/Collect");
  watch(11);
  rewardOf(11);  // the same reward dispatched again
  const auto welcome = entriesOf("welcome bonus");
  const auto doubled = entriesOf("double");
  ASSERT_EQ(welcome.size(), 1u);
  ASSERT_EQ(doubled.size(), 1u) << "the double pays, and once";
  EXPECT_EQ(doubled[0].amount, 1000);
  EXPECT_EQ(doubled[0].offer, welcome[0].offer);
  EXPECT_EQ(doubled[0].detail, coinledger::shownVideo());
}

TEST_F(LedgerRewards, AHiddenWelcomePopupPaysNothingAndASecondWelcomeIsCaught) {
  startAt({2026, 12, 24, 9, 0, 0});
  seconds(0.8f);
  press("/Canvas/WelcomeReward/Collect");
  seconds(0.3f);
  popups().BtnAct_WelComeRewardCollect();  // its button, with the popup scaled away
  EXPECT_EQ(entriesOf("welcome bonus").size(), 1u);
  EXPECT_EQ(coins(), 1000);

  // The welcome paid again on a profile that has its ledger (the record of it lost).
  sw::Prefs::deleteKey(Keys::WelcomeRewardTaken.key);
  popups().BtnAct_WelComeRewardCollect();
  EXPECT_TRUE(ruleBroke("welcome bonus +1000 for 'welcome bonus' pays an offer that has paid already"));
  expectedBrokenCoinRules = 1;
}

TEST_F(LedgerRewards, EachVideoPaysTheOfferItWasWatchedForAndOneVideoCannotPayTwo) {
  startAt({2026, 12, 24, 9, 0, 0});
  seconds(0.8f);
  press("/Canvas/WelcomeReward/Collect");
  watch(11);  // the welcome double
  untilPopup();
  press("/Canvas/DailyReward/Days/Day_1/Claim");
  watch(7);  // the daily double, a video of its own
  const auto doubled = entriesOf("double");
  ASSERT_EQ(doubled.size(), 2u);
  EXPECT_EQ(doubled[0].offer, "welcome bonus");
  EXPECT_EQ(doubled[1].offer, "daily bonus 2026-12-24");
  EXPECT_NE(doubled[0].detail, doubled[1].detail);

  // The daily double's video dispatched again for the last button pressed (the menu's free
  // coins): caught as a video that has paid already.
  rewardOf(0);
  EXPECT_TRUE(ruleBroke("video reward +500: '" + coinledger::shownVideo() + "' has paid already"));
  expectedBrokenCoinRules = 1;
}

}  // namespace
}  // namespace rewards_test
