#pragma once
// Slides its object back and forth along a direction of its parent's frame, its place derived
// from game time: out by `Length` units and back, at `Speed` units per second.
#include "platform/behaviour.h"
#include "platform/lane_hazard.h"

class ObstacleMovement final : public sw::Behaviour, public sw::LaneHazard {
 public:
  float Speed = 0;              // units per second
  float Length = 0;             // units travelled before turning back
  sw::Vec3 direction{0, 0, 0};  // in the parent's frame

  void start() override { startPos = transform().localPosition(); }
  void fixedUpdate() override;
  static void describe(sw::TypeBuilder<ObstacleMovement>& t);

  // Its own object, at the place the time rule gives for game time t.
  std::size_t movingPartCount() const override { return 1; }
  sw::GameObject* movingPart(std::size_t i) const override { return i == 0 ? gameObject() : nullptr; }
  sw::Pose forecastPose(std::size_t i, double t) const override;

  // Rises from 0 to `length` as t goes from 0 to `length`, falls back to 0 by 2 × `length`, and
  // repeats; 0 for a length of 0 or less.
  static float pingPong(float t, float length);
  // The local position at game time t.
  sw::Vec3 placeAt(float t) const { return startPos + direction * pingPong(t * Speed, Length); }

 private:
  sw::Vec3 startPos{0, 0, 0};
};
