#include "level/hazards/swing_rule.h"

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
  const float length = glm::length(direction);
  if (!(length > 1e-6f)) {
    // A zero axis has no swing; hold the start pose rather than write a broken rotation.
    if (!warnedAxis_) sw::log::warning("swing on '{}' has no axis; it holds its pose", gameObject()->name());
    warnedAxis_ = true;
    return;
  }
  const float angle = std::sin(sw::Time::time() * Speed) * AngleToRotate;
  transform().setRotation(initialRot * sw::math::angleAxis(angle, direction / length));
}

template <class Self>
void SwingRule<Self>::update() {
  if (lastbullet) transform().rotate(hazards::kForwardAxis * (sw::Time::unscaledTime() * Speed));
}

template class SwingRule<RotationController>;
template class SwingRule<RotationCOntroller_Obstacle>;
