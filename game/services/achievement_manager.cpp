/*
 * Passes level progress and the request for the achievements screen on to the platform's game
 * services; without such a service both calls do nothing.
 */
#include "services/achievement_manager.h"

#include "platform/game_services.h"
#include "platform/scene.h"
#include "platform/services.h"
#include "services/gpgs_ids.h"
#include "services/leader_board_manager.h"
#include "state/static_variables.h"

void AchievementManager::awake() {
  if (!_instance) _instance = this;
  else if (_instance != this) sw::Component::destroy(gameObject());  // goes at the end of the frame
  gameObject()->dontDestroyOnLoad();
}

// A surplus copy is destroyed too, and the comparison keeps it from clearing the pointer to the
// instance in use.
void AchievementManager::onDestroy() {
  if (_instance == this) _instance = nullptr;
}

void AchievementManager::CheckAchivements() {
  sw::GameServicesPlatform* c = sw::Services::gameServices();
  if (!c) return;
  // Independent tests: a level past 50 reports all three, each time it is completed.
  const int n = StaticVariables::_iSelectedLevel();
  // Level 9 reports nothing, 10 the first, 30 the first two. The selected level must still be the
  // completed one when this runs.
  if (n > 9) c->reportProgress(GPGSIds::achievement_crazy_drive, 100.0, nullptr);
  if (n >= 30) c->reportProgress(GPGSIds::achievement_freak_drive, 100.0, nullptr);
  if (n >= 50) c->reportProgress(GPGSIds::achievement_top_class_drive, 100.0, nullptr);
}

void AchievementManager::ShowAchivemnts() {
  sw::GameServicesPlatform* c = sw::Services::gameServices();
  if (!c) return;
  // A signed-out player is sent to Login() first, but the screen is requested either way.
  if (!c->isSignedIn() && LeaderBoardManager::_instance) LeaderBoardManager::_instance->Login();
  c->showAchievements();
}

void AchievementManager::describe(sw::TypeBuilder<AchievementManager>& t) {
  using A = AchievementManager;
  t.op("CheckAchivements", &A::CheckAchivements);
  t.op("ShowAchivemnts", &A::ShowAchivemnts);
}
