/*
 * Passes its own object to the shared spin helper each frame, at HelixSpeed about kUpAxis.
 */
#include "level/hazards/helix_model_roate.h"

#include "level/hazards/spin.h"

void HelixModelRoate::update() { hazards::spin(gameObject(), hazards::kUpAxis, HelixSpeed); }

void HelixModelRoate::describe(sw::TypeBuilder<HelixModelRoate>& t) {
  t.field("HelixSpeed", &HelixModelRoate::HelixSpeed);
}
