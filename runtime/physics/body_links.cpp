// The records of rigid bodies in the Bullet world: one compound body per rigid body, built from
// the colliders below it, dynamic or kinematic as the body says.
#include <algorithm>

#include "runtime/physics/bullet_world.h"
#include "runtime/physics/convert.h"
#include "runtime/physics/link_poses.h"
#include "runtime/physics/physics_records.h"
#include "runtime/physics/physics_system.h"
#include "runtime/physics/shapes.h"

namespace sw::rt {

namespace {

// The linked colliders on `o` and below it: only these can belong to a body on `o`.
void linkedCollidersBelow(const GameObject& o, std::vector<ColliderLink*>& out) {
  for (const auto& c : o.components())
    if (const auto* collider = dynamic_cast<const Collider*>(c.get()))
      if (ColliderLink* l = PhysicsAccess::link(*collider)) out.push_back(l);
  for (const GameObject* child : o.children()) linkedCollidersBelow(*child, out);
}

}  // namespace

void PhysicsSystem::bodyEnabled(RigidBody& b) {
  if (PhysicsAccess::link(b)) return;
  createBodyLink(b);
}

void PhysicsSystem::bodyDisabled(RigidBody& b) {
  if (BodyLink* l = PhysicsAccess::link(b)) destroyBodyLink(l, true);
}

void PhysicsSystem::bodyDestroyed(RigidBody& b) {
  if (BodyLink* l = PhysicsAccess::link(b)) destroyBodyLink(l, false);
}

void PhysicsSystem::bodyChanged(RigidBody& b) {
  BodyLink* l = PhysicsAccess::link(b);
  if (!l || l->dirty) return;
  l->dirty = true;
  dirtyBodies_.push_back(l);
}

void PhysicsSystem::bodyKinematicChanged(RigidBody& b) {
  BodyLink* l = PhysicsAccess::link(b);
  if (!l) return;
  l->object->setLinearVelocity(btVector3(0, 0, 0));
  l->object->setAngularVelocity(btVector3(0, 0, 0));
  applyBodyMode(*l);
  // Frozen where it stands: the next step must not read a move into the mode change.
  l->syncedVersion = b.transform().version();
}

void PhysicsSystem::bodyGravityChanged(RigidBody& b) {
  if (BodyLink* l = PhysicsAccess::link(b)) applyBodyMode(*l);
}

BodyLink* PhysicsSystem::createBodyLink(RigidBody& b) {
  std::unique_ptr<BodyLink> link = takeBodyRecord();
  BodyLink* l = link.get();
  l->body = &b;
  l->handle = b.handle();
  l->serial = nextSerial_++;
  l->compound = std::make_unique<btCompoundShape>();
  btRigidBody::btRigidBodyConstructionInfo info(b.mass(), nullptr, l->compound.get());
  l->object = std::make_unique<btRigidBody>(info);
  l->object->setUserIndex(kBodyObject);
  l->object->setUserPointer(l);
  PhysicsAccess::link(b) = l;
  bodies_.push_back(std::move(link));
  // Colliders below this body that were static (or moved with a body further up) join it, in
  // the order they were linked. Only the body's own subtree is searched, so a level's bodies do
  // not each walk every collider of the world. The scratch list is taken, not referred to: a
  // nested call finds it empty and makes its own.
  std::vector<ColliderLink*> joining = std::move(bodyMembers_);
  joining.clear();
  if (const GameObject* owner = b.gameObject()) linkedCollidersBelow(*owner, joining);
  std::erase_if(joining, [&](const ColliderLink* c) { return nearestBody(c->collider->gameObject()) != l; });
  std::sort(joining.begin(), joining.end(), [](const ColliderLink* x, const ColliderLink* y) { return x->serial < y->serial; });
  for (ColliderLink* c : joining) unplaceCollider(*c);
  for (ColliderLink* c : joining) {
    c->body = l;
    if (c->collider->isTrigger()) placeCollider(*c);
    else {
      c->kind = ColliderLink::Kind::Part;
      l->parts.push_back(c);
    }
  }
  bodyMembers_ = std::move(joining);
  // Room for a collider or more switched on under the body in play (spare records come with it).
  for (auto* v : {&l->parts, &l->triggers})
    if (v->capacity() == v->size()) v->reserve(v->size() + BodyLink::kRoom);
  rebuildBody(*l);
  l->object->setLinearVelocity(toBt(PhysicsAccess::storedVelocity(b)));
  l->object->setAngularVelocity(toBt(PhysicsAccess::storedAngularVelocity(b)));
  applyBodyMode(*l);
  return l;
}

void PhysicsSystem::destroyBodyLink(BodyLink* l, bool replaceMembers) {
  forEachListener([l](StepListener& s) { s.bodyGone(l->object.get()); });
  PhysicsAccess::storedVelocity(*l->body) = toVec(l->object->getLinearVelocity());
  PhysicsAccess::storedAngularVelocity(*l->body) = toVec(l->object->getAngularVelocity());
  if (l->object->isInWorld()) world_->remove(*l->object);
  l->dead = true;
  std::erase(dirtyBodies_, l);
  PhysicsAccess::link(*l->body) = nullptr;
  std::vector<ColliderLink*> members = std::move(bodyMembers_);
  members.assign(l->parts.begin(), l->parts.end());
  members.insert(members.end(), l->triggers.begin(), l->triggers.end());
  for (ColliderLink* c : members) {
    if (c->object) {
      world_->remove(*c->object);
      c->object.reset();
    }
    std::erase(movers_, c);
    c->body = nullptr;
    c->shape.reset();
  }
  l->parts.clear();
  l->triggers.clear();
  auto it = std::find_if(bodies_.begin(), bodies_.end(), [l](const auto& p) { return p.get() == l; });
  if (it != bodies_.end()) {
    deadBodies_.push_back(std::move(*it));
    bodies_.erase(it);
  }
  // Its colliders become static, or join a body further up.
  if (replaceMembers)
    for (ColliderLink* c : members) placeCollider(*c);
  bodyMembers_ = std::move(members);
  freeDead();
}

void PhysicsSystem::rebuildBody(BodyLink& b) {
  b.dirty = false;
  bool inWorld = b.object->isInWorld();
  if (inWorld) world_->remove(*b.object);
  btTransform frame = bodyFrame(*b.body);
  btTransform toLocal = frame.inverse();
  auto compound = std::make_unique<btCompoundShape>();
  for (ColliderLink* p : b.parts) {
    if (!p->shape) {
      p->syncedScale = p->collider->transform().lossyScale();
      p->shape = buildShape(*p->collider, p->syncedScale);
    }
    compound->addChildShape(toLocal * colliderPose(*p->collider), p->shape.get());
  }
  b.object->setCollisionShape(compound.get());
  b.compound = std::move(compound);
  float mass = b.body->mass();
  if (b.parts.empty()) {
    b.inertia = btVector3(1, 1, 1) * (mass / 6.0f);  // a 1 m cube
  } else {
    b.compound->calculateLocalInertia(mass, b.inertia);
  }
  b.object->setWorldTransform(frame);
  b.object->setInterpolationWorldTransform(frame);
  b.object->setDamping(std::clamp(b.body->drag(), 0.0f, 1.0f), std::clamp(b.body->angularDrag(), 0.0f, 1.0f));
  b.syncedVersion = b.body->transform().version();
  if (inWorld) applyBodyMode(b);
}

void PhysicsSystem::applyBodyMode(BodyLink& b) {
  btRigidBody& o = *b.object;
  if (o.isInWorld()) world_->remove(o);
  const RigidBody& rb = *b.body;
  int g;
  if (rb.isKinematic()) {
    o.setMassProps(0, btVector3(0, 0, 0));
    setKinematicFlags(o);
    o.setLinearVelocity(btVector3(0, 0, 0));
    o.setAngularVelocity(btVector3(0, 0, 0));
    g = group::Kinematic;
  } else {
    o.setMassProps(rb.mass(), b.inertia);
    o.setCollisionFlags(o.getCollisionFlags() &
                        ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT));
    o.forceActivationState(ACTIVE_TAG);
    o.setDeactivationTime(0);
    g = group::Dynamic;
  }
  o.updateInertiaTensor();
  if (rb.useGravity()) {
    o.setFlags(o.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    o.setGravity(toBt(settings_.gravity));
  } else {
    o.setFlags(o.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    o.setGravity(btVector3(0, 0, 0));
  }
  world_->add(o, g);
  o.setInterpolationWorldTransform(o.getWorldTransform());
}

}  // namespace sw::rt
