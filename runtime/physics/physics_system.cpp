#include "runtime/physics/physics_system.h"

#include <algorithm>
#include <cmath>

#include "platform/log.h"
#include "runtime/core/world.h"
#include "runtime/physics/bullet_world.h"
#include "runtime/physics/convert.h"
#include "runtime/physics/physics_records.h"
#include "runtime/physics/shapes.h"

namespace sw::rt {

namespace {

PhysicsSystem* g_current = nullptr;

// A kinematic object that jumps further than this in one step was placed, not moved: it is not
// given the velocity of the jump (which would fling what it touches).
constexpr float kMaxFollowSpeed = 60.0f;  // metres per second

btTransform bodyFrame(const RigidBody& b) {
  const Transform& t = b.transform();
  Quat r = t.rotation();
  return toBt(t.position() + r * b.centerOfMass(), r);
}

void setKinematicFlags(btCollisionObject& o) {
  o.setCollisionFlags((o.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                      btCollisionObject::CF_KINEMATIC_OBJECT);
  o.forceActivationState(DISABLE_DEACTIVATION);
}

// Moves a kinematic object to `pose` for the coming step; Bullet derives its velocity from the
// move, so it pushes what it meets. Jumps are teleports.
void moveKinematic(btCollisionObject& o, const btTransform& pose, float dt) {
  btVector3 jump = pose.getOrigin() - o.getWorldTransform().getOrigin();
  o.setWorldTransform(pose);
  if (jump.length() > kMaxFollowSpeed * dt) o.setInterpolationWorldTransform(pose);
}

template <class T>
void eraseValue(std::vector<T*>& v, const T* x) {
  std::erase(v, x);
}

}  // namespace

PhysicsSystem* PhysicsSystem::current() { return g_current; }

PhysicsSystem::PhysicsSystem(PhysicsSettings settings)
    : settings_(settings), world_(std::make_unique<BulletWorld>()) {
  world_->dynamics().setGravity(toBt(settings_.gravity));
  if (g_current) log::warning("a second physics system replaces the current one");
  previous_ = g_current;
  g_current = this;
  adoptExisting();
}

PhysicsSystem::~PhysicsSystem() {
  for (StepListener* l : std::vector<StepListener*>(listeners_)) {
    for (auto& b : bodies_) l->bodyGone(b->object.get());
    l->physicsGone();
  }
  listeners_.clear();
  for (auto& b : bodies_) {
    world_->remove(*b->object);
    PhysicsAccess::link(*b->body) = nullptr;
  }
  for (auto& c : colliders_) {
    if (c->object) world_->remove(*c->object);
    PhysicsAccess::link(*c->collider) = nullptr;
  }
  colliders_.clear();
  bodies_.clear();
  deadColliders_.clear();
  deadBodies_.clear();
  if (g_current == this) g_current = nullptr;
  if (World* w = World::current()) w->removeSystem(this);
}

void PhysicsSystem::adoptExisting() {
  World* w = World::current();
  if (!w) return;
  std::vector<Component*> all = w->allComponents();
  auto live = [](Component* c) { return c && c->life().enabledCalled && c->isActiveAndEnabled(); };
  for (Component* c : all)
    if (auto* b = dynamic_cast<RigidBody*>(c); b && live(c)) bodyEnabled(*b);
  for (Component* c : all)
    if (auto* col = dynamic_cast<Collider*>(c); col && live(c)) colliderEnabled(*col);
}

btDiscreteDynamicsWorld& PhysicsSystem::dynamicsWorld() { return world_->dynamics(); }

void PhysicsSystem::setGravity(Vec3 g) {
  settings_.gravity = g;
  world_->dynamics().setGravity(toBt(g));
  for (auto& b : bodies_)
    if (b->body->useGravity() && !b->body->isKinematic()) b->object->setGravity(toBt(g));
}

void PhysicsSystem::addListener(StepListener* l) {
  if (l && std::find(listeners_.begin(), listeners_.end(), l) == listeners_.end()) listeners_.push_back(l);
}
void PhysicsSystem::removeListener(StepListener* l) { std::erase(listeners_, l); }

btRigidBody* PhysicsSystem::bodyOf(const RigidBody& b) const {
  BodyLink* l = PhysicsAccess::link(b);
  return l ? l->object.get() : nullptr;
}

std::uint64_t PhysicsSystem::bodySerial(const RigidBody& b) const {
  BodyLink* l = PhysicsAccess::link(b);
  return l ? l->serial : 0;
}

Collider* PhysicsSystem::colliderOf(const void* bulletObject, int childIndex) const {
  auto* o = static_cast<const btCollisionObject*>(bulletObject);
  if (!o) return nullptr;
  if (o->getUserIndex() == kColliderObject) return static_cast<ColliderLink*>(o->getUserPointer())->collider;
  if (o->getUserIndex() == kBodyObject) {
    auto* b = static_cast<BodyLink*>(o->getUserPointer());
    if (b->parts.empty()) return nullptr;
    if (childIndex >= 0 && childIndex < static_cast<int>(b->parts.size()))
      return b->parts[static_cast<std::size_t>(childIndex)]->collider;
    return b->parts.front()->collider;
  }
  return nullptr;
}

// The step.

void PhysicsSystem::physicsStep(float dt) {
  flushDirty();
  syncBeforeStep(dt);
  checkStatics();
  // By index: a listener may leave (or another join) during the calls.
  for (std::size_t i = 0; i < listeners_.size(); ++i) listeners_[i]->beforeStep(dt);
  world_->step(dt);
  writeBack();
  for (std::size_t i = 0; i < listeners_.size(); ++i) listeners_[i]->afterStep(dt);
  triggers_.collect(world_->dispatcher());
  ++notifying_;
  triggers_.dispatch();
  --notifying_;
  freeDead();
}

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
  eraseValue(movers_, &l);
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

void PhysicsSystem::flushDirty() {
  std::vector<ColliderLink*> colliders;
  colliders.swap(dirtyColliders_);
  for (ColliderLink* l : colliders) {
    if (l->dead || !l->dirty) continue;
    l->dirty = false;
    if (l->kind == ColliderLink::Kind::Part) {
      l->shape.reset();
      if (!l->body->dirty) {
        l->body->dirty = true;
        dirtyBodies_.push_back(l->body);
      }
      continue;
    }
    world_->remove(*l->object);
    l->syncedScale = l->collider->transform().lossyScale();
    l->shape = buildShape(*l->collider, l->syncedScale);
    l->object->setCollisionShape(l->shape.get());
    btTransform pose = colliderPose(*l->collider);
    l->object->setWorldTransform(pose);
    l->object->setInterpolationWorldTransform(pose);
    l->syncedVersion = l->collider->transform().version();
    world_->add(*l->object, l->group);
  }
  std::vector<BodyLink*> bodies;
  bodies.swap(dirtyBodies_);
  for (BodyLink* b : bodies) {
    if (b->dead || !b->dirty) continue;
    rebuildBody(*b);
  }
}

void PhysicsSystem::freeDead() {
  if (notifying_ > 0) return;
  deadColliders_.clear();
  deadBodies_.clear();
}

// Colliders.

void PhysicsSystem::colliderEnabled(Collider& c) {
  if (PhysicsAccess::link(c)) return;
  createColliderLink(c);
}

void PhysicsSystem::colliderDisabled(Collider& c) {
  if (ColliderLink* l = PhysicsAccess::link(c)) destroyColliderLink(l, true);
}

void PhysicsSystem::colliderChanged(Collider& c) {
  ColliderLink* l = PhysicsAccess::link(c);
  if (!l) return;
  bool wantTrigger = c.isTrigger();
  bool isTrigger = l->kind == ColliderLink::Kind::Static ? (l->group == group::Trigger) : l->kind == ColliderLink::Kind::BodyTrigger;
  if (wantTrigger != isTrigger) {
    // A change of kind moves the collider to another list: place it afresh.
    unplaceCollider(*l);
    placeCollider(*l);
    return;
  }
  if (!l->dirty) {
    l->dirty = true;
    dirtyColliders_.push_back(l);
  }
}

ColliderLink* PhysicsSystem::createColliderLink(Collider& c) {
  auto link = std::make_unique<ColliderLink>();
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
  ++notifying_;
  triggers_.removeAll(*l, dispatchExits);
  --notifying_;
  // A leave call may have removed it already.
  if (l->dead) return;
  unplaceCollider(*l);
  l->dead = true;
  eraseValue(dirtyColliders_, l);
  PhysicsAccess::link(*l->collider) = nullptr;
  auto it = std::find_if(colliders_.begin(), colliders_.end(), [l](const auto& p) { return p.get() == l; });
  if (it != colliders_.end()) {
    deadColliders_.push_back(std::move(*it));
    colliders_.erase(it);
  }
  freeDead();
}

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
  if (pushes || l.kind == ColliderLink::Kind::BodyTrigger) setKinematicFlags(*l.object);
  world_->add(*l.object, l.group);
}

void PhysicsSystem::unplaceCollider(ColliderLink& l) {
  if (l.object) {
    world_->remove(*l.object);
    l.object.reset();
  }
  eraseValue(statics_, &l);
  eraseValue(movers_, &l);
  if (l.body) {
    BodyLink* b = l.body;
    eraseValue(b->triggers, &l);
    if (l.kind == ColliderLink::Kind::Part) {
      eraseValue(b->parts, &l);
      rebuildBody(*b);
    }
  }
  l.body = nullptr;
  l.shape.reset();
  l.kind = ColliderLink::Kind::Static;
  l.moving = false;
}

// Bodies.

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

void PhysicsSystem::colliderDestroyed(Collider& c) {
  if (ColliderLink* l = PhysicsAccess::link(c)) destroyColliderLink(l, false);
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
  auto link = std::make_unique<BodyLink>();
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
  // Colliders below this body that were static (or moved with a body further up) join it.
  std::vector<ColliderLink*> joining;
  for (auto& c : colliders_)
    if (nearestBody(c->collider->gameObject()) == l) joining.push_back(c.get());
  for (ColliderLink* c : joining) unplaceCollider(*c);
  for (ColliderLink* c : joining) {
    c->body = l;
    if (c->collider->isTrigger()) placeCollider(*c);
    else {
      c->kind = ColliderLink::Kind::Part;
      l->parts.push_back(c);
    }
  }
  rebuildBody(*l);
  l->object->setLinearVelocity(toBt(PhysicsAccess::storedVelocity(b)));
  l->object->setAngularVelocity(toBt(PhysicsAccess::storedAngularVelocity(b)));
  applyBodyMode(*l);
  return l;
}

void PhysicsSystem::destroyBodyLink(BodyLink* l, bool replaceMembers) {
  for (StepListener* s : std::vector<StepListener*>(listeners_)) s->bodyGone(l->object.get());
  PhysicsAccess::storedVelocity(*l->body) = toVec(l->object->getLinearVelocity());
  PhysicsAccess::storedAngularVelocity(*l->body) = toVec(l->object->getAngularVelocity());
  if (l->object->isInWorld()) world_->remove(*l->object);
  l->dead = true;
  eraseValue(dirtyBodies_, l);
  PhysicsAccess::link(*l->body) = nullptr;
  std::vector<ColliderLink*> members = l->parts;
  members.insert(members.end(), l->triggers.begin(), l->triggers.end());
  for (ColliderLink* c : members) {
    if (c->object) {
      world_->remove(*c->object);
      c->object.reset();
    }
    eraseValue(movers_, c);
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
