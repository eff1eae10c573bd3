#pragma once
// A pair of doors that swing open, to +140 and -140 degrees about their up axes in 1 s, whenever
// anything enters the volume.
#include "platform/behaviour.h"
#include "platform/physics.h"

class DoorOpenAnimation final : public sw::Behaviour {
 public:
  sw::Ref<sw::GameObject> LeftDoor;
  sw::Ref<sw::GameObject> RightDoor;

  void onTriggerEnter(sw::Collider& other) override;
  static void describe(sw::TypeBuilder<DoorOpenAnimation>& t);
};
