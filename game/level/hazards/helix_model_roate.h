#pragma once
// Spins its own object about its up axis: the helix props.
#include "platform/behaviour.h"

class HelixModelRoate final : public sw::Behaviour {
 public:
  float HelixSpeed = 0;  // degrees per second

  void update() override;
  static void describe(sw::TypeBuilder<HelixModelRoate>& t);
};
