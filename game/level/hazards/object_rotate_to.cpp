/*
 * Hands the turn to a tween and returns at once; Rotate is also registered as an operation beside
 * the two fields.
 */
#include "level/hazards/object_rotate_to.h"


void ObjectRotateTo::Rotate() { sw::Tween::rotateTo(*gameObject(), TargetRot, 0.3f, {.ease = AnimationType}); }

void ObjectRotateTo::describe(sw::TypeBuilder<ObjectRotateTo>& t) {
  t.field("TargetRot", &ObjectRotateTo::TargetRot);
  t.field("AnimationType", &ObjectRotateTo::AnimationType, sw::enumNameList(sw::kEaseNames));
  t.op("Rotate", &ObjectRotateTo::Rotate);
}
