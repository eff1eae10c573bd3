// The daily bonus calendar on the real menu scene, with the wall clock moved by the test: which
// day is offered at each start, the popup, the collect and its double, the calendar's slots,
// the rate-us day counter, stored moments from a phone and damaged ones.
#include <gtest/gtest.h>

#include "ads/splash_ad.h"
#include "platform/prefs.h"
#include "platform/tween.h"
#include "rewards_fixture.h"
#include "state/pref_keys.h"
#include "state/static_variables.h"
#include "state/stored_time.h"

namespace rewards_test {
namespace {

// The prefix stops at the underscore, so a slot number from 1 to 7 and a child such as /Claim,
// /Amount, /Tick or /Tomorrow must be appended before it names an object.
constexpr const char* kDays = "/Canvas/DailyReward/Days/Day_";
constexpr const char* kSevenPlus = "/Canvas/DailyReward/Claim_7Plus";
constexpr const char* kDoublePanel = "/Canvas/DoubleDailyBonus";

std::string claim(int day) { return kDays + std::to_string(day) + "/Claim"; }

class DailyBonus : public RewardsTest {
 protected:
  // The calendar left at day `n` offered (not collected) and stamped at `stamp`, local.
  static void offered(int n, sw::DateTime stamp) {
    // Has to run before startAt, so that the manager's first check finds these values. pack takes
    // a UTC moment; a local stamp fits only because the tests that use this start with a zone
    // offset of 0, where both are the same.
    Keys::PreviousBonus.set(n);
    Keys::BonusTaken.set("false");
    Keys::LastDayTime.set(storedtime::pack(stamp));
  }
  // Days past the calendar pay the last entry of the manager's own table. Reading it live keeps
  // the expectations right when the scene's amounts change.
  int lastAmount() const { return DailyBonusManager::myScript->Rewards1.back(); }
  float popupScale() { return bonus().DailyBonusObj->transform().localScale().x; }
};

TEST_F(DailyBonus, AFreshInstallOffersDayOneAndOpensThePopupAfterItsDelay) {
  startAt({2026, 12, 24, 9, 0, 0});
  EXPECT_EQ(bonus().BonusAt_Day, 1);
  EXPECT_EQ(Keys::PreviousBonus.get(), 1);
  EXPECT_EQ(Keys::BonusTaken.get(), "false");
  // Offering a day already writes the stamp, long before a collect, and the 24 hours to the next
  // day count from it. The literal is local time, equal to the unpacked UTC moment at offset 0.
  EXPECT_EQ(storedtime::unpack(sw::Prefs::getString("LastDayTimeA", "")), (sw::DateTime{2026, 12, 24, 9, 0, 0}));
  EXPECT_FALSE(bonus().gameObject()->activeSelf()) << "the manager's own object switches itself off";
  EXPECT_FALSE(shown("/Canvas/DailyReward"));
  // Asks whether the key exists, not whether it is 0: on a fresh profile nothing may have written
  // it before the popup opens.
  EXPECT_FALSE(Keys::DailyBonusButton.present()) << "nothing lit before the popup is due";

  untilPopup();
  EXPECT_TRUE(shown("/Canvas/DailyReward"));
  EXPECT_FLOAT_EQ(popupScale(), 1.f);
  EXPECT_EQ(Keys::DailyBonusButton.get(), 1);
  EXPECT_TRUE(StaticVariables::_dailyBonusShown);
  EXPECT_TRUE(StaticVariables::_dailyBonusDiplayed);
  EXPECT_TRUE(shown(claim(1)));
  for (int d = 2; d <= 7; ++d) EXPECT_FALSE(shown(claim(d))) << d;
  EXPECT_FALSE(shown(kSevenPlus));
  EXPECT_EQ(textOf(std::string(kDays) + "1/Amount"), "100 COINS");
}

TEST_F(DailyBonus, CollectingDayOnePaysStampsAndOffersTheDoubleForEightSeconds) {
  startAt({2026, 12, 24, 9, 0, 0});
  untilPopup();
  // Read after the start, so whatever balance the new profile begins with does not matter.
  const int before = coins();
  // Half an hour passes between the offer and the press. The stamp expected below is therefore
  // 9:30, which shows that a collect stamps its own moment and does not keep the 9:00 of the
  // offer.
  moveClock(0.5);
  press(claim(1));
  EXPECT_EQ(coins() - before, 100);
  EXPECT_EQ(Keys::DayNumber.get(), 1);
  EXPECT_EQ(Keys::BonusTaken.get(), "true");
  EXPECT_EQ(Keys::DailyBonusButton.get(), 0);
  EXPECT_EQ(storedtime::unpack(sw::Prefs::getString("LastDayTimeA", "")), (sw::DateTime{2026, 12, 24, 9, 30, 0}));
  seconds(0.2f);
  EXPECT_TRUE(shown(kDoublePanel)) << "the double-by-video panel";
  EXPECT_FLOAT_EQ(popupScale(), 0.f);
  EXPECT_FALSE(shown(claim(1))) << "the countdown hides the claim buttons";
  // Brackets the eight seconds: at 0.2 + 7.3 = 7.5 s the panel must still be up, and one second
  // later, at 8.5 s, it must be gone. The margins keep the test independent of the exact frame.
  seconds(7.3f);
  EXPECT_TRUE(shown(kDoublePanel));
  seconds(1.f);
  EXPECT_FALSE(shown(kDoublePanel));
  EXPECT_FALSE(StaticVariables::_onClaimButtonClick);

  // A second collect pays nothing and moves nothing.
  bonus().CollecctBonus();
  EXPECT_EQ(coins() - before, 100);
  EXPECT_EQ(Keys::DayNumber.get(), 1);
}

TEST_F(DailyBonus, EachStartOffersTheDayTheTimeSinceTheLastStepGives) {
  const sw::DateTime t0{2026, 12, 24, 9, 0, 0};
  struct Case {
    const char* name;
    bool collected;  // day 2 was collected at t0, else offered at t0 and left
    double hours;    // from t0 to the start
    int offered;     // day on offer, 0 for none
  };
  // The step comes at 24 hours whether or not day 2 was collected. A longer absence skips no days:
  // 71 hours hold almost three days and still give day 3. With the clock set back, a collected day
  // stays collected and offers nothing, while an uncollected one is offered again.
  const Case cases[] = {
      {"23 h after a collect", true, 23, 0},      {"24 h after a collect", true, 24, 3},
      {"2 h after an offer", false, 2, 2},        {"24 h after an offer: day 2 lost", false, 24, 3},
      {"71 h after a collect", true, 71, 3},      {"clock set back a day", true, -24, 0},
      {"clock set back, not collected", false, -30, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one profile, and without this the day and stamp left by one case would
    // decide the next.
    sw::Prefs::deleteAll();
    offered(2, t0);
    // Must follow offered(), which writes "false" to the same key.
    if (c.collected) Keys::BonusTaken.set("true");
    startAt(t0.addHours(c.hours));
    EXPECT_EQ(bonus().BonusAt_Day, c.offered);
    // With nothing on offer the stored day has to stay 2; otherwise it is the day offered, so the
    // start at 24 hours has moved it to 3.
    EXPECT_EQ(Keys::PreviousBonus.get(), c.offered ? c.offered : 2);
    untilPopup();
    EXPECT_EQ(shown("/Canvas/DailyReward"), c.offered != 0);
    EXPECT_EQ(Keys::DailyBonusButton.get(), c.offered != 0 ? 1 : 0);
    if (c.offered == 3) {  // a new day is stamped with the start's moment
      EXPECT_EQ(storedtime::unpack(sw::Prefs::getString("LastDayTimeA", "")), t0.addHours(c.hours));
    }
  }
}

TEST_F(DailyBonus, ASecondCheckOffersTheSameDayWithoutASecondPopupOrAStaleButton) {
  const sw::DateTime t0{2026, 12, 24, 9, 0, 0};
  offered(2, t0);
  startAt(t0.addHours(2));
  // One second is shorter than the popup's delay, so the first showing is still pending when the
  // check below asks for another.
  seconds(1.f);
  EXPECT_TRUE(bonus().CheckDailyBonus()) << "still waiting: the same day again";
  EXPECT_EQ(bonus().BonusAt_Day, 2);
  // With a delay of D seconds this ends at 1 + (D - 1 + 0.1) = D + 0.1 s. The first showing is
  // then due, while the one asked for a second later is not due before about D + 1.
  seconds(bonus().DelayForShowBonus - 1.f + 0.1f);
  ASSERT_TRUE(shown("/Canvas/DailyReward"));
  // Collected before the second showing is due: it neither reopens nor relights anything.
  press(claim(2));
  // Runs past the moment the second showing falls due, with the day already collected.
  seconds(1.5f);
  EXPECT_EQ(Keys::DailyBonusButton.get(), 0);
  EXPECT_FLOAT_EQ(popupScale(), 0.f);
  // The log line shows that the second showing did run and gave up by itself; without it the
  // checks above would also pass if it had never been scheduled.
  EXPECT_TRUE(sw::test::logged(sw::LogLevel::Info, "daily bonus: taken before it was shown", logStart_));
}

TEST_F(DailyBonus, DaysPastTheCalendarUseTheSevenPlusButtonTheLastSlotAndTheLastAmount) {
  const sw::DateTime t0{2026, 12, 24, 9, 0, 0};
  // 8 is the first day without a slot of its own and 20 lies far beyond; both must behave alike.
  for (int day : {8, 20}) {
    SCOPED_TRACE("day " + std::to_string(day));
    sw::Prefs::deleteAll();
    offered(day, t0);
    startAt(t0.addHours(1));
    untilPopup();
    EXPECT_TRUE(shown(kSevenPlus));
    for (int d = 1; d <= 7; ++d) EXPECT_FALSE(shown(claim(d)));
    EXPECT_FALSE(shown(std::string(kDays) + "7/Tomorrow")) << "slot 6 is on offer: no next-day label";
    EXPECT_TRUE(shown(std::string(kDays) + "6/Tick")) << "the slot before the offered one is ticked";
    const int before = coins();
    press(kSevenPlus);
    EXPECT_EQ(coins() - before, lastAmount());
    // Doubling pays the last amount once more, and only once.
    bonus().VideoSuccess2XDailyBonus();
    bonus().VideoSuccess2XDailyBonus();
    // The balance was read before the collect, so with a last amount L the sum is L for the
    // collect, L for the first doubling and 0 for the second.
    EXPECT_EQ(coins() - before, 2 * lastAmount());
    EXPECT_FALSE(shown(bonus().Btn_2XDailyBonus));
    EXPECT_FALSE(StaticVariables::_onClaimButtonClick);
  }
}

TEST_F(DailyBonus, TheCollectedCountStopsAtEight) {
  const sw::DateTime t0{2026, 12, 24, 9, 0, 0};
  // 7 is raised to 8 and 8 stays 8. The day on offer is 9 in both rounds, so just the stored count
  // differs.
  for (int stored : {7, 8}) {
    sw::Prefs::deleteAll();
    offered(9, t0);
    Keys::DayNumber.set(stored);
    startAt(t0.addHours(1));
    untilPopup();
    press(kSevenPlus);
    EXPECT_EQ(Keys::DayNumber.get(), 8) << "from " << stored;
  }
}

TEST_F(DailyBonus, TheMenusFreeCoinsVideoCountsAsTodaysBonus) {
  startAt({2026, 12, 24, 9, 0, 0});
  untilPopup();
  moveClock(3);
  // Cleared by hand, so the video's reward is handled with no day on offer and still has to mark
  // today's bonus as taken.
  bonus().BonusAt_Day = 0;
  // What the reward of video type 0 writes.
  run("call BtnAct_AdsRelated.onrewardthis 0");
  EXPECT_EQ(Keys::BonusTaken.get(), "true");
  // Hours count from the 9:00 start, which moveClock does not shift. The video ran at 12:00, so 3
  // + 23.5 lands half an hour short of a full day after it.
  restartAfter(3 + 23.5);
  EXPECT_FALSE(bonus().CheckDailyBonus());
  EXPECT_EQ(bonus().BonusAt_Day, 0);
  restartAfter(3 + 24);
  EXPECT_EQ(bonus().BonusAt_Day, 2);
}

TEST_F(DailyBonus, ACollectWithNoDayOnOfferPaysNothing) {
  const sw::DateTime t0{2026, 12, 24, 9, 0, 0};
  offered(1, t0);
  Keys::BonusTaken.set("true");
  // Two hours after a collect is well under the 24 a new day needs, which gives the state this
  // test is about: no day on offer.
  startAt(t0.addHours(2));
  ASSERT_EQ(bonus().BonusAt_Day, 0);
  const int before = coins();
  const std::string stamp = sw::Prefs::getString("LastDayTimeA", "");
  bonus().CollecctBonus();
  bonus().VideoSuccess2XDailyBonus();
  EXPECT_EQ(coins(), before);
  EXPECT_EQ(Keys::DayNumber.get(), 0);
  EXPECT_EQ(sw::Prefs::getString("LastDayTimeA", ""), stamp) << "the next bonus is not pushed back";
  EXPECT_FALSE(StaticVariables::_onClaimButtonClick);
}

TEST_F(DailyBonus, TheCalendarAroundSlotThree) {
  startAt({2026, 12, 24, 9, 0, 0});
  std::vector<sw::Ref<sw::GameObject>>& ticks = bonus().TickMark;
  std::vector<sw::Ref<sw::GameObject>>& labels = bonus().TomorrowBanner;
  // All ticks and labels are lit first, so each one found dark at the end was switched off by
  // Set_BonuseText, apart from tick 1, which is put out by hand.
  for (auto& t : ticks) t->setActive(true);
  ticks[1]->setActive(false);  // earlier slots keep whatever they show
  for (auto& l : labels) l->setActive(true);
  bonus().Set_BonuseText(3);
  // The argument and these indexes count from 0. For slot 3 the one label lit is that of slot 4,
  // the next day. Ticks from 3 upward are cleared, while tick 0 stays on and tick 1 stays off as
  // they were set above.
  const bool label[] = {false, false, false, false, true, false, false};
  const bool tick[] = {true, false, true, false, false, false, false};
  for (int i = 0; i < 7; ++i) {
    EXPECT_EQ(shown(labels[i]), label[i]) << "label " << i;
    EXPECT_EQ(shown(ticks[i]), tick[i]) << "tick " << i;
    EXPECT_EQ(bonus().Text_Bonus[i]->text(), std::to_string(bonus().Rewards1[i]) + " COINS");
  }
}

TEST_F(DailyBonus, TheRateUsDayCounterCyclesUpToItsThreshold) {
  const sw::DateTime t0{2026, 12, 24, 9, 0, 0};
  std::vector<int> counted;
  run("remote set RateUs_DaysCounter 3");  // the remote fetch a second into the menu agrees
  for (int day = 0; day < 5; ++day) {
    startAt(t0.addDays(day));
    // Set anew after every start and before the popup is due, because the count is read once the
    // popup has had its time.
    StaticVariables::displayDate_Counter = 3;
    untilPopup();
    counted.push_back(Keys::DaysPassed.get());
    EXPECT_EQ(StaticVariables::daysPassed, counted.back());
  }
  // The count reaches the threshold of 3 on the third day, starts again at 1 on the fourth and
  // goes on to 2 on the fifth.
  EXPECT_EQ(counted, (std::vector<int>{1, 2, 3, 1, 2}));
}

TEST_F(DailyBonus, TheLaunchRateUsCountsTheDaysWhileItIsOnAndAskedAfterTheCollect) {
  const sw::DateTime t0{2026, 12, 24, 9, 0, 0};
  Keys::DaysPassedLaunch.set(3);
  for (int day = 0; day < 3; ++day) {
    // The remote fetch a second into the menu applies the switch again: it is published too.
    run(std::string("remote set RateUs_LaunchScreenBool ") + (day > 0 ? "1" : "0"));
    startAt(t0.addDays(day));
    ASSERT_NE(SplashAd::instance, nullptr);
    // Set directly as well, so the switch already holds in the first second of the menu, before
    // the fetch applies the same value.
    SplashAd::instance->_rateUsLaunchDisplay = day > 0;  // off on the first day
    untilPopup();
    // Day 0 leaves the stored 3 because the switch is off; days 1 and 2 raise it to 4 and 5.
    EXPECT_EQ(Keys::DaysPassedLaunch.get(), 3 + day) << "day " << day;
  }
  // The fifth counted day: the collect asks for the prompt, which resets the count.
  EXPECT_FALSE(shown("/Canvas/RateUsLaunch"));
  // Nothing was collected on the earlier starts, and each start a day later moved the offer on by
  // one, so the third start offers day 3.
  press(claim(3));
  EXPECT_TRUE(shown("/Canvas/RateUsLaunch"));
  EXPECT_EQ(Keys::DaysPassedLaunch.get(), 0);
}

TEST_F(DailyBonus, AMomentStoredByAPhoneCountsFromItsOwnTime) {
  // 2026-12-23 12:00:00 UTC, as a phone stores it; here the zone is UTC+1.
  for (const auto& [hours, day] : {std::pair{23.5, 0}, std::pair{24.0, 2}}) {
    sw::Prefs::deleteAll();
    Keys::PreviousBonus.set(1);
    Keys::BonusTaken.set("true");
    sw::Prefs::setString("LastDayTimeA", "-8584035796854775808");
    // The stored 12:00 UTC is 13:00 here, and the hours are added to that. Read as local time by
    // mistake, the stamp would be an hour older, and 23.5 hours would count as 24.5 and offer day
    // 2 too early.
    startAt(sw::DateTime{2026, 12, 23, 13, 0, 0}.addHours(hours), 60);
    EXPECT_EQ(bonus().BonusAt_Day, day) << hours << " h later";
  }
}

TEST_F(DailyBonus, ADamagedStoredMomentIsLoggedAndCountsFromTheStart) {
  Keys::PreviousBonus.set(4);
  Keys::BonusTaken.set("true");
  sw::Prefs::setString("LastDayTimeA", "not a time");
  startAt({2026, 12, 24, 9, 0, 0});
  EXPECT_TRUE(warned("LastDayTimeA \"not a time\" is damaged"));
  // The unreadable text is replaced by the moment of this start, so the wait begins here and not
  // at some default date.
  EXPECT_EQ(storedtime::unpack(sw::Prefs::getString("LastDayTimeA", "")), (sw::DateTime{2026, 12, 24, 9, 0, 0}));
  EXPECT_EQ(bonus().BonusAt_Day, 0);
  // 24 hours after the replaced stamp the calendar goes on from the stored day 4 to day 5; the
  // damage costs waiting time but not the position.
  restartAfter(24);
  EXPECT_EQ(bonus().BonusAt_Day, 5);
}

TEST_F(DailyBonus, AStoredDayZeroIsOfferedAsDayOne) {
  // An edited or damaged store.
  offered(0, {2026, 12, 24, 9, 0, 0});
  startAt({2026, 12, 24, 10, 0, 0});
  // One hour after the stamp no new day is due, so the 1 comes from lifting the stored 0 and not
  // from a step forward.
  EXPECT_EQ(bonus().BonusAt_Day, 1);
  untilPopup();
  EXPECT_TRUE(shown(claim(1)));
  const int before = coins();
  press(claim(1));
  EXPECT_EQ(coins() - before, 100);
}

}  // namespace
}  // namespace rewards_test
