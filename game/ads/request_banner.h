#pragma once
// The menu's banner: asked of the ad manager at most once per process (and never when the
// remote switch is off), once the launch screen has gone; the menu can hide it.
#include <optional>

#include "platform/behaviour.h"

class RequestBanner final : public sw::Behaviour {
 public:
  static inline RequestBanner* _instance = nullptr;
  bool _showBanner = true;
  // The remote switch as the last pass of this process gave it. A menu scene loaded after that
  // pass takes it too: otherwise its scene value would ask for the banner the switch turned off.
  static inline std::optional<bool> remoteShowBanner;

  void awake() override;
  void start() override;
  void onDestroy() override;

  void StartFunc();
  void DeacBanner();

  static void describe(sw::TypeBuilder<RequestBanner>& t);
  static void resetProcessState() {
    _instance = nullptr;
    remoteShowBanner.reset();
  }
};
