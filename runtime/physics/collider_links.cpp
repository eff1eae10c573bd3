// The records of colliders in the Bullet world: a collider is a static object or trigger volume
// of its own, a part of its body's compound shape, or a trigger that moves with its body.
#include <algorithm>

#include "runtime/physics/bullet_world.h"
#include "runtime/physics/link_poses.h"
#include "runtime/physics/physics_records.h"
#include "runtime/physics/physics_system.h"
#include "runtime/physics/shapes.h"

namespace sw::rt {

void PhysicsSystem::colliderEnabled(Collider& c) {
  if (PhysicsAccess::link(c)) return;
  createColliderLink(c);
}

void PhysicsSystem::colliderDisabled(Collider& c) {
  if (ColliderLink* l = PhysicsAccess::link(c)) destroyColliderLink(l, true);
}

void PhysicsSystem::colliderDestroyed(Collider& c) {
  if (ColliderLink* l = PhysicsAccess::link(c)) destroyColliderLink(l, false);
}

void PhysicsSystem::colliderChanged(Collider& c) {
  ColliderLink* l = PhysicsAccess::link(c);
  if (!l) return;
  bool wantTrigger = c.isTrigger();
  // A Part is never a trigger, so the group tells the two Static cases apart and the kind settles
  // the rest.
  bool isTrigger = l->kind == ColliderLink::Kind::Static ? (l->group == group::Trigger) : l->kind == ColliderLink::Kind::BodyTrigger;
  if (wantTrigger != isTrigger) {
    // A change of kind moves the collider to another list: place it afresh.
    unplaceCollider(*l);
    placeCollider(*l);
    return;
  }
  // The flag keeps a collider in the queue once, so changing size and centre between two steps
  // costs one rebuild, started by flushDirty at the next step.
  if (!l->dirty) {
    l->dirty = true;
    dirtyColliders_.push_back(l);
  }
}

ColliderLink* PhysicsSystem::createColliderLink(Collider& c) {
  std::unique_ptr<ColliderLink> link = takeColliderRecord();
  ColliderLink* l = link.get();
  l->collider = &c;
  l->handle = c.handle();
  l->serial = nextSerial_++;
  PhysicsAccess::link(c) = l;
  colliders_.push_back(std::move(link));
  placeCollider(*l);
  return l;
}

void PhysicsSystem::destroyColliderLink(ColliderLink* l, bool dispatchExits) {
  // While the count is above zero freeDead recycles nothing, so the record stays readable here
  // even if a leave call destroys this same collider.
  ++notifying_;
  triggers_.removeAll(*l, dispatchExits);
  --notifying_;
  // A leave call may have removed it already.
  if (l->dead) return;
  unplaceCollider(*l);
  l->dead = true;
  std::erase(dirtyColliders_, l);
  PhysicsAccess::link(*l->collider) = nullptr;
  auto it = std::find_if(colliders_.begin(), colliders_.end(), [l](const auto& p) { return p.get() == l; });
  if (it != colliders_.end()) {
    deadColliders_.push_back(std::move(*it));
    colliders_.erase(it);
  }
  freeDead();
}

// Starts at the object itself and skips bodies without a record, so a collider under an unlinked
// body joins the next linked one further up.
BodyLink* PhysicsSystem::nearestBody(const GameObject* o) const {
  for (const GameObject* p = o; p; p = p->parent())
    for (const auto& c : p->components())
      if (auto* b = dynamic_cast<RigidBody*>(c.get()))
        if (BodyLink* l = PhysicsAccess::link(*b)) return l;
  return nullptr;
}

void PhysicsSystem::placeCollider(ColliderLink& l) {
  Collider& c = *l.collider;
  BodyLink* b = nearestBody(c.gameObject());
  l.body = b;
  l.moving = false;
  // A solid collider under a body gets no Bullet object of its own; it must be in the body's parts
  // before the rebuild to be included.
  if (b && !c.isTrigger()) {
    l.kind = ColliderLink::Kind::Part;
    l.shape.reset();
    b->parts.push_back(&l);
    rebuildBody(*b);
    return;
  }
  l.syncedScale = c.transform().lossyScale();
  l.shape = buildShape(c, l.syncedScale);
  if (b) {
    l.kind = ColliderLink::Kind::BodyTrigger;
    l.group = group::MovingTrigger;
    b->triggers.push_back(&l);
    movers_.push_back(&l);
  } else {
    l.kind = ColliderLink::Kind::Static;
    l.group = c.isTrigger() ? group::Trigger : group::Static;
    statics_.push_back(&l);
  }
  makeObject(l, false);
}

void PhysicsSystem::makeObject(ColliderLink& l, bool pushes) {
  // The world holds a bare pointer, so the old object leaves it before the assignment below
  // destroys it.
  if (l.object) world_->remove(*l.object);
  const Collider& c = *l.collider;
  if (pushes) {
    btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, l.shape.get());
    l.object = std::make_unique<btRigidBody>(info);
  } else {
    l.object = std::make_unique<btCollisionObject>();
    l.object->setCollisionShape(l.shape.get());
  }
  l.object->setUserIndex(kColliderObject);
  l.object->setUserPointer(&l);
  btTransform pose = colliderPose(c);
  l.object->setWorldTransform(pose);
  l.object->setInterpolationWorldTransform(pose);
  l.syncedVersion = c.transform().version();
  int flags = btCollisionObject::CF_STATIC_OBJECT;
  if (c.isTrigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  l.object->setCollisionFlags(flags);
  // This must precede the add, which puts static objects to sleep. It swaps only the static bit
  // for the kinematic one: a trigger's flags go from 1 | 4 = 5 to 2 | 4 = 6 and keep the
  // no-contact bit.
  if (pushes || l.kind == ColliderLink::Kind::BodyTrigger) setKinematicFlags(*l.object);
  world_->add(*l.object, l.group);
}

// Leaves the record with neither object nor shape, so the caller must place it again or mark it
// dead: flushDirty uses the object of a live dirty record that is not a Part.
void PhysicsSystem::unplaceCollider(ColliderLink& l) {
  if (l.object) {
    world_->remove(*l.object);
    l.object.reset();
  }
  std::erase(statics_, &l);
  std::erase(movers_, &l);
  if (l.body) {
    BodyLink* b = l.body;
    std::erase(b->triggers, &l);
    if (l.kind == ColliderLink::Kind::Part) {
      // Erasing shifts the later parts down, and colliderOf looks them up by compound child index,
      // so the compound is rebuilt to match.
      std::erase(b->parts, &l);
      rebuildBody(*b);
    }
  }
  l.body = nullptr;
  l.shape.reset();
  l.kind = ColliderLink::Kind::Static;
  l.moving = false;
}

}  // namespace sw::rt
