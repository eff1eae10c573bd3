/*
 * Builds Bullet shapes from collider settings and computes where to place them. Scale is baked
 * into the shape while the pose carries only position and rotation, so a change of scale needs a
 * new shape.
 */
#include "runtime/physics/shapes.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "platform/log.h"
#include "runtime/physics/convert.h"

namespace sw::rt {

namespace {

constexpr float kMinHalfExtent = 0.005f;  // metres: keeps flat boxes solid
// Thin boxes get less: a smallest half extent of 0.02 gives a margin of 0.01.
constexpr float kMargin = 0.04f;          // Bullet's usual collision margin, metres

std::unique_ptr<btCollisionShape> boxShape(Vec3 half) {
  // A mirrored object has negative scale, hence the absolute value.
  half = glm::max(glm::abs(half), Vec3(kMinHalfExtent));
  auto box = std::make_unique<btBoxShape>(toBt(half));
  // A box keeps its size whatever the margin, but the margin must fit inside it.
  box->setMargin(std::min(kMargin, 0.5f * std::min({half.x, half.y, half.z})));
  return box;
}

}  // namespace

std::unique_ptr<btCollisionShape> buildShape(const Collider& c, Vec3 scale) {
  if (auto* box = dynamic_cast<const BoxCollider*>(&c)) return boxShape(0.5f * box->size() * scale);
  if (auto* hull = dynamic_cast<const ConvexCollider*>(&c)) {
    if (hull->points().empty()) {
      log::warning("convex collider on '{}' has no points; using a 10 cm box", c.gameObject()->name());
      return boxShape(Vec3(0.05f) * glm::abs(scale));
    }
    auto shape = std::make_unique<btConvexHullShape>();
    // `false` puts off the bounds update for each point, so recalcLocalAabb must follow the loop.
    for (Vec3 p : hull->points()) shape->addPoint(toBt(p * scale), false);
    shape->recalcLocalAabb();
    shape->setMargin(0.01f);
    return shape;
  }
  log::warning("unknown collider type on '{}'; using a 1 m box", c.gameObject()->name());
  return boxShape(0.5f * glm::abs(scale));
}

btTransform colliderPose(const Collider& c) {
  const Transform& t = c.transform();
  // The centre offset goes into the position because shapes are built around their own origin.
  return toBt(t.transformPoint(c.center()), t.rotation());
}

}  // namespace sw::rt
