/*
 * Activates the block, then starts the tween with the curve from AnimationType; describe() exposes
 * target, curve and Move by name.
 */
#include "level/hazards/cube_move_to.h"


void CubeMoveTo::Move() {
  gameObject()->setActive(true);
  sw::Tween::moveLocalTo(*gameObject(), TargetPos, 0.3f, {.ease = AnimationType});
}

void CubeMoveTo::describe(sw::TypeBuilder<CubeMoveTo>& t) {
  t.field("TargetPos", &CubeMoveTo::TargetPos);
  t.field("AnimationType", &CubeMoveTo::AnimationType, sw::enumNameList(sw::kEaseNames));
  t.op("Move", &CubeMoveTo::Move);
}
