// The menu's popups on the real menu scene: the welcome bonus of the first start, paid once
// with its collect, its double by video, the daily bonus's double popup with the close button
// that comes after three seconds, and the level-complete double paid from the level table.
#include <gtest/gtest.h>

#include "platform/prefs.h"
#include "rewards_fixture.h"
#include "state/pref_keys.h"
#include "state/static_variables.h"

namespace rewards_test {
namespace {

class PopUps : public RewardsTest {
 protected:
  // The popups open and close by scaling between 0 and 1, so being active does not mean being
  // visible. The x axis stands for the whole scale.
  static float scaleOf(const sw::Ref<sw::GameObject>& o) { return o->transform().localScale().x; }
};

TEST_F(PopUps, TheWelcomeBonusIsOfferedAtTheFirstStartAndPaidOnce) {
  startAt({2026, 12, 24, 9, 0, 0});
  EXPECT_EQ(textOf("/Canvas/WelcomeReward/Text"),
            "Thank You for Downloading\nstuntway!\nPlease Collect your Welcome Bonus of 1000 !");
  EXPECT_EQ(textOf("/Canvas/WelcomeDouble/Text"), "More Free Make it Double by Watching Video!!");
  EXPECT_FLOAT_EQ(scaleOf(popups().PopUp_WelComeReward), 0.f);
  seconds(0.8f);
  EXPECT_FLOAT_EQ(scaleOf(popups().PopUp_WelComeReward), 1.f);
  EXPECT_TRUE(shown("/Canvas/PopUpBG"));
  EXPECT_FLOAT_EQ(at("/Canvas/PopUpBG")->getComponent<sw::Image>()->alpha(), 0.95f);

  const int before = coins();
  press("/Canvas/WelcomeReward/Collect");
  EXPECT_EQ(coins() - before, 1000);
  // Read by its literal name and not through Keys: a changed key string would forget the collect
  // on existing profiles, and this line would fail.
  EXPECT_EQ(sw::Prefs::getString("Is_WelComeRewardTakenA", ""), "true");
  seconds(0.3f);
  EXPECT_FLOAT_EQ(scaleOf(popups().PopUp_WelComeReward), 0.f);
  EXPECT_FLOAT_EQ(scaleOf(popups().PopUp_WelComeReward2), 1.f) << "the double offer follows";
  // Called directly, as the popup has already shrunk to 0. The balance must stay at the 1000 paid
  // above.
  popups().BtnAct_WelComeRewardCollect();
  EXPECT_EQ(coins() - before, 1000) << "once per installation";

  // From the next start on: no welcome popup, the daily-bonus check instead.
  restartAfter(2);
  seconds(0.8f);
  EXPECT_FLOAT_EQ(scaleOf(popups().PopUp_WelComeReward), 0.f);
  popups().BtnAct_WelComeRewardCollect();
  // The new process knows of the first collect through the profile alone, so this covers the
  // stored flag as well.
  EXPECT_EQ(coins() - before, 1000);
}

TEST_F(PopUps, AskingForTheWelcomeAfterItWasCollectedChecksTheDailyBonusAgain) {
  // Must be stored before the start, so that the menu goes to the daily bonus and not to the
  // welcome popup.
  Keys::WelcomeRewardTaken.set("true");
  startAt({2026, 12, 24, 9, 0, 0});
  untilPopup();
  press("/Canvas/DailyReward/Days/Day_1/Claim");
  // Cleared so that a day offered by the call below would show up as a value other than 0.
  bonus().BonusAt_Day = 0;
  popups().PopUpWelcome_In();
  EXPECT_EQ(bonus().BonusAt_Day, 0) << "taken today: nothing offered";
  EXPECT_FLOAT_EQ(scaleOf(popups().PopUp_WelComeReward), 0.f);
}

TEST_F(PopUps, TheWelcomeDoubleByVideoPaysOnceAndCloses) {
  startAt({2026, 12, 24, 9, 0, 0});
  seconds(0.8f);
  press("/Canvas/WelcomeReward/Collect");
  // Read after the collect, so the 1000 expected below is the doubling alone, although its reward
  // arrives twice.
  const int before = coins();
  run("call BtnAct_AdsRelated.onrewardthis 11");
  run("call BtnAct_AdsRelated.onrewardthis 11");
  EXPECT_EQ(coins() - before, 1000);
  seconds(0.2f);
  EXPECT_FLOAT_EQ(scaleOf(popups().PopUp_WelComeReward2), 0.f);
  EXPECT_FALSE(shown("/Canvas/PopUpBG"));
}

TEST_F(PopUps, ADoublePopupsCloseButtonComesThreeSecondsAfterIt) {
  Keys::WelcomeRewardTaken.set("true");
  startAt({2026, 12, 24, 9, 0, 0});
  untilPopup();
  press("/Canvas/DailyReward/Days/Day_1/Claim");
  // Gives the panel its frame to switch on; the seconds below count from here.
  frames(1);
  ASSERT_TRUE(shown("/Canvas/DoubleDailyBonus"));
  const sw::Ref<sw::GameObject>& close = popups().Btn_2XDailyBonusClose;
  seconds(0.3f);
  EXPECT_FLOAT_EQ(scaleOf(popups().PopUp_2XDailyBonus), 1.f);
  // The steps add up to 0.3 + 2.6 = 2.9 s, just before the close button is due. The next 0.2 s end
  // at 3.1 s with its growth under way, strictly between 0 and 1, and 3.3 s finds it at full size.
  seconds(2.6f);
  EXPECT_FLOAT_EQ(scaleOf(close), 0.f) << "2.9 s";
  seconds(0.2f);
  EXPECT_GT(scaleOf(close), 0.f) << "3.1 s";
  EXPECT_LT(scaleOf(close), 1.f);
  seconds(0.2f);
  EXPECT_FLOAT_EQ(scaleOf(close), 1.f);
  press("/Canvas/DoubleDailyBonus/Panel/Close");
  frames(1);
  EXPECT_FALSE(shown("/Canvas/DoubleDailyBonus"));
  seconds(0.2f);
  EXPECT_FLOAT_EQ(scaleOf(popups().PopUp_2XDailyBonus), 0.f);
  EXPECT_FLOAT_EQ(scaleOf(close), 1.f) << "the daily double's close button keeps its scale";
}

// The double popup and its dark background go when the panel's flag clears, whether the video
// doubled the bonus or the offer timed out.
TEST_F(PopUps, TheDailyDoubleAndItsBackgroundCloseWithTheOffer) {
  Keys::WelcomeRewardTaken.set("true");
  startAt({2026, 12, 24, 9, 0, 0});
  untilPopup();
  press("/Canvas/DailyReward/Days/Day_1/Claim");
  seconds(0.3f);
  ASSERT_TRUE(shown("/Canvas/PopUpBG"));
  run("call BtnAct_AdsRelated.onrewardthis 7");
  seconds(0.3f);
  EXPECT_FALSE(shown("/Canvas/DoubleDailyBonus"));
  EXPECT_FLOAT_EQ(scaleOf(popups().PopUp_2XDailyBonus), 0.f);
  EXPECT_FALSE(shown("/Canvas/PopUpBG")) << "the background is not left over the menu";

  // The next day: the offer lapses without a video.
  restartAfter(25);
  untilPopup();
  press("/Canvas/DailyReward/Days/Day_2/Claim");
  seconds(0.3f);
  ASSERT_TRUE(shown("/Canvas/PopUpBG"));
  seconds(DailyBonusManager::kClaimPanelSeconds + 0.5f);
  EXPECT_FALSE(shown("/Canvas/DoubleDailyBonus"));
  EXPECT_FALSE(shown("/Canvas/PopUpBG"));

}

// A popup hidden by its scale is not seen: its buttons take no tap, from the console as from the
// window, so the welcome bonus is not offered for doubling again.
TEST_F(PopUps, AShrunkAwayPopupsButtonsTakeNoTap) {
  startAt({2026, 12, 24, 9, 0, 0});
  seconds(0.8f);
  const int before = coins();
  press("/Canvas/WelcomeReward/Collect");
  run("call BtnAct_AdsRelated.onrewardthis 11");  // the double's video: +1000 once
  seconds(0.3f);
  ASSERT_FLOAT_EQ(scaleOf(popups().PopUp_WelComeReward), 0.f);
  ASSERT_FLOAT_EQ(scaleOf(popups().PopUp_WelComeReward2), 0.f);
  std::string out;
  EXPECT_EQ(engine().console().runScript("click /Canvas/WelcomeReward/Collect", "t.sw", out), 1);
  EXPECT_NE(out.find("shrunk away"), std::string::npos) << out;
  EXPECT_FALSE(at("/Canvas/WelcomeReward/Collect")->getComponent<sw::Button>()->click());
  run("call BtnAct_AdsRelated.onrewardthis 11");
  seconds(0.3f);
  EXPECT_EQ(coins() - before, 2000) << "the bonus and its one doubling";
  EXPECT_FLOAT_EQ(scaleOf(popups().PopUp_WelComeReward2), 0.f) << "no double offer re-armed";
}

TEST_F(PopUps, TheDailyDoubleVideoPaysTheDayAgain) {
  Keys::WelcomeRewardTaken.set("true");
  startAt({2026, 12, 24, 9, 0, 0});
  untilPopup();
  // Read before the collect, so the 200 is day 1's amount of 100 paid by the collect and another
  // 100 by the video.
  const int before = coins();
  press("/Canvas/DailyReward/Days/Day_1/Claim");
  run("call BtnAct_AdsRelated.onrewardthis 7");
  EXPECT_EQ(coins() - before, 200);
  frames(1);
  EXPECT_FALSE(shown("/Canvas/DoubleDailyBonus"));
}

TEST_F(PopUps, TheLevelCompleteDoublePaysTheLevelsTableValueWithoutTheLevelPage) {
  startAt({2026, 12, 24, 9, 0, 0});
  StaticVariables::_iSelectedLevel(3);
  const int before = coins();
  popups().PopUp2XLCReward_In();
  run("call BtnAct_AdsRelated.onrewardthis 10");
  EXPECT_EQ(coins() - before, StaticVariables::EachLevelScore[2]);
  EXPECT_EQ(StaticVariables::EachLevelScore[2], 500);
  run("call BtnAct_AdsRelated.onrewardthis 10\ncall BtnAct_AdsRelated.onrewardthis 10");
  EXPECT_EQ(coins() - before, 500) << "one payout per showing of the popup";
}

}  // namespace
}  // namespace rewards_test
