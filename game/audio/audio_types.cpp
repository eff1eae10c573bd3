/*
 * Enters the four audio behaviours in the type registry and puts back the statics that three of
 * them keep; SoundVolumeFade has no state to reset.
 */
#include "audio/audio_types.h"

#include "audio/sound_btn.h"
#include "audio/sound_manager.h"
#include "audio/sounds_manager.h"
#include "audio/volume_fade.h"

void registerAudioTypes() {
  auto& r = sw::registry();
  r.add<SoundManager>("SoundManager");
  r.add<SoundBtn>("SoundBtn");
  r.add<SoundsManager>("SoundsManager");
  r.add<SoundVolumeFade>("SoundVolumeFade");
}

void resetAudioProcessState() {
  SoundManager::resetProcessState();
  SoundBtn::resetProcessState();
  SoundsManager::resetProcessState();
}
