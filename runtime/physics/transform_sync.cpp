// Moves between the scene and Bullet around each step: bodies and moving colliders follow their
// transforms before it, dynamic bodies write their pose back after it, and a few static
// colliders per step are checked for being moved from outside.
#include <algorithm>

#include "runtime/physics/bullet_world.h"
#include "runtime/physics/convert.h"
#include "runtime/physics/link_poses.h"
#include "runtime/physics/physics_records.h"
#include "runtime/physics/physics_system.h"
#include "runtime/physics/shapes.h"

namespace sw::rt {

namespace {

// A kinematic object that jumps further than this in one step was placed, not moved: it is not
// given the velocity of the jump (which would fling what it touches).
constexpr float kMaxFollowSpeed = 60.0f;  // metres per second

// Moves a kinematic object to `pose` for the coming step; Bullet derives its velocity from the
// move, so it pushes what it meets. Jumps are teleports.
void moveKinematic(btCollisionObject& o, const btTransform& pose, float dt) {
  btVector3 jump = pose.getOrigin() - o.getWorldTransform().getOrigin();
  o.setWorldTransform(pose);
  if (jump.length() > kMaxFollowSpeed * dt) o.setInterpolationWorldTransform(pose);
}

}  // namespace

void PhysicsSystem::syncBeforeStep(float dt) {
  for (auto& b : bodies_) {
    const Transform& t = b->body->transform();
    std::uint64_t v = t.version();
    if (v == b->syncedVersion) continue;
    b->syncedVersion = v;
    btTransform pose = bodyFrame(*b->body);
    if (b->body->isKinematic()) {
      moveKinematic(*b->object, pose, dt);
    } else {
      // Set from outside: a teleport that keeps the velocity.
      b->object->setWorldTransform(pose);
      b->object->setInterpolationWorldTransform(pose);
      b->object->activate(true);
      world_->dynamics().updateSingleAabb(b->object.get());
    }
  }
  std::vector<ColliderLink*> settled;
  for (ColliderLink* l : movers_) {
    if (followTransform(*l, dt)) l->stillSteps = 0;
    else if (l->kind == ColliderLink::Kind::Static && ++l->stillSteps > settings_.settleSteps) settled.push_back(l);
  }
  for (ColliderLink* l : settled) settle(*l);
}

void PhysicsSystem::settle(ColliderLink& l) {
  // Back among the static pieces: asleep, its bounds no longer refreshed.
  std::erase(movers_, &l);
  if (l.group == group::Kinematic) l.group = group::Static;
  makeObject(l, false);
  l.moving = false;
  l.stillSteps = 0;
  statics_.push_back(&l);
}

bool PhysicsSystem::followTransform(ColliderLink& l, float dt) {
  const Transform& t = l.collider->transform();
  std::uint64_t v = t.version();
  if (v == l.syncedVersion) return false;
  l.syncedVersion = v;
  Vec3 scale = t.lossyScale();
  if (scale != l.syncedScale) {
    l.syncedScale = scale;
    world_->remove(*l.object);
    l.shape = buildShape(*l.collider, scale);
    l.object->setCollisionShape(l.shape.get());
    world_->add(*l.object, l.group);
  }
  moveKinematic(*l.object, colliderPose(*l.collider), dt);
  return true;
}

void PhysicsSystem::checkStatics() {
  std::size_t budget = std::min(statics_.size(), static_cast<std::size_t>(std::max(settings_.staticChecksPerStep, 0)));
  for (std::size_t k = 0; k < budget && !statics_.empty(); ++k) {
    if (staticCursor_ >= statics_.size()) staticCursor_ = 0;
    ColliderLink* l = statics_[staticCursor_];
    if (l->collider->transform().version() == l->syncedVersion) {
      ++staticCursor_;
      continue;
    }
    // Something moves this static collider: from now on it follows its transform each step,
    // as a kinematic object, starting with a teleport to where it is now.
    statics_[staticCursor_] = statics_.back();
    statics_.pop_back();
    l->moving = true;
    l->stillSteps = 0;
    if (l->group == group::Static) l->group = group::Kinematic;
    makeObject(*l, true);
    movers_.push_back(l);
  }
}

void PhysicsSystem::writeBack() {
  for (auto& b : bodies_) {
    if (b->body->isKinematic() || !b->object->isActive()) continue;
    const btTransform& pose = b->object->getWorldTransform();
    Quat r = toQuat(pose.getRotation());
    Transform& t = b->body->transform();
    t.setPosition(toVec(pose.getOrigin()) - r * b->body->centerOfMass());
    t.setRotation(r);
    b->syncedVersion = t.version();
  }
}

}  // namespace sw::rt
