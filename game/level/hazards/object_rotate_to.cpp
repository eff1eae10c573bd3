#include "level/hazards/object_rotate_to.h"

#include "level/hazards/ease_names.h"

void ObjectRotateTo::Rotate() { sw::Tween::rotateTo(*gameObject(), TargetRot, 0.3f, {.ease = AnimationType}); }

void ObjectRotateTo::describe(sw::TypeBuilder<ObjectRotateTo>& t) {
  t.field("TargetRot", &ObjectRotateTo::TargetRot);
  t.field("AnimationType", &ObjectRotateTo::AnimationType, hazards::easeFieldNames());
  t.op("Rotate", &ObjectRotateTo::Rotate);
}
