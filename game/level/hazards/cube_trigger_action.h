#pragma once
// The volume that makes a track section react to the vehicle's arrival: a block slides in, an
// object appears, another block turns. Only an object tagged exactly "Player" sets it off.
#include "level/hazards/cube_move_to.h"
#include "level/hazards/object_rotate_to.h"
#include "platform/behaviour.h"
#include "platform/physics.h"

class CubeTriggerAction final : public sw::Behaviour {
 public:
  sw::Ref<CubeMoveTo> TargetScript;
  sw::Ref<ObjectRotateTo> TargetRotScript;
  sw::Ref<sw::GameObject> SetActiveTarget;

  void onTriggerEnter(sw::Collider& other) override;
  static void describe(sw::TypeBuilder<CubeTriggerAction>& t);
};
