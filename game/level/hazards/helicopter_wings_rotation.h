#pragma once
// Spins a helicopter's main rotor about its up axis and its tail rotor about its left axis.
#include "platform/behaviour.h"

class HelicopterWingsRotation final : public sw::Behaviour {
 public:
  sw::Ref<sw::GameObject> HelicopterWings;
  sw::Ref<sw::GameObject> BackSideWings;
  float WingsSpeed = 0;  // degrees per second

  void update() override;
  static void describe(sw::TypeBuilder<HelicopterWingsRotation>& t);
};
