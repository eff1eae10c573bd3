/*
 * Passes the vehicle's arrival on to up to three targets.
 */
#include "level/hazards/cube_trigger_action.h"

void CubeTriggerAction::onTriggerEnter(sw::Collider& other) {
  if (!other.gameObject()->compareTag("Player")) return;
  // Each target is optional and tested on its own, so a volume may drive one, two or all three.
  if (TargetScript) TargetScript->Move();
  if (SetActiveTarget) SetActiveTarget->setActive(true);
  if (TargetRotScript) TargetRotScript->Rotate();
}

void CubeTriggerAction::describe(sw::TypeBuilder<CubeTriggerAction>& t) {
  t.field("TargetScript", &CubeTriggerAction::TargetScript);
  t.field("TargetRotScript", &CubeTriggerAction::TargetRotScript);
  t.field("SetActiveTarget", &CubeTriggerAction::SetActiveTarget);
}
