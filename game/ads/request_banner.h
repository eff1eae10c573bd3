#pragma once
// The menu's banner: asked of the ad manager at most once per process (and never when the
// remote switch is off), once the launch screen has gone; the menu can hide it.
#include "platform/behaviour.h"

class RequestBanner final : public sw::Behaviour {
 public:
  static inline RequestBanner* _instance = nullptr;
  bool _showBanner = true;

  void awake() override;
  void start() override;
  void onDestroy() override;

  void StartFunc();
  void DeacBanner();

  static void describe(sw::TypeBuilder<RequestBanner>& t);
  static void resetProcessState() { _instance = nullptr; }
};
