/*
 * Drives both rotors every frame from the single WingsSpeed, so they share one rate and differ
 * only in the axis they turn about.
 */
#include "level/hazards/helicopter_wings_rotation.h"

#include "level/hazards/spin.h"

void HelicopterWingsRotation::update() {
  hazards::spin(HelicopterWings.get(), hazards::kUpAxis, WingsSpeed);
  hazards::spin(BackSideWings.get(), hazards::kLeftAxis, WingsSpeed);
}

void HelicopterWingsRotation::describe(sw::TypeBuilder<HelicopterWingsRotation>& t) {
  t.field("HelicopterWings", &HelicopterWingsRotation::HelicopterWings);
  t.field("BackSideWings", &HelicopterWingsRotation::BackSideWings);
  t.field("WingsSpeed", &HelicopterWingsRotation::WingsSpeed);
}
