#pragma once
// Spins round tanks about their up axes.
#include <vector>

#include "platform/behaviour.h"

class RoundTankRotator final : public sw::Behaviour {
 public:
  std::vector<sw::Ref<sw::GameObject>> NoOfRotateObj;
  float SpeedOfObject = 0;  // degrees per second

  void update() override;
  static void describe(sw::TypeBuilder<RoundTankRotator>& t);
};
