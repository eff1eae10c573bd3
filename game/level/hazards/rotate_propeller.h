#pragma once
// Spins a list of propellers about their forward axes.
#include <vector>

#include "platform/behaviour.h"

class RotatePropeller final : public sw::Behaviour {
 public:
  float Speed = 0;  // degrees per second
  std::vector<sw::Ref<sw::GameObject>> ListOfRotatePropeller;

  void update() override;
  static void describe(sw::TypeBuilder<RotatePropeller>& t);
};
