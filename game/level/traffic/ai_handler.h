#pragma once
// An object that appears when the vehicle arrives: hidden on the first frame, shown when anything
// enters the volume, and left shown.
#include "platform/behaviour.h"
#include "platform/physics.h"

class AIHandler final : public sw::Behaviour {
 public:
  sw::Ref<sw::GameObject> AIObject;

  void start() override;
  void onTriggerEnter(sw::Collider& other) override;
  static void describe(sw::TypeBuilder<AIHandler>& t);
};
