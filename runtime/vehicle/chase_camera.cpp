/*
 * Holds a camera behind and above its target once per late update, easing heading and position
 * separately.
 */
#include <cmath>

#include "platform/time.h"
#include "platform/vehicle.h"

namespace sw {

void ChaseCamera::setTarget(GameObject* vehicle) {
  target_ = vehicle;
  // The first placement after a new target jumps straight there. The flag stays set while the
  // target is inactive, because lateUpdate returns before clearing it.
  snap_ = vehicle != nullptr;
}

void ChaseCamera::lateUpdate() {
  GameObject* t = target_.get();
  if (!t || !t->activeInHierarchy()) return;
  placeBehind(snap_, Time::deltaTime());
  snap_ = false;
}

void ChaseCamera::placeBehind(bool snap, float dt) {
  const Transform& t = target_->transform();
  Vec3 forward = t.forward();
  forward.y = 0;
  // Upside down or pointing straight up, the target has no heading: keep the camera's.
  if (glm::length(forward) > 0.1f) {
    float targetHeading = glm::degrees(std::atan2(forward.x, forward.z));
    // The exponential makes the easing independent of frame rate: towards a fixed heading, two
    // steps of dt/2 cover the same share as one of dt.
    heading_ = snap ? targetHeading : math::lerpAngle(heading_, targetHeading, 1 - std::exp(-headingRate * dt));
  }
  float h = glm::radians(heading_);
  Vec3 behind{std::sin(h), 0, std::cos(h)};
  Vec3 place = t.position() - behind * distance + Vec3(0, height, 0);
  Transform& self = transform();
  self.setPosition(snap ? place : math::lerp(self.position(), place, 1 - std::exp(-followRate * dt)));
  self.lookAt(t.position() + Vec3(0, lookHeight, 0));
}

}  // namespace sw
