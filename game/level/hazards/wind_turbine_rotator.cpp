/*
 * Turns the listed objects each frame, with the speed chosen by position in the list.
 */
#include "level/hazards/wind_turbine_rotator.h"

#include "level/hazards/spin.h"

// At a speed of 30, entry 0 turns 30 degrees per second and later entries 60, even when entry 0 is
// empty.
void WindTurbineRotator::update() {
  for (std::size_t i = 0; i < NumberOfTurbines.size(); ++i)
    hazards::spin(NumberOfTurbines[i].get(), hazards::kLeftAxis, i == 0 ? TurbineSpeed : 2 * TurbineSpeed);
}

void WindTurbineRotator::describe(sw::TypeBuilder<WindTurbineRotator>& t) {
  t.field("NumberOfTurbines", &WindTurbineRotator::NumberOfTurbines);
  t.field("TurbineSpeed", &WindTurbineRotator::TurbineSpeed);
}
