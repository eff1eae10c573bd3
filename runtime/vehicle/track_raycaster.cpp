/*
 * Answers Bullet's wheel rays with the closest hit that can push back, skipping the vehicle
 * itself.
 */
#include "runtime/vehicle/track_raycaster.h"

#include <btBulletDynamicsCommon.h>

#include "runtime/physics/bullet_world.h"
#include "runtime/physics/ray_query.h"

namespace sw::rt {

namespace {

// Without the self test a wheel ray could hit its own chassis.
bool solidGround(const btCollisionObject* o, const void* self) { return o != self && o->hasContactResponse(); }

}  // namespace

void* TrackRaycaster::castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) {
  RayQueryHit hit;
  // On a miss the result is left unwritten, so it may be read only when the returned pointer is
  // not null.
  if (!rt::castRay(world_, from, to, group::Query, hit, solidGround, self_)) return nullptr;
  result.m_hitPointInWorld = from.lerp(to, hit.fraction);
  result.m_hitNormalInWorld = hit.normal;
  // The fraction runs from 0 at `from` to 1 at `to`; Bullet's vehicle derives the suspension
  // length from it.
  result.m_distFraction = hit.fraction;
  // The vehicle only tests the pointer for a hit.
  return const_cast<btCollisionObject*>(hit.object);
}

}  // namespace sw::rt
