#include "level/hazards/obstacle_movement.h"

#include <cmath>

float ObstacleMovement::pingPong(float t, float length) {
  if (!(length > 0)) return 0;
  float r = std::fmod(t, 2 * length);
  if (r < 0) r += 2 * length;
  return r <= length ? r : 2 * length - r;
}

void ObstacleMovement::fixedUpdate() {
  transform().setLocalPosition(startPos + direction * pingPong(sw::Time::time() * Speed, Length));
}

void ObstacleMovement::describe(sw::TypeBuilder<ObstacleMovement>& t) {
  t.field("Speed", &ObstacleMovement::Speed);
  t.field("Length", &ObstacleMovement::Length);
  t.field("direction", &ObstacleMovement::direction);
}
