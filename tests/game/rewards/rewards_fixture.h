#pragma once
// The real menu scene on a temp profile with the wall clock in the test's hands: each process
// start (`startAt`) sets the clock first, then launches and runs until the menu is in front.
// The level scene is an empty stand-in.
#include <string>

#include "platform/app.h"
#include "platform/scene.h"
#include "rewards/daily_bonus_manager.h"
#include "rewards/daily_bonus_menu_manager.h"
#include "rewards/pop_up_handler.h"
#include "rewards/time_manager.h"
#include "support/game_fixture.h"

namespace rewards_test {

class RewardsTest : public sw::test::EngineTest {
 protected:
  void SetUp() override;

  // A new process on the same profile with the local clock at `local`, run to the menu (its
  // managers' first frames done, the daily-bonus popup not yet due).
  void startAt(sw::DateTime local, int utcOffsetMinutes = 0);
  // The same, `hours` after the moment the last start's clock stood at.
  void restartAfter(double hours) { startAt(clockAt_.addHours(hours), offset_); }
  // Runs game time until the daily-bonus popup is due and has opened.
  void untilPopup();
  void moveClock(double hours);
  // Called at each process start before the game is launched (to listen from its first event).
  virtual void engineStarted() {}
  void setClock(sw::DateTime local);

  DailyBonusManager& bonus() { return *DailyBonusManager::myScript; }
  DailyBonusMenuManager& page() { return *DailyBonusMenuManager::_instance; }
  PopUpHandler& popups() { return *PopUpHandler::Instance; }
  static sw::GameObject* at(const std::string& path);
  static bool shown(const std::string& path);
  static bool shown(const sw::Ref<sw::GameObject>& o) { return o && o->activeSelf(); }
  static void press(const std::string& path);
  static std::string textOf(const std::string& path);
  static int coins();
  bool warned(const std::string& text) const;

  sw::DateTime clockAt_{2026, 12, 24, 9, 0, 0};
  int offset_ = 0;
  double menuSeconds_ = 0;  // game time the menu had run at the end of startAt
};

}  // namespace rewards_test
