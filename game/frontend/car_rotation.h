#pragma once
// The garage's turntable, turned by one finger: a sideways drag turns it about the vertical axis,
// an upright drag tilts it within limits, at a constant speed in the direction the finger is from
// where it touched down.
#include "platform/behaviour.h"

class CarRotation final : public sw::Behaviour {
 public:
  static constexpr float kYawDegreesPerSecond = 120.f;
  static constexpr float kPitchDegreesPerSecond = 100.f;
  static constexpr float kMinPitch = -7.f, kMaxPitch = 40.f;

  sw::Vec3 _startTouchPoint{0, 0, 0};  // screen pixels
  sw::Vec3 _endTouchPoint{0, 0, 0};
  float _xDiff_Rot = 0;  // yaw, degrees
  float _yDiff_Rot = 0;  // pitch, degrees

  void update() override;

  static void describe(sw::TypeBuilder<CarRotation>& t);
};

// A decorative tyre icon that spins about its own forward axis.
class UITyreRotation final : public sw::Behaviour {
 public:
  static constexpr float kDegreesPerSecond = 50.f;
  void update() override;
  static void describe(sw::TypeBuilder<UITyreRotation>&) {}
};
