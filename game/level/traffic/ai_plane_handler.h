#pragma once
// A plane that flies round a loop of four waypoints at 10 units per second, facing the fixed
// heading of each leg, with its propeller spinning.
#include "platform/behaviour.h"

class AIPlaneHandler final : public sw::Behaviour {
 public:
  sw::Ref<sw::GameObject> TargetObject1;
  sw::Ref<sw::GameObject> TargetObject2;
  sw::Ref<sw::GameObject> TargetObject3;
  sw::Ref<sw::GameObject> TargetObject4;
  bool _IsBoolTargetObject1 = false;
  bool _IsBoolTargetObject2 = false;
  bool _IsBoolTargetObject3 = false;
  bool _isBoolTargetObject4 = false;
  sw::Ref<sw::GameObject> AIWing;  // the propeller
  float SpeedOfWing = 0;           // degrees per second

  void update() override;
  static void describe(sw::TypeBuilder<AIPlaneHandler>& t);

 private:
  bool warned_ = false;
};
