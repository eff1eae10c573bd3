// TimeManager on the real menu scene: the special vehicle's unlock moment stored at the first
// start and kept, the garage's countdown, the button and the unlock flag following the clock.
#include <gtest/gtest.h>

#include "frontend/upgrade_vechicle.h"
#include "platform/prefs.h"
#include "rewards_fixture.h"
#include "state/pref_keys.h"

namespace rewards_test {
namespace {

class SpecialTimer : public RewardsTest {
 protected:
  TimeManager& timer() { return *TimeManager::_instance; }
  sw::Text& text() { return *timer()._timeText_garage; }
  bool clickable() { return timer()._specialCarButton_garage->interactable(); }
  bool unlocked() { return UpgradeVechicle::Instance->specialCarUnlocked; }
  // The garage on the special vehicle, where its countdown is shown.
  void onSpecialVehicle() {
    UpgradeVechicle::Instance->CurrentCarIndex = UpgradeVechicle::kSpecialVehicle - 1;
    UpgradeVechicle::Instance->BtnAct_NextVehicle();
    frames(1);
  }
};

TEST_F(SpecialTimer, TheFirstStartCountsDownADayThenUnlocks) {
  startAt({2026, 12, 24, 10, 0, 0});
  EXPECT_EQ(Keys::FirstTimerSet.get(), 1);
  EXPECT_EQ(sw::Prefs::getString("TimeCounter", ""), "2026-12-25T10:00:00");
  moveClock(1.0 / 3600);
  onSpecialVehicle();
  EXPECT_EQ(text().text(), "UNLOCK TIME: 23:59:59");
  EXPECT_FALSE(clickable());
  EXPECT_FALSE(unlocked());
  EXPECT_FALSE(at("/Canvas/Garage/Play")->activeSelf());

  setClock({2026, 12, 25, 8, 54, 53});
  frames(1);
  EXPECT_EQ(text().text(), "UNLOCK TIME: 01:05:07");

  setClock({2026, 12, 25, 10, 0, 1});
  frames(1);
  EXPECT_FALSE(text().enabled());
  EXPECT_TRUE(clickable());
  EXPECT_TRUE(unlocked());
}

TEST_F(SpecialTimer, ALaterStartKeepsTheMomentAndTheClockDecides) {
  startAt({2026, 12, 24, 10, 0, 0});
  restartAfter(5);
  EXPECT_EQ(sw::Prefs::getString("TimeCounter", ""), "2026-12-25T10:00:00");
  EXPECT_EQ(timer()._added, (sw::DateTime{2026, 12, 25, 10, 0, 0}));
  onSpecialVehicle();
  EXPECT_EQ(text().text(), "UNLOCK TIME: 19:00:00");
  moveClock(24);
  frames(1);
  EXPECT_TRUE(unlocked());
  EXPECT_FALSE(text().enabled());
  // Set back before the moment: locked again; the countdown text stays off.
  moveClock(-24);
  frames(1);
  EXPECT_FALSE(unlocked());
  EXPECT_FALSE(clickable());
  EXPECT_FALSE(text().enabled());
  EXPECT_EQ(sw::Prefs::getString("TimeCounter", ""), "2026-12-25T10:00:00");
}

TEST_F(SpecialTimer, AnUnreadableMomentCountsAsPassed) {
  Keys::FirstTimerSet.set(1);
  sw::Prefs::setString("TimeCounter", "25.12.2026 10:00:00");
  startAt({2026, 12, 24, 10, 0, 0});
  EXPECT_TRUE(warned("unreadable"));
  EXPECT_TRUE(unlocked());
  EXPECT_TRUE(clickable());
  EXPECT_EQ(sw::Prefs::getString("TimeCounter", ""), "25.12.2026 10:00:00") << "never rewritten";
}

}  // namespace
}  // namespace rewards_test
