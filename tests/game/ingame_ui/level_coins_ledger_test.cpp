// A level's coins in the coin ledger, on the game's own level interface: the payout and its
// doubling as two entries answering the level's completion, once each; a second visit is an
// offer of its own; a revive paid with coins is a spend of its level.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ingame_fixture.h"
#include "platform/coin_ledger.h"
#include "state/coin_ledger.h"
#include "state/static_variables.h"

namespace ingame_test {
namespace {

using State = GameManager::GameState;

class LevelCoins : public LevelUiScene {
 protected:
  void play(int level, int coins = 0) {
    StaticVariables::_iSelectedLevel(level);
    StaticVariables::_iUnlockedLevels(level);
    StaticVariables::_iTotalCoins(coins);
    StaticVariables::_iHelp(1);
    enter();
    from_ = sw::CoinLedger::last() ? sw::CoinLedger::last()->id : 0;
  }
  void finish() {
    driveInto("LC_Trigger");
    ASSERT_EQ(gm().CurrentGameState, State::LevelComplete);
    seconds(1.05f);
  }
  // What the reward dispatch does for the offer page's video.
  void watchDouble() {
    coinledger::noteVideoShown();
    run("call BtnAct_AdsRelated.onrewardthis 6");
  }
  std::vector<sw::CoinEntry> entries() const { return sw::CoinLedger::entries(from_); }
  std::int64_t from_ = 0;
};

TEST_F(LevelCoins, APayoutAndItsDoublingAreTwoEntriesOfOneCompletion) {
  for (bool watched : {false, true}) {
    SCOPED_TRACE(watched ? "doubled" : "declined");
    play(10);
    finish();
    if (watched) watchDouble();
    else press("/OurCanvas/DoubleRewardOffer/Panel/NoThanks");
    ui().LCPage();  // the page's other control as well: still paid once
    const auto e = entries();
    ASSERT_EQ(e.size(), watched ? 2u : 1u);
    EXPECT_EQ(e[0].cause, "level");
    EXPECT_EQ(e[0].detail, "level 10");
    EXPECT_EQ(e[0].amount, 1200);
    EXPECT_NE(e[0].offer.find("level 10 completion"), std::string::npos) << e[0].offer;
    if (watched) {
      EXPECT_EQ(e[1].cause, "double");
      EXPECT_EQ(e[1].amount, 1200);
      EXPECT_EQ(e[1].offer, e[0].offer);
      EXPECT_EQ(e[1].detail, coinledger::shownVideo());
      EXPECT_EQ(e[1].balanceAfter, 2400);
    }
  }
  // The two visits were two completions: no offer paid twice.
  EXPECT_NE(sw::CoinLedger::entries().front().offer, sw::CoinLedger::entries().back().offer);
}

TEST_F(LevelCoins, ARevivePaidWithCoinsIsASpendOfItsLevel) {
  play(8, 600);
  driveInto("SavePoint1");
  seconds(1.2f);
  driveInto("LF_Trigger");
  seconds(1.0f);
  ASSERT_TRUE(shown("/OurCanvas/Revive"));
  press("/OurCanvas/Revive/Panel/ReviveCoins");
  const auto e = entries();
  ASSERT_EQ(e.size(), 1u);
  EXPECT_EQ(e[0].cause, "revive");
  EXPECT_EQ(e[0].detail, "level 8");
  EXPECT_EQ(e[0].amount, -500);
  EXPECT_EQ(e[0].balanceAfter, 100);
  EXPECT_EQ(gm().CurrentGameState, State::GamePlay);
}

}  // namespace
}  // namespace ingame_test
