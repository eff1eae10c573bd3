#pragma once
// Shared by the rotating members of the hazard family: the named axes and the per-frame turn.
#include <algorithm>
#include <vector>

#include "platform/lane_hazard.h"
#include "platform/scene.h"
#include "platform/time.h"

namespace hazards {

inline constexpr sw::Vec3 kUpAxis{0, 1, 0};
inline constexpr sw::Vec3 kLeftAxis{-1, 0, 0};
inline constexpr sw::Vec3 kForwardAxis{0, 0, 1};

// Turns `object` about its own axes by `axis` × `degreesPerSecond` × frame time, so nothing
// turns while the time scale is 0. An empty reference is skipped.
inline void spin(sw::GameObject* object, sw::Vec3 axis, float degreesPerSecond) {
  if (object) object->transform().rotate(axis * (degreesPerSecond * sw::Time::deltaTime()));
}

inline void spinAll(const std::vector<sw::Ref<sw::GameObject>>& objects, sw::Vec3 axis, float degreesPerSecond) {
  for (const auto& o : objects) spin(o.get(), axis, degreesPerSecond);
}

// Where `spin` will have turned `object` by game time `t`: frame-time motion adds up to the
// speed times the game time still to come.
inline sw::Pose spunPose(const sw::GameObject& object, sw::Vec3 axis, float degreesPerSecond, double t) {
  const float ahead = static_cast<float>(std::max(0.0, t - static_cast<double>(sw::Time::time())));
  const sw::Transform& tr = object.transform();
  return sw::poseWithLocal(object, tr.localPosition(),
                           tr.localRotation() * sw::math::fromEuler(axis * (degreesPerSecond * ahead)));
}

// Whether a tag names the driven vehicle loosely: the helicopter and crossing-car volumes accept
// any tag that contains "Player".
inline bool tagContainsPlayer(const sw::GameObject& o) { return o.tag().find("Player") != std::string::npos; }

}  // namespace hazards
