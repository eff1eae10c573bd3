#include "level/hazards/rotate_cylinder.h"

#include "level/hazards/spin.h"

void RotateCylinder::update() { hazards::spin(RotateObject.get(), hazards::kLeftAxis, SpeedOfObject); }

void RotateCylinder::describe(sw::TypeBuilder<RotateCylinder>& t) {
  t.field("SpeedOfObject", &RotateCylinder::SpeedOfObject);
  t.field("RotateObject", &RotateCylinder::RotateObject);
}
