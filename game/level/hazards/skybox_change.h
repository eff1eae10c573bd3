#pragma once
// Decides the lighting once, on its first frame: levels up to 50 get the directional light,
// levels above 50 the second sky.
#include <string>

#include "platform/behaviour.h"

class SkyboxChange final : public sw::Behaviour {
 public:
  std::string _sb2;  // sky material of the levels above 50
  sw::Ref<sw::GameObject> _directionLight;

  void start() override;
  static void describe(sw::TypeBuilder<SkyboxChange>& t);
};
