/*
 * Gives the whole list one speed each frame; each object turns about its own forward axis, and
 * empty entries are skipped.
 */
#include "level/hazards/rotate_propeller.h"

#include "level/hazards/spin.h"

void RotatePropeller::update() { hazards::spinAll(ListOfRotatePropeller, hazards::kForwardAxis, Speed); }

void RotatePropeller::describe(sw::TypeBuilder<RotatePropeller>& t) {
  t.field("Speed", &RotatePropeller::Speed);
  t.field("ListOfRotatePropeller", &RotatePropeller::ListOfRotatePropeller);
}
