#pragma once
// What the menu's behaviours ask of other subsystems: the music and the click of the shared sound
// manager, and an interstitial from the ad manager. Each call is skipped while its manager is
// absent.
#include "audio/sound_manager.h"

namespace frontend {

using SoundSource = sw::Ref<sw::AudioSource> SoundManager::*;

inline void playSound(SoundSource source) {
  if (SoundManager* m = SoundManager::myScript) m->PlaySound(m->*source);
}
inline void stopAllSounds() {
  if (SoundManager* m = SoundManager::myScript) m->StopAll();
}
inline void click() { playSound(&SoundManager::Sound_Button); }

// The ad manager's NormalIntertitialAd: an interstitial when one is ready.
void requestInterstitial();

}  // namespace frontend
