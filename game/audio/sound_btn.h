#pragma once
// The sound switch: toggles the master volume between full and mute and keeps the choice in
// the preference store under the key the scene names ("MYSOUNDS", which launch reads too).
#include <string>

#include "platform/behaviour.h"
#include "platform/ui.h"

class SoundBtn final : public sw::Behaviour {
 public:
  static inline SoundBtn* myScript = nullptr;

  sw::Ref<sw::GameObject> Btn_Sound;  // carries the Image that shows the state
  std::string BtnTex_On;
  std::string BtnTex_Off;
  sw::Ref<sw::Text> Text_Sound;        // optional
  sw::Ref<sw::Image> ImgSound_On;      // optional
  sw::Ref<sw::Image> ImgSound_Off;     // optional
  std::string SoundString;             // the preference key
  std::string Is_Sound;                // "On" or "Off"

  void awake() override { AwakeFunction(); }
  void onDestroy() override;

  // Publishes the switch, stores "On" on a fresh install, reads the choice and applies it.
  void AwakeFunction();
  // Bound to the button: "On" becomes "Off", anything else "On"; stored, then applied.
  void SoundBtnAct();
  // Shows Is_Sound on the widgets and sets the master volume (0 for "Off", else 1).
  void CheckSound();

  static void describe(sw::TypeBuilder<SoundBtn>& t);
  static void resetProcessState() { myScript = nullptr; }

 private:
  void showButtonPicture(const std::string& picture);
  void showStateImages(bool on);
};
