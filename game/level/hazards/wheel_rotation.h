#pragma once
// Spins its own object about its up axis: wheels and sweepers.
#include "platform/behaviour.h"

class WheelRotation final : public sw::Behaviour {
 public:
  float SpeedOfWheel = 0;  // degrees per second

  void update() override;
  static void describe(sw::TypeBuilder<WheelRotation>& t);
};
