#pragma once
// Spins its own object about its up axis: wheels and sweepers.
#include "platform/behaviour.h"
#include "platform/lane_hazard.h"

class WheelRotation final : public sw::Behaviour, public sw::LaneHazard {
 public:
  float SpeedOfWheel = 0;  // degrees per second

  void update() override;
  // The turning object, forecast at this speed.
  std::size_t movingPartCount() const override;
  sw::GameObject* movingPart(std::size_t i) const override;
  sw::Pose forecastPose(std::size_t i, double t) const override;
  static void describe(sw::TypeBuilder<WheelRotation>& t);
};
