/*
 * Fans two process-wide jobs out to the subsystems: registering their types with the registry, and
 * returning their statics to start values. A new subsystem has to be added here to take part in
 * either.
 */
#include "game_types.h"

#include "ads/ads_types.h"
#include "audio/audio_types.h"
#include "frontend/frontend_types.h"
#include "frontend/loading/loading_types.h"
#include "ingame_ui/ingame_ui_types.h"
#include "level/camera_types.h"
#include "level/hazards/hazard_types.h"
#include "level/level_types.h"
#include "level/traffic/traffic_types.h"
#include "rewards/rewards_types.h"
#include "services/services_types.h"
#include "state/state_types.h"
#include "ui_anim/ui_anim_types.h"

void registerGameTypes() {
  // Stays true through resetGameProcessState, so a later call in the same real process returns
  // early instead of registering the types twice.
  static bool done = false;
  if (done) return;
  done = true;
  registerStateTypes();
  registerLevelTypes();
  registerHazardTypes();
  registerTrafficTypes();
  registerCameraTypes();
  registerInGameUiTypes();
  registerAudioTypes();
  registerLoadingTypes();
  registerFrontendTypes();
  registerUiAnimTypes();
  registerAdsTypes();
  registerServicesTypes();
  registerRewardsTypes();
}

void resetGameProcessState() {
  resetStateProcessState();
  resetInGameUiProcessState();
  resetAudioProcessState();
  resetLoadingProcessState();
  resetUiAnimProcessState();
  resetAdsProcessState();
  resetServicesProcessState();
  resetRewardsProcessState();
}
