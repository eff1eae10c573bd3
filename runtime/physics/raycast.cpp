#include <btBulletDynamicsCommon.h>

#include <cmath>

#include "platform/physics.h"
#include "runtime/physics/bullet_world.h"
#include "runtime/physics/convert.h"
#include "runtime/physics/physics_system.h"

namespace sw::rt {

namespace {

constexpr float kMaxRayLength = 100000.0f;  // metres: stands in for "no limit"

// The closest hit, with the compound child that was hit (which collider of a body).
struct ClosestHit : btCollisionWorld::ClosestRayResultCallback {
  ClosestHit(const btVector3& from, const btVector3& to) : ClosestRayResultCallback(from, to) {
    m_collisionFilterGroup = group::Query;
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
  }
  int child = -1;
};

}  // namespace

bool PhysicsSystem::raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit) {
  hit = RaycastHit{};
  float len = glm::length(direction);
  if (!(len > 1e-6f) || !(maxDistance > 0) || !std::isfinite(len)) return false;
  flushDirty();
  float reach = std::isfinite(maxDistance) ? std::min(maxDistance, kMaxRayLength) : kMaxRayLength;
  btVector3 from = toBt(origin);
  btVector3 to = toBt(origin + direction / len * reach);
  ClosestHit cb(from, to);
  world_->dynamics().rayTest(from, to, cb);
  if (!cb.hasHit()) return false;
  hit.collider = colliderOf(cb.m_collisionObject, cb.child);
  if (!hit.collider) return false;
  hit.point = toVec(cb.m_hitPointWorld);
  hit.normal = toVec(cb.m_hitNormalWorld.normalized());
  hit.distance = cb.m_closestHitFraction * reach;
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
