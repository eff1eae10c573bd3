#pragma once
// Where a car's body and wheels stand at one moment, taken from a live vehicle, blended between
// two moments, and drawn as the car's shapes: the same body, cabin, lights and wheels that the
// scene view draws for the vehicle itself, in any colour's see-through share. A ghost is a car
// drawn from a recorded pose.
#include <array>
#include <optional>
#include <vector>

#include "platform/math.h"
#include "render3d/scene_view.h"

namespace sw {
class VehicleController;
}

namespace sw::view {

struct PartPose {
  Vec3 position{0, 0, 0};
  Quat rotation{1, 0, 0, 0};
};

struct CarPose {
  int tuning = 0;
  PartPose body;  // the vehicle object's world pose
  Vec3 boxCentre{0, 0.9f, 0}, boxSize{1.8f, 1.2f, 4.2f};  // its chassis box, in the object's frame
  std::array<PartPose, 4> wheels{};  // each wheel's centre and turn, in the world
  int wheelCount = 4;
};

// The vehicle's pose as the scene view draws it: its object's transform, and its wheels where
// the physics holds them (before its first step, where they will be).
CarPose poseOf(const VehicleController& vehicle);

// `a` moved by the share `t` (0..1) of the way to `b`: positions along the line, turns along
// the shorter arc. The tuning and the wheels' count are `a`'s.
CarPose blend(const CarPose& a, const CarPose& b, float t);

// The see-through share a ghost car is drawn in.
inline constexpr float kGhostAlpha = 0.45f;

// The car's shapes at `pose` in the tuning's colours with their alpha times `alpha`, appended to
// `out`; `owner` marks them.
void carShapes(const CarPose& pose, float alpha, const void* owner, std::vector<Solid>& out);

}  // namespace sw::view
