// What the menu's popups tell the game's event feed, on the real menu scene: the welcome popup
// and the daily bonus are told due while their delayed showing is pending, and the daily bonus
// tells the day it offers with the button that claims it.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/game_events.h"
#include "rewards_fixture.h"
#include "state/pref_keys.h"
#include "state/stored_time.h"

namespace rewards_test {
namespace {

class PopupEvents : public RewardsTest {
 protected:
  // Each process start has a feed of its own.
  void engineStarted() override {
    due.clear();
    subscription_ = std::make_unique<sw::GameEvents::Subscription>([this](const sw::GameEvent& e) { record(e); });
  }
  void TearDown() override {
    subscription_.reset();
    RewardsTest::TearDown();
  }
  void record(const sw::GameEvent& e) {
    if (e.kind == sw::GameEvent::Kind::PageDue) {
      ASSERT_TRUE(e.object);
      due[e.page] += e.due ? 1 : -1;
      EXPECT_GE(due[e.page], 0) << "told over more often than due";
    } else if (e.kind == sw::GameEvent::Kind::BonusOffered) {
      ASSERT_EQ(e.buttons.size(), 1u);
      EXPECT_EQ(e.buttons[0].action, sw::PageAction::Claim);
      offers.push_back({e.number, e.buttons[0].object->path()});
    }
  }
  // The showings told due, as the scheduler has them pending.
  void expectDueAsPending(const char* when) {
    SCOPED_TRACE(when);
    EXPECT_EQ(due[sw::PageKind::DailyReward] > 0, bonus().isInvoking("ShowBonus"));
    EXPECT_EQ(due[sw::PageKind::WelcomeReward] > 0, popups().isInvoking("PopUpWelcome_In"));
  }

  std::map<sw::PageKind, int> due;
  struct Offer {
    int day;
    std::string claim;
    bool operator==(const Offer&) const = default;
  };
  std::vector<Offer> offers;

 private:
  std::unique_ptr<sw::GameEvents::Subscription> subscription_;
};

TEST_F(PopupEvents, TheWelcomePopupAndTheDailyBonusAreToldDueExactlyWhileTheirShowingIsPending) {
  startAt({2026, 12, 24, 9, 0, 0});
  EXPECT_GT(due[sw::PageKind::DailyReward], 0);
  EXPECT_GT(due[sw::PageKind::WelcomeReward], 0);
  bool secondCheck = false;
  for (int frame = 0; frame < 300; ++frame) {
    expectDueAsPending("each frame");
    if (HasFailure()) return;
    // A second check of the day while the first showing is pending: two showings pending.
    if (!secondCheck && bonus().isInvoking("ShowBonus")) {
      secondCheck = bonus().CheckDailyBonus();
      EXPECT_EQ(due[sw::PageKind::DailyReward], 2);
    }
    frames(1);
  }
  EXPECT_TRUE(secondCheck);
  EXPECT_EQ(due[sw::PageKind::DailyReward], 0);
  EXPECT_EQ(due[sw::PageKind::WelcomeReward], 0);
  EXPECT_EQ(offers, (std::vector<Offer>{{1, "/Canvas/DailyReward/Days/Day_1/Claim"}})) << "the second showing is not told";
}

TEST_F(PopupEvents, TheDayOnOfferIsToldWithTheButtonThatClaimsIt) {
  const sw::DateTime t0{2026, 12, 24, 9, 0, 0};
  struct Case {
    int day;
    const char* claim;
  };
  for (Case c : {Case{3, "/Canvas/DailyReward/Days/Day_3/Claim"}, {7, "/Canvas/DailyReward/Days/Day_7/Claim"},
                 {8, "/Canvas/DailyReward/Claim_7Plus"}}) {
    SCOPED_TRACE(c.day);
    offers.clear();
    Keys::PreviousBonus.set(c.day);
    Keys::BonusTaken.set("false");
    Keys::LastDayTime.set(storedtime::pack(t0));
    startAt(t0.addHours(1));  // the same day again
    untilPopup();
    EXPECT_EQ(offers, (std::vector<Offer>{{c.day, c.claim}}));
    EXPECT_TRUE(shown(c.claim));
  }
}

}  // namespace
}  // namespace rewards_test
