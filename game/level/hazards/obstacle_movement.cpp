/*
 * Derives the place from the game clock instead of adding up steps, so the physics step and the
 * forecast share one rule.
 */
#include "level/hazards/obstacle_movement.h"

#include <cmath>

float ObstacleMovement::pingPong(float t, float length) {
  // The negated test also catches a NaN length, and a zero length never reaches fmod.
  if (!(length > 0)) return 0;
  float r = std::fmod(t, 2 * length);
  if (r < 0) r += 2 * length;
  // With length 3, t = 4 folds back to 2, and t = -1 becomes 5 and gives 1.
  return r <= length ? r : 2 * length - r;
}

void ObstacleMovement::fixedUpdate() {
  transform().setLocalPosition(placeAt(sw::Time::time()));
}

sw::Pose ObstacleMovement::forecastPose(std::size_t i, double t) const {
  if (i != 0) return {};
  return sw::poseWithLocal(*gameObject(), placeAt(static_cast<float>(t)), transform().localRotation());
}

void ObstacleMovement::describe(sw::TypeBuilder<ObstacleMovement>& t) {
  t.field("Speed", &ObstacleMovement::Speed);
  t.field("Length", &ObstacleMovement::Length);
  t.field("direction", &ObstacleMovement::direction);
}
