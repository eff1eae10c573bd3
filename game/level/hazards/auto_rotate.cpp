/*
 * Scales the per-axis rate by frame time: 90 at 0.02 s turns 1.8 degrees.
 */
#include "level/hazards/auto_rotate.h"

void AutoRotate::update() { transform().rotate(RotateValues * sw::Time::deltaTime()); }

void AutoRotate::describe(sw::TypeBuilder<AutoRotate>& t) { t.field("RotateValues", &AutoRotate::RotateValues); }
