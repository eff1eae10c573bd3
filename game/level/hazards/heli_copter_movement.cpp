/*
 * Sets the flag that MoveHeliCopter::update() reads each frame; with no current instance, entering
 * does nothing.
 */
#include "level/hazards/heli_copter_movement.h"

#include "level/hazards/move_heli_copter.h"
#include "level/hazards/spin.h"

void HeliCopterMovement::onTriggerEnter(sw::Collider& other) {
  if (!hazards::tagContainsPlayer(*other.gameObject())) return;
  if (MoveHeliCopter::Instance) MoveHeliCopter::Instance->_IsMoveHeli = true;
}
