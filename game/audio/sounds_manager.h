#pragma once
// A bank of sounds addressed by id, each played with its own volume rule: music fades in,
// interface sounds fade to full, hits and background loops are set at once. Stopping fades a
// sound out without stopping its source.
#include <cstdint>

#include "platform/audio.h"
#include "platform/behaviour.h"

class SoundsManager final : public sw::Behaviour {
 public:
  enum class Sounds : std::int32_t {
    None = 0,
    MenuBG = 1,
    UpgradeBG = 2,
    BtnAct = 3,
    LC = 4,
    LF = 5,
    PlayAreaBG = 6,
    Punch1 = 7,
    Punch2 = 8,
    Kick1 = 9,
    Kick2 = 10,
    PlayerDie = 11,
    SpecialPunch = 12,
    PlayBG1 = 13,
    PlayBG2 = 14,
    PlayBG3 = 15,
    PlayBG4 = 16,
    PlayBG5 = 17,
    PlayBG6 = 18,
  };

  static inline SoundsManager* myScript = nullptr;

  // Each may be absent.
  sw::Ref<sw::AudioSource> Sound_MenuBG;
  sw::Ref<sw::AudioSource> Sound_BtnAct;
  sw::Ref<sw::AudioSource> Sound_UpgradeBG;
  sw::Ref<sw::AudioSource> Sound_PlayAreaBG;
  sw::Ref<sw::AudioSource> Sound_LC;
  sw::Ref<sw::AudioSource> Sound_LF;
  sw::Ref<sw::AudioSource> Sound_Punch1;
  sw::Ref<sw::AudioSource> Sound_Punch2;
  sw::Ref<sw::AudioSource> Sound_Kick1;
  sw::Ref<sw::AudioSource> Sound_Kick2;
  sw::Ref<sw::AudioSource> Sound_SpecailPunch;
  sw::Ref<sw::AudioSource> Sound_PlayerDie;
  sw::Ref<sw::AudioSource> Sound_PlayBG1;
  sw::Ref<sw::AudioSource> Sound_PlayBG2;
  sw::Ref<sw::AudioSource> Sound_PlayBG3;
  sw::Ref<sw::AudioSource> Sound_PlayBG4;
  sw::Ref<sw::AudioSource> Sound_PlayBG5;
  sw::Ref<sw::AudioSource> Sound_PlayBG6;

  void awake() override;
  void onDestroy() override;

  // Plays the sound of `id` with its volume rule; None and unknown ids do nothing.
  void PlaySound(Sounds id, bool loop);
  // Each form starts `source` from its beginning at once with the given looping, then:
  // waits `delay` s and fades to `vol` over 0.5 s;
  void PlaySound(const sw::Ref<sw::AudioSource>& source, float vol, float delay, bool loop);
  // fades to full volume over 1 s;
  void PlaySound(const sw::Ref<sw::AudioSource>& source, bool loop);
  // sets `vol` at once.
  void PlaySound(const sw::Ref<sw::AudioSource>& source, float vol, bool loop);
  // Fades the source to silence over 1 s; it keeps playing.
  void StopSound(const sw::Ref<sw::AudioSource>& source);
  // StopSound on the music, interface and background sounds; hits and the death sound go on.
  void StopAllSounds();

  static void describe(sw::TypeBuilder<SoundsManager>& t);
  static void resetProcessState() { myScript = nullptr; }
};
