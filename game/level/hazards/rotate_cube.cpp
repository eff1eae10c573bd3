/*
 * Turns the referenced object, not its own, each frame through the shared spin, which skips an
 * empty reference.
 */
#include "level/hazards/rotate_cube.h"

#include "level/hazards/spin.h"

void RotateCube::update() { hazards::spin(RotateObject.get(), hazards::kUpAxis, SpeedOfObject); }

void RotateCube::describe(sw::TypeBuilder<RotateCube>& t) {
  t.field("SpeedOfObject", &RotateCube::SpeedOfObject);
  t.field("RotateObject", &RotateCube::RotateObject);
}
