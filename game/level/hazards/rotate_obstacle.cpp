/*
 * Turns the referenced object each frame through the shared spin, which skips an empty reference.
 */
#include "level/hazards/rotate_obstacle.h"

#include "level/hazards/spin.h"

// The turn is scaled by frame time: at 90 degrees per second, a 0.02 s frame adds 1.8 degrees.
void RotateObstacle::update() { hazards::spin(RotateObject.get(), hazards::kForwardAxis, SpeedOfObject); }

std::size_t RotateObstacle::movingPartCount() const { return RotateObject.get() ? 1 : 0; }

sw::GameObject* RotateObstacle::movingPart(std::size_t i) const { return i == 0 ? RotateObject.get() : nullptr; }

sw::Pose RotateObstacle::forecastPose(std::size_t i, double t) const {
  sw::GameObject* o = movingPart(i);
  return o ? hazards::spunPose(*o, hazards::kForwardAxis, SpeedOfObject, t) : sw::Pose{};
}

void RotateObstacle::describe(sw::TypeBuilder<RotateObstacle>& t) {
  t.field("SpeedOfObject", &RotateObstacle::SpeedOfObject);
  t.field("RotateObject", &RotateObstacle::RotateObject);
}
