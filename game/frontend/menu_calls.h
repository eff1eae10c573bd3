#pragma once
// What the menu's behaviours ask of other subsystems: the music and the click of the shared sound
// manager, and an interstitial from the ad manager. Each call is skipped while its manager is
// absent.
#include "ads/ad_manager.h"
#include "audio/sound_calls.h"

namespace frontend {

using sounds::click;
using sounds::playSound;
using sounds::stopAllSounds;

// The ad manager's NormalIntertitialAd: an interstitial when one is ready.
inline void requestInterstitial() {
  if (AdManager* ads = AdManager::Instance) ads->NormalIntertitialAd();
}

}  // namespace frontend
