#pragma once
// What other behaviours ask of the shared sound manager: its music and its click. Each call is
// skipped while the manager is absent.
#include "audio/sound_manager.h"

namespace sounds {

using Source = sw::Ref<sw::AudioSource> SoundManager::*;

inline void playSound(Source source) {
  if (SoundManager* m = SoundManager::myScript) m->PlaySound(m->*source);
}
inline void stopAllSounds() {
  if (SoundManager* m = SoundManager::myScript) m->StopAll();
}
inline void click() { playSound(&SoundManager::Sound_Button); }

}  // namespace sounds
