#pragma once
// A moving thing on the track whose motion is known ahead of time. Its poses follow game time
// (or frame time from where they are now), so it can say where its moving parts will be at a
// later moment; a driver asks, and passes when they will be clear of its lane.
//
// Behaviours implement it beside Behaviour; a driver finds them with
// findObjectsOfType<LaneHazard>() and needs to know nothing else of them.
#include <cstddef>

#include "platform/math.h"
#include "platform/scene.h"

namespace sw {

struct Pose {
  Vec3 position{0, 0, 0};
  Quat rotation{1, 0, 0, 0};
};

class LaneHazard {
 public:
  virtual ~LaneHazard() = default;

  // The objects this hazard moves; their colliders, and their children's, move with them.
  virtual std::size_t movingPartCount() const = 0;
  virtual GameObject* movingPart(std::size_t i) const = 0;
  // The world pose part `i` will have at game time `t` (now or later), the game running on at
  // time scale 1 and no trigger being entered meanwhile. Out-of-range parts answer their
  // identity pose.
  virtual Pose forecastPose(std::size_t i, double t) const = 0;
};

// The world pose of `object` now.
inline Pose poseOf(const GameObject& object) { return {object.transform().position(), object.transform().rotation()}; }

// The world pose `object` has when its local rotation is `local` and its local position `at`.
inline Pose poseWithLocal(const GameObject& object, Vec3 at, Quat local) {
  const GameObject* parent = object.parent();
  if (!parent) return {at, local};
  return {parent->transform().transformPoint(at), parent->transform().rotation() * local};
}

}  // namespace sw
