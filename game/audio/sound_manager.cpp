/*
 * Plays and stops a fixed set of sources, reached by reference from code or by field name through
 * the registered operations. The by-name calls look the source up in sourceNamed and hand it to
 * PlaySound or StopSound, so both routes follow the same rules. Code reaches the surviving copy
 * through myScript, which is set only when the claim on Is_Created succeeds.
 */
#include "audio/sound_manager.h"

#include "platform/log.h"
#include "state/scene_survivor.h"

void SoundManager::awake() {
  // A later scene that brings its own copy leaves the first one playing.
  if (surviveSceneLoadsOnce(*this, Is_Created)) myScript = this;
}

void SoundManager::onDestroy() {
  // A copy that never published itself passes here too and must leave the survivor's pointer
  // alone.
  if (myScript == this) myScript = nullptr;
}

void SoundManager::PlaySound(const sw::Ref<sw::AudioSource>& source) {
  if (!source) {
    sw::log::warning("SoundManager on {}: a sound to play is not set", gameObject()->path());
    return;
  }
  // To restart a running source, stop it first.
  if (!source->isPlaying()) source->play();
}

void SoundManager::StopSound(const sw::Ref<sw::AudioSource>& source) {
  if (source) source->stop();
}

void SoundManager::StopAll() {
  // A new source field belongs in this list, in the table of sourceNamed and in describe; left out
  // here, it would play on through StopAll.
  for (const auto* s : {&Sound_Menu, &Sound_Button, &Sound_LC, &Sound_LF, &Sound_InGameBG, &Sound_LS, &Sound_Garage})
    StopSound(*s);
}

// Null means an unknown name. A known name whose source is not set gives a pointer to an empty
// reference, which PlaySound reports and StopSound skips. The match is exact, so "sound_menu" is
// not found.
const sw::Ref<sw::AudioSource>* SoundManager::sourceNamed(const std::string& field) const {
  struct Entry {
    const char* name;
    const sw::Ref<sw::AudioSource>* source;
  };
  const Entry table[] = {{"Sound_Menu", &Sound_Menu},         {"Sound_Button", &Sound_Button},
                         {"Sound_LC", &Sound_LC},             {"Sound_LF", &Sound_LF},
                         {"Sound_InGameBG", &Sound_InGameBG}, {"Sound_LS", &Sound_LS},
                         {"Sound_Garage", &Sound_Garage}};
  for (const Entry& e : table)
    if (field == e.name) return e.source;
  sw::log::warning("SoundManager has no sound '{}'", field);
  return nullptr;
}

void SoundManager::playByName(const std::string& field) {
  if (const auto* s = sourceNamed(field)) PlaySound(*s);
}

void SoundManager::stopByName(const std::string& field) {
  if (const auto* s = sourceNamed(field)) StopSound(*s);
}

void SoundManager::resetProcessState() {
  myScript = nullptr;
  Is_Created = false;
}

void SoundManager::describe(sw::TypeBuilder<SoundManager>& t) {
  t.field("Sound_Menu", &SoundManager::Sound_Menu);
  t.field("Sound_Button", &SoundManager::Sound_Button);
  t.field("Sound_LC", &SoundManager::Sound_LC);
  t.field("Sound_LF", &SoundManager::Sound_LF);
  t.field("Sound_InGameBG", &SoundManager::Sound_InGameBG);
  t.field("Sound_LS", &SoundManager::Sound_LS);
  t.field("Sound_Garage", &SoundManager::Sound_Garage);
  t.staticField<bool>("Is_Created", [] { return Is_Created; });
  t.op("PlaySound", &SoundManager::playByName);
  t.op("StopSound", &SoundManager::stopByName);
  t.op("StopAll", &SoundManager::StopAll);
}
