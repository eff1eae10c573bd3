#pragma once
// A traffic car that drives round a loop of four waypoints at 10 units per second, facing the
// fixed heading of each leg. The scene sets the starting leg (exactly one flag true).
#include "platform/behaviour.h"
#include "platform/lane_hazard.h"

class AICarHandler1 final : public sw::Behaviour, public sw::LaneHazard {
 public:
  sw::Ref<sw::GameObject> TargetObject1;
  sw::Ref<sw::GameObject> TargetObject2;
  sw::Ref<sw::GameObject> TargetObject3;
  sw::Ref<sw::GameObject> TargetObject4;
  bool _IsBoolTargetObject1 = false;
  bool _IsBoolTargetObject2 = false;
  bool _IsBoolTargetObject3 = false;
  bool _isBoolTargetObject4 = false;

  void update() override;
  // The car itself, driven on round its loop.
  std::size_t movingPartCount() const override { return 1; }
  sw::GameObject* movingPart(std::size_t i) const override { return i == 0 ? gameObject() : nullptr; }
  sw::Pose forecastPose(std::size_t i, double t) const override;
  static void describe(sw::TypeBuilder<AICarHandler1>& t);

 private:
  bool warned_ = false;
};
