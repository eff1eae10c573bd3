#pragma once
// The launch screen of the menu: at a process start it covers the menu for 6 seconds while the
// ads load, then shows the launch interstitial, uncovers the menu and may open the
// cross-promotion page. It also applies the stored sound setting at start and owns the
// launch-screen rate-us prompt, shown after a daily bonus once enough days were counted.
//
// The first instance survives scene loads. A later menu's copy hands its scene objects (its
// launch screen and its prompt) to the survivor before it goes, so the survivor always works on
// the menu in front rather than on objects of a menu that is gone.
#include <string>

#include "platform/behaviour.h"

class SplashAd final : public sw::Behaviour {
 public:
  static constexpr float kLaunchScreenSeconds = 6.0f;

  sw::Ref<sw::GameObject> _rateUsPannel;
  bool _playLaunchAd = true;
  sw::Ref<sw::GameObject> _launchScreen;
  std::string Is_Sound;
  static inline SplashAd* instance = nullptr;
  bool _rateUsLaunchDisplay = false;
  int _rateUsDaysCounter = 5;
  // The store's details page base; the application identifier is appended (a setting).
  std::string storeDetailsUrl = "market://details?id=";

  void awake() override;
  void onDestroy() override;

  void playSplashScreenAd();
  void displayRateUs();
  void Call_RateGame();
  void closeRateUs();
  void CloseClaimPannel();

  static void describe(sw::TypeBuilder<SplashAd>& t);
  static void resetProcessState() { instance = nullptr; }
};
