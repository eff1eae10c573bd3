#include "level/hazards/swing_rule.h"

#include <algorithm>
#include <cmath>

#include "level/hazards/spin.h"
#include "platform/log.h"

template <class Self>
void SwingRule<Self>::fixedUpdate() {
  if (isConinues) {
    // Degrees per physics step, not per second: the step is fixed, so the rate is too.
    transform().rotate(direction * Speed);
    return;
  }
  sw::Quat swing;
  if (!swingAt(sw::Time::time(), swing)) {
    // A zero axis has no swing; hold the start pose rather than write a broken rotation.
    if (!warnedAxis_) sw::log::warning("swing on '{}' has no axis; it holds its pose", gameObject()->name());
    warnedAxis_ = true;
    return;
  }
  transform().setRotation(swing);
}

template <class Self>
bool SwingRule<Self>::swingAt(float t, sw::Quat& out) const {
  const float length = glm::length(direction);
  if (!(length > 1e-6f)) return false;
  const float angle = std::sin(t * Speed) * AngleToRotate;
  out = initialRot * sw::math::angleAxis(angle, direction / length);
  return true;
}

template <class Self>
sw::Pose SwingRule<Self>::forecastPose(std::size_t i, double t) const {
  if (i != 0 || lastbullet) return {};
  sw::Pose now = sw::poseOf(*gameObject());
  if (isConinues) {
    // Turned on by `direction` × `Speed` degrees in each physics step still to come.
    const double steps = std::max(0.0, t - static_cast<double>(sw::Time::time())) / sw::Time::fixedDeltaTime();
    now.rotation = now.rotation * sw::math::fromEuler(direction * (Speed * static_cast<float>(steps)));
    return now;
  }
  swingAt(static_cast<float>(t), now.rotation);
  return now;
}

template <class Self>
void SwingRule<Self>::update() {
  if (lastbullet) transform().rotate(hazards::kForwardAxis * (sw::Time::unscaledTime() * Speed));
}

template class SwingRule<RotationController>;
template class SwingRule<RotationCOntroller_Obstacle>;
