/*
 * Stores collider settings and passes changes to the current physics system. Setters store the
 * value before they notify, because the system reads it back from the collider; without a record
 * the value just waits for the one made on enabling.
 */
#include "platform/physics.h"
#include "runtime/physics/physics_records.h"
#include "runtime/physics/physics_system.h"

namespace sw {

namespace {
rt::PhysicsSystem* sim() { return rt::PhysicsSystem::current(); }
}  // namespace

void Collider::setIsTrigger(bool trigger) {
  if (isTrigger_ == trigger) return;
  isTrigger_ = trigger;
  if (link_ && sim()) sim()->colliderChanged(*this);
}

void Collider::setCenter(Vec3 c) {
  if (center_ == c) return;
  center_ = c;
  shapeChanged();
}

void Collider::shapeChanged() {
  if (link_ && sim()) sim()->colliderChanged(*this);
}

RigidBody* Collider::attachedRigidbody() const {
  // A linked collider answers from its record, even when that says no body; the walk up the
  // parents serves only colliders without one.
  if (link_) return link_->body ? link_->body->body : nullptr;
  for (const GameObject* p = gameObject(); p; p = p->parent())
    if (auto* b = p->getComponent<RigidBody>(); b && b->isActiveAndEnabled()) return b;
  return nullptr;
}

void Collider::onEnable() {
  if (sim()) sim()->colliderEnabled(*this);
}

void Collider::onDisable() {
  if (sim()) sim()->colliderDisabled(*this);
}

Collider::~Collider() {
  if (link_ && sim()) sim()->colliderDestroyed(*this);
}

void BoxCollider::setSize(Vec3 s) {
  if (size_ == s) return;
  size_ = s;
  shapeChanged();
}

void ConvexCollider::setPoints(std::vector<Vec3> points) {
  // No comparison here, so setting equal points still counts as a change.
  points_ = std::move(points);
  shapeChanged();
}

}  // namespace sw
