#pragma once
// A car that crosses the track when the vehicle comes near: once an object whose tag contains
// "Player" enters the volume, `SourceObj` drives straight to `DestinationObj` at 10 units per
// second and stays there.
#include "platform/behaviour.h"
#include "platform/physics.h"

class AICarMoveHorizontally final : public sw::Behaviour {
 public:
  bool _IsMove = false;
  sw::Ref<sw::GameObject> DestinationObj;
  sw::Ref<sw::GameObject> SourceObj;

  void onTriggerEnter(sw::Collider& other) override;
  void update() override;
  static void describe(sw::TypeBuilder<AICarMoveHorizontally>& t);
};
