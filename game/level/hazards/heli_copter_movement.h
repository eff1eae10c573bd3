#pragma once
// The volume that sends the helicopter on its way: any object whose tag contains "Player" sets
// `_IsMoveHeli` of the current MoveHeliCopter.
#include "platform/behaviour.h"
#include "platform/physics.h"

class HeliCopterMovement final : public sw::Behaviour {
 public:
  void onTriggerEnter(sw::Collider& other) override;
};
