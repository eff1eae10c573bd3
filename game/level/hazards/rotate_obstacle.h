#pragma once
// Spins another object about its forward axis: blades turning across the track.
#include "platform/behaviour.h"

class RotateObstacle final : public sw::Behaviour {
 public:
  float SpeedOfObject = 0;  // degrees per second
  sw::Ref<sw::GameObject> RotateObject;

  void update() override;
  static void describe(sw::TypeBuilder<RotateObstacle>& t);
};
