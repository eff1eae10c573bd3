#pragma once
// Spins another object about its left axis: rollers and paddle wheels.
#include "platform/behaviour.h"

class RotateCylinder final : public sw::Behaviour {
 public:
  float SpeedOfObject = 0;  // degrees per second
  sw::Ref<sw::GameObject> RotateObject;

  void update() override;
  static void describe(sw::TypeBuilder<RotateCylinder>& t);
};
