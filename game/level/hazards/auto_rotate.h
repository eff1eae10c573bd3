#pragma once
// Spins its own object by a rate per axis: signs and small props.
#include "platform/behaviour.h"

class AutoRotate final : public sw::Behaviour {
 public:
  sw::Vec3 RotateValues{0, 0, 0};                // degrees per second about the local x, y and z axes
  static inline AutoRotate* myScript = nullptr;  // the most recently created one

  void awake() override { myScript = this; }
  void onDestroy() override {
    if (myScript == this) myScript = nullptr;
  }
  void update() override;
  static void describe(sw::TypeBuilder<AutoRotate>& t);
};
