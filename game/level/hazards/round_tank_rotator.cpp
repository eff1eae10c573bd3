/*
 * Turns each listed object about its own up axis by the same angle per frame, passing over empty
 * entries.
 */
#include "level/hazards/round_tank_rotator.h"

#include "level/hazards/spin.h"

void RoundTankRotator::update() { hazards::spinAll(NoOfRotateObj, hazards::kUpAxis, SpeedOfObject); }

void RoundTankRotator::describe(sw::TypeBuilder<RoundTankRotator>& t) {
  t.field("NoOfRotateObj", &RoundTankRotator::NoOfRotateObj);
  t.field("SpeedOfObject", &RoundTankRotator::SpeedOfObject);
}
