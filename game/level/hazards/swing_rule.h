#pragma once
// The swing rule shared by RotationController and RotationCOntroller_Obstacle. Each physics step
// the object either turns on by `direction` × `Speed` degrees (continuous), or swings to
// ±`AngleToRotate` degrees about the axis `direction` around its start pose, with angular
// frequency `Speed` (radians per second of game time). A `lastbullet` object also turns about
// its forward axis every frame by real time × `Speed` degrees, so it spins ever faster, and on
// through a pause.
#include "platform/behaviour.h"

template <class Self>
class SwingRule : public sw::Behaviour {
 public:
  sw::Vec3 direction{0, 0, 0};
  float Speed = 0;
  float AngleToRotate = 0;  // degrees
  bool isConinues = false;
  bool lastbullet = false;

  void start() override { initialRot = transform().rotation(); }
  void fixedUpdate() override;
  void update() override;

  static void describe(sw::TypeBuilder<Self>& t) {
    t.template field<sw::Vec3>("direction", &Self::direction);
    t.template field<float>("Speed", &Self::Speed);
    t.template field<float>("AngleToRotate", &Self::AngleToRotate);
    t.template field<bool>("isConinues", &Self::isConinues);
    t.template field<bool>("lastbullet", &Self::lastbullet);
  }

 private:
  sw::Quat initialRot{1, 0, 0, 0};
  bool warnedAxis_ = false;
};

class RotationController final : public SwingRule<RotationController> {};
class RotationCOntroller_Obstacle final : public SwingRule<RotationCOntroller_Obstacle> {};

extern template class SwingRule<RotationController>;
extern template class SwingRule<RotationCOntroller_Obstacle>;
