/*
 * Turns the referenced object each frame and forecasts its pose from the same axis and speed.
 * Change the axis in both places, or the forecast no longer matches the motion.
 */
#include "level/hazards/rotate_cylinder.h"

#include "level/hazards/spin.h"

void RotateCylinder::update() { hazards::spin(RotateObject.get(), hazards::kLeftAxis, SpeedOfObject); }

// Agrees with movingPart: an empty reference means no parts and a null object.
std::size_t RotateCylinder::movingPartCount() const { return RotateObject.get() ? 1 : 0; }

sw::GameObject* RotateCylinder::movingPart(std::size_t i) const { return i == 0 ? RotateObject.get() : nullptr; }

sw::Pose RotateCylinder::forecastPose(std::size_t i, double t) const {
  sw::GameObject* o = movingPart(i);
  return o ? hazards::spunPose(*o, hazards::kLeftAxis, SpeedOfObject, t) : sw::Pose{};
}

void RotateCylinder::describe(sw::TypeBuilder<RotateCylinder>& t) {
  t.field("SpeedOfObject", &RotateCylinder::SpeedOfObject);
  t.field("RotateObject", &RotateCylinder::RotateObject);
}
