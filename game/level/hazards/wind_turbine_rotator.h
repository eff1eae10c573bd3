#pragma once
// Spins a row of turbines about their left axes: the first at the set speed, the rest twice as fast.
#include <vector>

#include "platform/behaviour.h"

class WindTurbineRotator final : public sw::Behaviour {
 public:
  std::vector<sw::Ref<sw::GameObject>> NumberOfTurbines;
  float TurbineSpeed = 0;  // degrees per second of the first turbine

  void update() override;
  static void describe(sw::TypeBuilder<WindTurbineRotator>& t);
};
