/*
 * Starts one eased tween for each door that is set; the angles are end values, so entering again
 * does not add another 140 degrees.
 */
#include "level/hazards/door_open_animation.h"

#include "platform/tween.h"

void DoorOpenAnimation::onTriggerEnter(sw::Collider&) {
  const sw::TweenParams p{.ease = sw::Ease::InOutSine};
  if (LeftDoor) sw::Tween::rotateTo(*LeftDoor, {0, 140, 0}, 1.0f, p);
  if (RightDoor) sw::Tween::rotateTo(*RightDoor, {0, -140, 0}, 1.0f, p);
}

void DoorOpenAnimation::describe(sw::TypeBuilder<DoorOpenAnimation>& t) {
  t.field("LeftDoor", &DoorOpenAnimation::LeftDoor);
  t.field("RightDoor", &DoorOpenAnimation::RightDoor);
}
