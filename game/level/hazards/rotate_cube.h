#pragma once
// Spins another object about its up axis.
#include "platform/behaviour.h"

class RotateCube final : public sw::Behaviour {
 public:
  float SpeedOfObject = 0;  // degrees per second
  sw::Ref<sw::GameObject> RotateObject;

  void update() override;
  static void describe(sw::TypeBuilder<RotateCube>& t);
};
