#pragma once
// A block that appears and slides into place: Move() shows it and glides its local position to
// `TargetPos` in 0.3 s.
#include "platform/behaviour.h"
#include "platform/tween.h"

class CubeMoveTo final : public sw::Behaviour {
 public:
  sw::Vec3 TargetPos{0, 0, 0};  // local position
  sw::Ease AnimationType = sw::Ease::Linear;

  void Move();
  static void describe(sw::TypeBuilder<CubeMoveTo>& t);
};
