#pragma once
// Slides its object back and forth along a direction of its parent's frame, its place derived
// from game time: out by `Length` units and back, at `Speed` units per second.
#include "platform/behaviour.h"

class ObstacleMovement final : public sw::Behaviour {
 public:
  float Speed = 0;              // units per second
  float Length = 0;             // units travelled before turning back
  sw::Vec3 direction{0, 0, 0};  // in the parent's frame

  void start() override { startPos = transform().localPosition(); }
  void fixedUpdate() override;
  static void describe(sw::TypeBuilder<ObstacleMovement>& t);

  // Rises from 0 to `length` as t goes from 0 to `length`, falls back to 0 by 2 × `length`, and
  // repeats; 0 for a length of 0 or less.
  static float pingPong(float t, float length);

 private:
  sw::Vec3 startPos{0, 0, 0};
};
