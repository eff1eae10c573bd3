#pragma once
// The swing rule shared by RotationController and RotationCOntroller_Obstacle. Each physics step
// the object either turns on by `direction` × `Speed` degrees (continuous), or swings to
// ±`AngleToRotate` degrees about the axis `direction` around its start pose, with angular
// frequency `Speed` (radians per second of game time). A `lastbullet` object also turns about
// its forward axis every frame by real time × `Speed` degrees, so it spins ever faster, and on
// through a pause.
#include "platform/behaviour.h"
#include "platform/lane_hazard.h"

template <class Self>
class SwingRule : public sw::Behaviour, public sw::LaneHazard {
 public:
  sw::Vec3 direction{0, 0, 0};
  float Speed = 0;
  float AngleToRotate = 0;  // degrees
  bool isConinues = false;
  bool lastbullet = false;

  void start() override { initialRot = transform().rotation(); }
  void fixedUpdate() override;
  void update() override;

  // Its own object as the swing (or the continuous turn) will have it at game time t. A
  // `lastbullet` object's spin follows real time, which no forecast can know: it has no parts.
  std::size_t movingPartCount() const override { return lastbullet ? 0 : 1; }
  sw::GameObject* movingPart(std::size_t i) const override { return i == 0 && !lastbullet ? gameObject() : nullptr; }
  sw::Pose forecastPose(std::size_t i, double t) const override;

  static void describe(sw::TypeBuilder<Self>& t) {
    t.template field<sw::Vec3>("direction", &Self::direction);
    t.template field<float>("Speed", &Self::Speed);
    t.template field<float>("AngleToRotate", &Self::AngleToRotate);
    t.template field<bool>("isConinues", &Self::isConinues);
    t.template field<bool>("lastbullet", &Self::lastbullet);
  }

 private:
  // The swing's world rotation at game time t; false for a zero axis, which holds its pose.
  bool swingAt(float t, sw::Quat& out) const;
  sw::Quat initialRot{1, 0, 0, 0};
  bool warnedAxis_ = false;
};

class RotationController final : public SwingRule<RotationController> {};
class RotationCOntroller_Obstacle final : public SwingRule<RotationCOntroller_Obstacle> {};

extern template class SwingRule<RotationController>;
extern template class SwingRule<RotationCOntroller_Obstacle>;
