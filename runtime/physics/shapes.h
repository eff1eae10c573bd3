#pragma once
// Bullet shapes for colliders, in world units (the object's scale applied).
#include <memory>

#include "platform/physics.h"

class btCollisionShape;
class btTransform;

namespace sw::rt {

// The collider's shape scaled by `scale`, centred on its own origin.
std::unique_ptr<btCollisionShape> buildShape(const Collider& c, Vec3 scale);
// World pose of the shape's centre: the object's rotation at the collider's centre.
btTransform colliderPose(const Collider& c);

}  // namespace sw::rt
