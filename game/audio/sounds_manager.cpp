/*
 * Plays a bank of sounds by id or by source and leaves the shaping of their volume to
 * SoundVolumeFade. The id form only picks a source, a volume rule and its numbers; the three
 * source forms start the source and then schedule a fade or set the volume. Stopping is a fade to
 * silence, so every later start has to bring the volume up again, which each of the three forms
 * does in its own way. The bank is shared through myScript and survives scene loads.
 */
#include "audio/sounds_manager.h"

#include "audio/volume_fade.h"
#include "state/scene_survivor.h"

namespace {

// Volumes are fractions of full volume, and times are in seconds.
constexpr float kMusicVolume = 0.65f;
constexpr float kMusicDelaySeconds = 1.0f;
constexpr float kMusicFadeSeconds = 0.5f;
constexpr float kFullFadeSeconds = 1.0f;
constexpr float kHitVolume = 0.4f;
constexpr float kPlayLoopVolume = 0.05f;
constexpr float kStopFadeSeconds = 1.0f;

void startFromTheBeginning(sw::AudioSource& source, bool loop) {
  source.setLoop(loop);
  source.play();
}

}  // namespace

void SoundsManager::awake() {
  // The bank lives in a scene that loads again and again; a copy that finds the bank already
  // there removes itself instead of piling up another survivor.
  surviveSceneLoadsOnce(*this, myScript);
}

void SoundsManager::onDestroy() {
  if (myScript == this) myScript = nullptr;
}

void SoundsManager::PlaySound(Sounds id, bool loop) {
  using S = Sounds;
  switch (id) {
    // Four arguments choose the delayed fade: the music runs at once, starts to change its volume
    // after 1 s and reaches 0.65 after 1.5 s.
    case S::MenuBG: return PlaySound(Sound_MenuBG, kMusicVolume, kMusicDelaySeconds, loop);
    case S::UpgradeBG: return PlaySound(Sound_UpgradeBG, kMusicVolume, kMusicDelaySeconds, loop);
    // Two arguments choose the fade to full volume: a source left at silence is at half volume
    // after 0.5 s and at full after 1 s.
    case S::BtnAct: return PlaySound(Sound_BtnAct, loop);
    case S::LC: return PlaySound(Sound_LC, loop);
    case S::LF: return PlaySound(Sound_LF, loop);
    case S::PlayAreaBG: return PlaySound(Sound_PlayAreaBG, loop);
    // A volume and a loop flag choose the form without a fade, so even the first moment of a hit
    // has its final volume. Dropping the flag would still compile: the volume would then convert
    // to the bool of the two-argument form.
    case S::Punch1: return PlaySound(Sound_Punch1, kHitVolume, loop);
    case S::Punch2: return PlaySound(Sound_Punch2, kHitVolume, loop);
    case S::Kick1: return PlaySound(Sound_Kick1, kHitVolume, loop);
    case S::Kick2: return PlaySound(Sound_Kick2, kHitVolume, loop);
    case S::PlayerDie: return PlaySound(Sound_PlayerDie, kHitVolume, loop);
    case S::SpecialPunch: return PlaySound(Sound_SpecailPunch, kHitVolume, loop);
    case S::PlayBG1: return PlaySound(Sound_PlayBG1, kPlayLoopVolume, loop);
    case S::PlayBG2: return PlaySound(Sound_PlayBG2, kPlayLoopVolume, loop);
    case S::PlayBG3: return PlaySound(Sound_PlayBG3, kPlayLoopVolume, loop);
    case S::PlayBG4: return PlaySound(Sound_PlayBG4, kPlayLoopVolume, loop);
    case S::PlayBG5: return PlaySound(Sound_PlayBG5, kPlayLoopVolume, loop);
    case S::PlayBG6: return PlaySound(Sound_PlayBG6, kPlayLoopVolume, loop);
    // With no default case, a compiler can warn about an id that was added without a rule.
    case S::None: return;
  }
}

void SoundsManager::PlaySound(const sw::Ref<sw::AudioSource>& source, float vol, float delay, bool loop) {
  if (!source) return;
  startFromTheBeginning(*source, loop);
  // The source already runs during the delay, so that stretch is heard at whatever volume it has
  // by then.
  SoundVolumeFade::fade(*source, vol, kMusicFadeSeconds, delay);
}

void SoundsManager::PlaySound(const sw::Ref<sw::AudioSource>& source, bool loop) {
  if (!source) return;
  startFromTheBeginning(*source, loop);
  SoundVolumeFade::fade(*source, 1.0f, kFullFadeSeconds, 0);
}

void SoundsManager::PlaySound(const sw::Ref<sw::AudioSource>& source, float vol, bool loop) {
  if (!source) return;
  startFromTheBeginning(*source, loop);
  // A fade still under way would take the volume away again.
  SoundVolumeFade::stop(*source);
  source->setVolume(vol);
}

void SoundsManager::StopSound(const sw::Ref<sw::AudioSource>& source) {
  if (source) SoundVolumeFade::fade(*source, 0.0f, kStopFadeSeconds, 0);
}

void SoundsManager::StopAllSounds() {
  // Addresses are listed to avoid copying the references, and StopSound skips the absent ones. A
  // new music or background field must be added here, or it goes on sounding after the others have
  // faded.
  for (const auto* s : {&Sound_MenuBG, &Sound_UpgradeBG, &Sound_BtnAct, &Sound_LC, &Sound_LF, &Sound_PlayAreaBG,
                        &Sound_PlayBG1, &Sound_PlayBG2, &Sound_PlayBG3, &Sound_PlayBG4, &Sound_PlayBG5,
                        &Sound_PlayBG6})
    StopSound(*s);
}

void SoundsManager::describe(sw::TypeBuilder<SoundsManager>& t) {
  t.field("Sound_MenuBG", &SoundsManager::Sound_MenuBG);
  t.field("Sound_BtnAct", &SoundsManager::Sound_BtnAct);
  t.field("Sound_UpgradeBG", &SoundsManager::Sound_UpgradeBG);
  t.field("Sound_PlayAreaBG", &SoundsManager::Sound_PlayAreaBG);
  t.field("Sound_LC", &SoundsManager::Sound_LC);
  t.field("Sound_LF", &SoundsManager::Sound_LF);
  t.field("Sound_Punch1", &SoundsManager::Sound_Punch1);
  t.field("Sound_Punch2", &SoundsManager::Sound_Punch2);
  t.field("Sound_Kick1", &SoundsManager::Sound_Kick1);
  t.field("Sound_Kick2", &SoundsManager::Sound_Kick2);
  t.field("Sound_SpecailPunch", &SoundsManager::Sound_SpecailPunch);
  t.field("Sound_PlayerDie", &SoundsManager::Sound_PlayerDie);
  t.field("Sound_PlayBG1", &SoundsManager::Sound_PlayBG1);
  t.field("Sound_PlayBG2", &SoundsManager::Sound_PlayBG2);
  t.field("Sound_PlayBG3", &SoundsManager::Sound_PlayBG3);
  t.field("Sound_PlayBG4", &SoundsManager::Sound_PlayBG4);
  t.field("Sound_PlayBG5", &SoundsManager::Sound_PlayBG5);
  t.field("Sound_PlayBG6", &SoundsManager::Sound_PlayBG6);
  t.op("StopAllSounds", &SoundsManager::StopAllSounds);
}
