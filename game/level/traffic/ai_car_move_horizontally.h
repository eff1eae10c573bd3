#pragma once
// A car that crosses the track when the vehicle comes near: once an object whose tag contains
// "Player" enters the volume, `SourceObj` drives straight to `DestinationObj` at 10 units per
// second and stays there.
#include "platform/behaviour.h"
#include "platform/lane_hazard.h"
#include "platform/physics.h"

class AICarMoveHorizontally final : public sw::Behaviour, public sw::LaneHazard {
 public:
  bool _IsMove = false;
  sw::Ref<sw::GameObject> DestinationObj;
  sw::Ref<sw::GameObject> SourceObj;

  void onTriggerEnter(sw::Collider& other) override;
  void update() override;
  // The crossing car: where it stands until the volume is entered, then on towards its
  // destination.
  std::size_t movingPartCount() const override { return SourceObj ? 1 : 0; }
  sw::GameObject* movingPart(std::size_t i) const override { return i == 0 ? SourceObj.get() : nullptr; }
  sw::Pose forecastPose(std::size_t i, double t) const override;
  static void describe(sw::TypeBuilder<AICarMoveHorizontally>& t);
};
