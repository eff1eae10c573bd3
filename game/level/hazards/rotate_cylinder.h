#pragma once
// Spins another object about its left axis: rollers and paddle wheels.
#include "platform/behaviour.h"
#include "platform/lane_hazard.h"

class RotateCylinder final : public sw::Behaviour, public sw::LaneHazard {
 public:
  float SpeedOfObject = 0;  // degrees per second
  sw::Ref<sw::GameObject> RotateObject;

  void update() override;
  // The turning object, forecast at this speed.
  std::size_t movingPartCount() const override;
  sw::GameObject* movingPart(std::size_t i) const override;
  sw::Pose forecastPose(std::size_t i, double t) const override;
  static void describe(sw::TypeBuilder<RotateCylinder>& t);
};
