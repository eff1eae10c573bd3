/*
 * Answers ray queries by casting against Bullet and mapping the object hit back to its collider.
 * The Physics functions forward to the current system. Without one, rays miss, gravity reads as
 * the default and setting it does nothing.
 */
#include <btBulletDynamicsCommon.h>

#include <cmath>

#include "platform/physics.h"
#include "runtime/physics/bullet_world.h"
#include "runtime/physics/convert.h"
#include "runtime/physics/physics_system.h"
#include "runtime/physics/ray_query.h"

namespace sw::rt {

namespace {
constexpr float kMaxRayLength = 100000.0f;  // metres: stands in for "no limit"
}  // namespace

bool PhysicsSystem::raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit) {
  hit = RaycastHit{};
  float len = glm::length(direction);
  // The negated comparisons also reject NaN. An infinite maxDistance passes and is capped below.
  if (!(len > 1e-6f) || !(maxDistance > 0) || !std::isfinite(len)) return false;
  // Applies pending setting changes first, so the ray does not test outdated shapes.
  flushDirty();
  float reach = std::isfinite(maxDistance) ? std::min(maxDistance, kMaxRayLength) : kMaxRayLength;
  btVector3 from = toBt(origin);
  btVector3 to = toBt(origin + direction / len * reach);
  RayQueryHit q;
  if (!castRay(world_->dynamics(), from, to, group::Query, q)) return false;
  hit.collider = colliderOf(q.object, q.child);
  if (!hit.collider) return false;
  hit.point = toVec(from.lerp(to, q.fraction));
  hit.normal = toVec(q.normal);
  // The direction was normalised, so a fraction of 0.2 over a reach of 50 means 10 m, whatever the
  // length of `direction`.
  hit.distance = q.fraction * reach;
  return true;
}

}  // namespace sw::rt

namespace sw::Physics {

bool raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit) {
  if (rt::PhysicsSystem* s = rt::PhysicsSystem::current()) return s->raycast(origin, direction, maxDistance, hit);
  hit = RaycastHit{};
  return false;
}

bool raycast(Vec3 origin, Vec3 direction, float maxDistance) {
  RaycastHit hit;
  return raycast(origin, direction, maxDistance, hit);
}

Vec3 gravity() {
  rt::PhysicsSystem* s = rt::PhysicsSystem::current();
  return s ? s->gravity() : Vec3(0, -9.81f, 0);
}

void setGravity(Vec3 g) {
  if (rt::PhysicsSystem* s = rt::PhysicsSystem::current()) s->setGravity(g);
}

}  // namespace sw::Physics
