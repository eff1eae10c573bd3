#pragma once
// The volume of a slab that drops: whatever enters it releases the physics body of the parent
// object, which then falls under gravity.
#include "platform/behaviour.h"
#include "platform/physics.h"

class ConcreteHandler final : public sw::Behaviour {
 public:
  void onTriggerEnter(sw::Collider& other) override;
};
