/*
 * Keeps a rigid body's settings and passes them on while the body is simulated, which is when
 * link_ is set. Setters store the value first and then tell the physics system, which works from
 * the component. Velocities and forces bypass the system and go straight to the Bullet body.
 * Without a link, velocities live in the component's own fields.
 */
#include <btBulletDynamicsCommon.h>

#include <algorithm>

#include "platform/physics.h"
#include "runtime/physics/convert.h"
#include "runtime/physics/physics_records.h"
#include "runtime/physics/physics_system.h"

namespace sw {

namespace {
// Null when no physics system exists, so callers test it before use.
rt::PhysicsSystem* sim() { return rt::PhysicsSystem::current(); }
constexpr float kMinMass = 0.001f;  // kg
}  // namespace

void RigidBody::setMass(float kg) {
  // Clamped before the comparison, so a repeated setMass(0) returns early. The minimum also keeps
  // the division in addForce valid, and Bullet would treat a mass of 0 as static.
  kg = std::max(kg, kMinMass);
  if (mass_ == kg) return;
  mass_ = kg;
  if (link_ && sim()) sim()->bodyChanged(*this);
}

void RigidBody::setDrag(float d) {
  drag_ = std::max(d, 0.0f);
  if (link_ && sim()) sim()->bodyChanged(*this);
}

void RigidBody::setAngularDrag(float d) {
  angularDrag_ = std::max(d, 0.0f);
  if (link_ && sim()) sim()->bodyChanged(*this);
}

void RigidBody::setUseGravity(bool on) {
  if (useGravity_ == on) return;
  useGravity_ = on;
  if (link_ && sim()) sim()->bodyGravityChanged(*this);
}

void RigidBody::setKinematic(bool on) {
  if (isKinematic_ == on) return;
  // The new mode must be stored before the system is called, since the system reads it from the
  // component.
  isKinematic_ = on;
  velocity_ = angularVelocity_ = Vec3(0);
  if (link_ && sim()) sim()->bodyKinematicChanged(*this);
}

void RigidBody::setCenterOfMass(Vec3 local) {
  if (centerOfMass_ == local) return;
  centerOfMass_ = local;
  if (link_ && sim()) sim()->bodyChanged(*this);
}

// While simulated, Bullet holds the true value and velocity_ may be out of date.
Vec3 RigidBody::velocity() const { return link_ ? rt::toVec(link_->object->getLinearVelocity()) : velocity_; }

void RigidBody::setVelocity(Vec3 v) {
  // A kinematic body's velocity comes from the moves of its transform, so one set here is ignored.
  if (isKinematic_) return;
  if (!link_) {
    velocity_ = v;
    return;
  }
  link_->object->setLinearVelocity(rt::toBt(v));
  // Bullet does not move a sleeping body, so the new velocity would have no effect until something
  // else woke it.
  link_->object->activate(true);
}

Vec3 RigidBody::angularVelocity() const {
  return link_ ? rt::toVec(link_->object->getAngularVelocity()) : angularVelocity_;
}

void RigidBody::setAngularVelocity(Vec3 w) {
  if (isKinematic_) return;
  if (!link_) {
    angularVelocity_ = w;
    return;
  }
  link_->object->setAngularVelocity(rt::toBt(w));
  link_->object->activate(true);
}

void RigidBody::addForce(Vec3 f, ForceMode mode) {
  if (isKinematic_) return;
  if (!link_) {
    // Not simulated: only the changes that act at once are kept.
    if (mode == ForceMode::Impulse) velocity_ += f / mass_;
    else if (mode == ForceMode::VelocityChange) velocity_ += f;
    return;
  }
  btRigidBody& o = *link_->object;
  switch (mode) {
    case ForceMode::Force: o.applyCentralForce(rt::toBt(f)); break;
    // Bullet divides forces by the mass, so multiplying here cancels it: 3 m/s² on 2 kg is applied
    // as 6 N.
    case ForceMode::Acceleration: o.applyCentralForce(rt::toBt(f * mass_)); break;
    case ForceMode::Impulse: o.applyCentralImpulse(rt::toBt(f)); break;
    case ForceMode::VelocityChange: o.setLinearVelocity(o.getLinearVelocity() + rt::toBt(f)); break;
  }
  o.activate(true);
}

void RigidBody::addTorque(Vec3 t, ForceMode mode) {
  // Unlike addForce, this keeps nothing for a body that is not simulated, not even a velocity
  // change.
  if (isKinematic_ || !link_) return;
  btRigidBody& o = *link_->object;
  btVector3 bt = rt::toBt(t);
  switch (mode) {
    case ForceMode::Force: o.applyTorque(bt); break;
    case ForceMode::Impulse: o.applyTorqueImpulse(bt); break;
    case ForceMode::VelocityChange: o.setAngularVelocity(o.getAngularVelocity() + bt); break;
    case ForceMode::Acceleration: {
      // Through the body's own inertia, so every mass turns alike.
      btVector3 inertia = link_->inertia;
      o.applyTorque(btVector3(bt.x() * inertia.x(), bt.y() * inertia.y(), bt.z() * inertia.z()));
      break;
    }
  }
  o.activate(true);
}

// Unsimulated and kinematic bodies never report as sleeping.
bool RigidBody::isSleeping() const { return link_ && !isKinematic_ && !link_->object->isActive(); }

void RigidBody::wakeUp() {
  if (link_) link_->object->activate(true);
}

void RigidBody::onEnable() {
  if (sim()) sim()->bodyEnabled(*this);
}

void RigidBody::onDisable() {
  if (sim()) sim()->bodyDisabled(*this);
}

RigidBody::~RigidBody() {
  // The system's record points at this component, so it has to be told before the component is
  // gone.
  if (link_ && sim()) sim()->bodyDestroyed(*this);
}

}  // namespace sw
