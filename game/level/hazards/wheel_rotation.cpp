#include "level/hazards/wheel_rotation.h"

#include "level/hazards/spin.h"

void WheelRotation::update() { hazards::spin(gameObject(), hazards::kUpAxis, SpeedOfWheel); }

void WheelRotation::describe(sw::TypeBuilder<WheelRotation>& t) {
  t.field("SpeedOfWheel", &WheelRotation::SpeedOfWheel);
}
