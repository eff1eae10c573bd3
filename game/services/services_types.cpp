/*
 * Enters the service behaviours in the type registry and resets the state they keep for the
 * process. A new behaviour with static state needs a line in both functions.
 */
#include "services/services_types.h"

#include "platform/registry.h"
#include "services/achievement_manager.h"
#include "services/firebase_events.h"
#include "services/firebase_remote_configuration.h"
#include "services/google_play_gamesmanager.h"
#include "services/gpgs_ids.h"
#include "services/leader_board_manager.h"

void registerServicesTypes() {
  sw::registry().add<FirebaseRemoteConfiguration>("FirebaseRemoteConfiguration");
  sw::registry().add<FirebaseEvents>("FirebaseEvents");
  sw::registry().add<GooglePlayGamesmanager>("GooglePlayGamesmanager");
  sw::registry().add<LeaderBoardManager>("LeaderBoardManager");
  sw::registry().add<AchievementManager>("AchievementManager");
  // The registered name differs from the class name, because GPGSIds is already the namespace that
  // holds the ids.
  sw::registry().add<GPGSIdsSettings>("GPGSIds");
}

void resetServicesProcessState() {
  FirebaseRemoteConfiguration::resetProcessState();
  FirebaseEvents::resetProcessState();
  GooglePlayGamesmanager::resetProcessState();
  LeaderBoardManager::resetProcessState();
  AchievementManager::resetProcessState();
  GPGSIds::resetProcessState();
}
