/*
 * Binds four behaviour classes to their registry names and clears their static state through their
 * own resets; a new behaviour with a static instance needs a line in both functions.
 */
#include "rewards/rewards_types.h"

#include "platform/registry.h"
#include "rewards/daily_bonus_manager.h"
#include "rewards/daily_bonus_menu_manager.h"
#include "rewards/pop_up_handler.h"
#include "rewards/time_manager.h"

void registerRewardsTypes() {
  auto& r = sw::registry();
  r.add<DailyBonusManager>("DailyBonusManager");
  r.add<DailyBonusMenuManager>("DailyBonusMenuManager");
  r.add<PopUpHandler>("PopUpHandler");
  r.add<TimeManager>("TimeManager");
}

void resetRewardsProcessState() {
  DailyBonusManager::resetProcessState();
  DailyBonusMenuManager::resetProcessState();
  PopUpHandler::resetProcessState();
  TimeManager::resetProcessState();
}
