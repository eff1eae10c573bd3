/*
 * Turns its own object each frame and forecasts it with the same axis and speed, so both uses of
 * the axis must change together.
 */
#include "level/hazards/wheel_rotation.h"

#include "level/hazards/spin.h"

void WheelRotation::update() { hazards::spin(gameObject(), hazards::kUpAxis, SpeedOfWheel); }

std::size_t WheelRotation::movingPartCount() const { return gameObject() ? 1 : 0; }

sw::GameObject* WheelRotation::movingPart(std::size_t i) const { return i == 0 ? gameObject() : nullptr; }

sw::Pose WheelRotation::forecastPose(std::size_t i, double t) const {
  sw::GameObject* o = movingPart(i);
  // A part index other than 0 has no object and gets a default pose.
  return o ? hazards::spunPose(*o, hazards::kUpAxis, SpeedOfWheel, t) : sw::Pose{};
}

void WheelRotation::describe(sw::TypeBuilder<WheelRotation>& t) {
  t.field("SpeedOfWheel", &WheelRotation::SpeedOfWheel);
}
