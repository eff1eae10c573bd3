#pragma once
// The game's music and interface sounds: seven fixed sources on one object that outlives every
// scene change. Each context stops all seven, then starts its own music; buttons play the click.
#include <string>

#include "platform/audio.h"
#include "platform/behaviour.h"

class SoundManager final : public sw::Behaviour {
 public:
  static inline SoundManager* myScript = nullptr;
  static inline bool Is_Created = false;

  sw::Ref<sw::AudioSource> Sound_Menu;
  sw::Ref<sw::AudioSource> Sound_Button;
  sw::Ref<sw::AudioSource> Sound_LC;
  sw::Ref<sw::AudioSource> Sound_LF;
  sw::Ref<sw::AudioSource> Sound_InGameBG;
  sw::Ref<sw::AudioSource> Sound_LS;
  sw::Ref<sw::AudioSource> Sound_Garage;

  void awake() override;
  void onDestroy() override;

  // Starts the source from its beginning; one that is already playing is left alone.
  void PlaySound(const sw::Ref<sw::AudioSource>& source);
  void StopSound(const sw::Ref<sw::AudioSource>& source);
  // Stops Sound_Menu, Sound_Button, Sound_LC, Sound_LF, Sound_InGameBG, Sound_LS, Sound_Garage.
  void StopAll();

  static void describe(sw::TypeBuilder<SoundManager>& t);
  static void resetProcessState();

 private:
  // Buttons and the console name a source by its field ("Sound_Menu").
  void playByName(const std::string& field);
  void stopByName(const std::string& field);
  const sw::Ref<sw::AudioSource>* sourceNamed(const std::string& field) const;
};
