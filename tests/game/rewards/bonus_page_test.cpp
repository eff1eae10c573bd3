// The main menu's daily-bonus button and page on the real menu scene: the button's two states
// and its countdown, the claim button the page shows in each state, the way to the special
// vehicle, the coin counting and the coin animation of the double panel's close.
#include <gtest/gtest.h>

#include "frontend/menu_ui_manager.h"
#include "frontend/upgrade_vechicle.h"
#include "platform/prefs.h"
#include "rewards_fixture.h"
#include "state/pref_keys.h"
#include "state/static_variables.h"
#include "state/stored_time.h"

namespace rewards_test {
namespace {

// Scene paths; the day number and the part's name are appended to the first. Days 1 to 7 have a
// claim button each, and later days share the seven-plus one.
constexpr const char* kDays = "/Canvas/DailyReward/Days/Day_";
constexpr const char* kSevenPlus = "/Canvas/DailyReward/Claim_7Plus";

// dayPart(3, "Claim") gives "/Canvas/DailyReward/Days/Day_3/Claim".
std::string dayPart(int day, const char* part) { return kDays + std::to_string(day) + "/" + part; }

// Both helpers go through page() at each call, so no reference is kept across another startAt.
class BonusPage : public RewardsTest {
 protected:
  sw::GameObject& face() { return *page()._spriteChange; }
  sw::Text& countdown() { return *page()._dailyBonusTime; }
};

TEST_F(BonusPage, TheCountdownCountsToMidnightAsTheButtonHasAlwaysShownIt) {
  // A bonus already taken on the same date: the state in which the button shows the countdown and
  // not the offer.
  Keys::PreviousBonus.set(1);
  Keys::BonusTaken.set("true");
  Keys::LastDayTime.set(storedtime::pack({2026, 12, 24, 0, 0, 0}));
  startAt({2026, 12, 24, 13, 45, 10});
  // Each field is taken from 24, 60 or 60 on its own, with no carry between them: 13:45:10 gives
  // 24-13, 60-45 and 60-10, so "11:15:50", and midnight gives "24:60:60". Working from the total
  // seconds left would change these texts.
  const std::pair<sw::DateTime, const char*> cases[] = {
      {{2026, 12, 24, 13, 45, 10}, "11:15:50"}, {{2026, 12, 24, 0, 0, 0}, "24:60:60"}, {{2026, 12, 24, 23, 59, 59}, "01:01:01"}};
  for (const auto& [when, text] : cases) {
    setClock(when);
    // The text follows the clock only when a frame runs.
    frames(1);
    EXPECT_TRUE(countdown().enabled());
    EXPECT_EQ(countdown().text(), text) << when.toString();
  }
  EXPECT_FALSE(face().getComponent<sw::Animator>()->enabled());
}

TEST_F(BonusPage, AWaitingBonusLightsTheButton) {
  startAt({2026, 12, 24, 9, 0, 0});
  untilPopup();
  ASSERT_EQ(Keys::DailyBonusButton.get(), 1);
  // The stored button state is set by now; the frame lets the page turn it into the sprite,
  // animation and enabled parts checked below.
  frames(1);
  EXPECT_TRUE(shown(page()._dailyBonusButton));
  EXPECT_EQ(face().getComponent<sw::Image>()->sprite(), page()._activate);
  EXPECT_TRUE(face().getComponent<sw::Animator>()->enabled());
  EXPECT_TRUE(face().getComponent<sw::Button>()->interactable());
  EXPECT_FALSE(countdown().enabled());
  // The collect turns it to the countdown at once.
  press(dayPart(1, "Claim"));
  EXPECT_TRUE(countdown().enabled());
  EXPECT_FALSE(face().getComponent<sw::Animator>()->enabled());
}

TEST_F(BonusPage, ThePageShowsTheClaimButtonOfTheDayOnOfferOrOfTheNextOne) {
  const sw::DateTime t0{2026, 12, 24, 9, 0, 0};
  struct Case {
    const char* name;
    int storedDay;   // day offered at t0
    bool collected;  // ... and collected then
    int dayNumber;   // "DayNumberG"
    int button;      // claim button shown: 1..7, 0 the seven-plus one
    int slot;        // calendar slot filled
  };
  // The button is the one after `dayNumber`, or the seven-plus one past day 7: 2 gives button 3
  // whether day 3 is on offer or day 2 was just collected, and 8 gives 0. The slot equals
  // `dayNumber` but stops at 6. With slot 2 the tick is on day 2 and the next-day label on day 4;
  // with slot 6 the label would fall on day 8, so none shows.
  const Case cases[] = {
      {"day 3 on offer", 3, false, 2, 3, 2},
      {"day 9 on offer", 9, false, 8, 0, 6},
      {"collected, 2 collected so far", 2, true, 2, 3, 2},
      {"collected, 8 collected so far", 9, true, 8, 0, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Drops the coins and reward records of the case before, which would otherwise carry over into
    // this one.
    sw::Prefs::deleteAll();
    Keys::PreviousBonus.set(c.storedDay);
    Keys::BonusTaken.set(c.collected ? "true" : "false");
    Keys::DayNumber.set(c.dayNumber);
    Keys::LastDayTime.set(storedtime::pack(t0));
    // Keeps the welcome popup of a first start out of the way.
    Keys::WelcomeRewardTaken.set("true");
    // One hour on is still the same date, so the stored day is neither advanced nor offered anew
    // as another day.
    startAt(t0.addHours(1));
    press("/Canvas/MainMenu/DailyBonus/Face");
    EXPECT_TRUE(shown("/Canvas/DailyReward"));
    for (int d = 1; d <= 7; ++d) EXPECT_EQ(shown(dayPart(d, "Claim")), d == c.button) << "day " << d;
    EXPECT_EQ(shown(kSevenPlus), c.button == 0);
    // The slot: the next-day label after it (none after the last), the tick before it.
    for (int d = 1; d <= 7; ++d) EXPECT_EQ(shown(dayPart(d, "Tomorrow")), d == c.slot + 2) << "day " << d;
    EXPECT_TRUE(shown(dayPart(c.slot, "Tick")));
    // Lets the page finish growing to full scale.
    seconds(0.3f);
    EXPECT_FLOAT_EQ(page()._dailyBonusPannel->transform().localScale().x, 1.f);
    if (c.button != 0) {
      // After today's collect the next day's button is tomorrow's: seen, but it takes no tap.
      auto* claim = at(dayPart(c.button, "Claim"))->getComponent<sw::Button>();
      EXPECT_EQ(claim->interactable(), !c.collected);
      const int before = coins();
      if (c.collected) {
        EXPECT_FALSE(claim->click());
        seconds(0.3f);
        EXPECT_EQ(coins(), before);
        EXPECT_FALSE(shown("/Canvas/PopUpBG")) << "no dark background over the menu";
      }
    }
  }
}

TEST_F(BonusPage, TheSpecialVehicleButtonAppearsAfterTheFirstPlay) {
  // The key is set before startAt, so each value gets a menu start of its own.
  for (int visited : {0, 1}) {
    Keys::FirstVisit.set(visited);
    startAt({2026, 12, 24, 9, 0, 0});
    EXPECT_EQ(shown("/Canvas/MainMenu/SpecialCar"), visited == 1);
    EXPECT_EQ(shown("/Canvas/MainMenu/SpecialCarLabel"), visited == 1);
  }
}

TEST_F(BonusPage, PlayWithTheSpecialVehicleOpensTheGarageOnIt) {
  Keys::FirstVisit.set(1);
  startAt({2026, 12, 24, 9, 0, 0});
  // Switched off beforehand, so that finding it enabled below proves the press did it and not the
  // scene's own setting.
  at("/Canvas/Garage/Back")->getComponent<sw::Image>()->setEnabled(false);
  press("/Canvas/MainMenu/SpecialCar");
  frames(1);
  EXPECT_EQ(StaticVariables::_iSelectedVechicle(), UpgradeVechicle::kSpecialVehicle);
  EXPECT_EQ(Keys::DisableNewCar.get(), 1);
  UpgradeVechicle& garage = *UpgradeVechicle::Instance;
  EXPECT_EQ(garage.CurrentCarIndex, UpgradeVechicle::kSpecialVehicle);
  // Only the special vehicle may be active, or two vehicles would stand in the garage together.
  for (int i = 0; i < static_cast<int>(garage.Cars.size()); ++i)
    EXPECT_EQ(shown(garage.Cars[i]), i == UpgradeVechicle::kSpecialVehicle) << "vehicle " << i;
  EXPECT_EQ(MenuUIManager::Instance->CurrentGameState, MenuUIManager::GameState::Garage);
  EXPECT_FALSE(shown("/Canvas/MainMenu"));
  EXPECT_TRUE(at("/Canvas/Garage/Back")->getComponent<sw::Image>()->enabled());
  EXPECT_FALSE(shown("/Canvas/Garage/Play")) << "locked for 24 hours";
}

TEST_F(BonusPage, CountingCoinsAddsOneAFrame) {
  startAt({2026, 12, 24, 9, 0, 0});
  page()._scoreToUpdate = 50;
  const int before = coins();
  page().AddingScoreEnCall();
  // Frame by frame at first, to show that the coins arrive one at a time and not as a lump sum.
  for (int f = 1; f <= 3; ++f) {
    frames(1);
    EXPECT_EQ(coins() - before, f);
  }
  // 3 + 60 = 63 frames are more than the 50 coins need, so the count has to stop by itself at the
  // amount.
  frames(60);
  EXPECT_EQ(coins() - before, 50);
  EXPECT_EQ(textOf("/Canvas/MainMenu/Coins/Value"), std::to_string(coins()));
  // With nothing to add, not even a first coin may be paid: the total stays at 50.
  page()._scoreToUpdate = 0;
  page().AddingScoreEnCall();
  frames(2);
  EXPECT_EQ(coins() - before, 50);
}

TEST_F(BonusPage, ClosingTheDoublePanelPlaysTheFiveStepCoinAnimation) {
  startAt({2026, 12, 24, 9, 0, 0});
  // Raised by hand in place of a claim, so that the close can be seen to clear it.
  StaticVariables::_onClaimButtonClick = true;
  page().CloseClaimPannel();
  EXPECT_FALSE(StaticVariables::_onClaimButtonClick);
  const auto& img = page()._coinImages;
  // One digit for each coin image in list order, 1 when it is shown, so a whole step is compared
  // as one string.
  auto state = [&] {
    std::string s;
    for (auto& i : img) s += shown(i) ? '1' : '0';
    return s;
  };
  EXPECT_EQ(state(), "10000");
  // The first coin shows at the close itself. Then, every 0.2 s, the second joins it, the third
  // replaces both, the fourth and fifth join the third, and all go out at 1.0 s.
  const char* steps[] = {"11000", "00100", "00110", "00111", "00000"};
  for (const char* expected : steps) {
    seconds(0.2f);
    EXPECT_EQ(state(), expected);
  }
}

}  // namespace
}  // namespace rewards_test
