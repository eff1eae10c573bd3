#pragma once
// Poses and flags shared by the records of colliders and bodies in the Bullet world (private to
// runtime/physics).
#include <btBulletDynamicsCommon.h>

#include "platform/physics.h"
#include "runtime/physics/convert.h"

namespace sw::rt {

// Bullet places a body at its centre of mass; the scene places it at its transform.
inline btTransform bodyFrame(const RigidBody& b) {
  const Transform& t = b.transform();
  Quat r = t.rotation();
  return toBt(t.position() + r * b.centerOfMass(), r);
}

inline void setKinematicFlags(btCollisionObject& o) {
  o.setCollisionFlags((o.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                      btCollisionObject::CF_KINEMATIC_OBJECT);
  o.forceActivationState(DISABLE_DEACTIVATION);
}

}  // namespace sw::rt
