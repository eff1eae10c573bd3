#pragma once
// A block that turns into place: Rotate() glides its local rotation to `TargetRot` in 0.3 s.
#include "platform/behaviour.h"
#include "platform/tween.h"

class ObjectRotateTo final : public sw::Behaviour {
 public:
  sw::Vec3 TargetRot{0, 0, 0};  // local Euler angles, degrees
  sw::Ease AnimationType = sw::Ease::Linear;

  void Rotate();
  static void describe(sw::TypeBuilder<ObjectRotateTo>& t);
};
