#include "level/hazards/cube_move_to.h"

#include "level/hazards/ease_names.h"

void CubeMoveTo::Move() {
  gameObject()->setActive(true);
  sw::Tween::moveLocalTo(*gameObject(), TargetPos, 0.3f, {.ease = AnimationType});
}

void CubeMoveTo::describe(sw::TypeBuilder<CubeMoveTo>& t) {
  t.field("TargetPos", &CubeMoveTo::TargetPos);
  t.field("AnimationType", &CubeMoveTo::AnimationType, hazards::easeFieldNames());
  t.op("Move", &CubeMoveTo::Move);
}
