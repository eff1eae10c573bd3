#include "level/hazards/rotate_obstacle.h"

#include "level/hazards/spin.h"

void RotateObstacle::update() { hazards::spin(RotateObject.get(), hazards::kForwardAxis, SpeedOfObject); }

void RotateObstacle::describe(sw::TypeBuilder<RotateObstacle>& t) {
  t.field("SpeedOfObject", &RotateObstacle::SpeedOfObject);
  t.field("RotateObject", &RotateObstacle::RotateObject);
}
