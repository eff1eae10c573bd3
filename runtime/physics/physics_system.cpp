// The system's lifetime, its queries and the order of one step. The records of colliders and
// bodies live in collider_links.cpp and body_links.cpp, the moves between the scene and Bullet
// in transform_sync.cpp.
#include "runtime/physics/physics_system.h"

#include <algorithm>

#include "platform/log.h"
#include "runtime/core/engine_context.h"
#include "runtime/core/lifecycle_access.h"
#include "runtime/core/world.h"
#include "runtime/physics/bullet_world.h"
#include "runtime/physics/convert.h"
#include "runtime/physics/physics_records.h"
#include "runtime/physics/shapes.h"

namespace sw::rt {

PhysicsSystem* PhysicsSystem::current() { return context().physics; }

PhysicsSystem::PhysicsSystem(PhysicsSettings settings)
    : settings_(settings), world_(std::make_unique<BulletWorld>()) {
  world_->dynamics().setGravity(toBt(settings_.gravity));
  if (context().physics) log::warning("a second physics system replaces the current one");
  previous_ = context().physics;
  context().physics = this;
  adoptExisting();
  recordsMade_ = kBuildRecords;  // the full margin from the start
  keepSpares();
}

PhysicsSystem::~PhysicsSystem() {
  forEachListener([this](StepListener& l) {
    for (auto& b : bodies_) l.bodyGone(b->object.get());
    l.physicsGone();
  });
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
  if (context().physics == this) context().physics = nullptr;
  if (World* w = World::current()) w->removeSystem(this);
}

void PhysicsSystem::adoptExisting() {
  World* w = World::current();
  if (!w) return;
  std::vector<Component*> all = w->allComponents();
  auto live = [](Component* c) { return c && rt::life(*c).enabledCalled && c->isActiveAndEnabled(); };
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
void PhysicsSystem::removeListener(StepListener* l) {
  std::erase(listeners_, l);
  StepListener* const gone = nullptr;
  for (std::size_t d = 0; d < listenerDepth_; ++d) std::replace(listenerPasses_[d].begin(), listenerPasses_[d].end(), l, gone);
}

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
  forEachListener([dt](StepListener& l) { l.beforeStep(dt); });
  world_->step(dt);
  writeBack();
  forEachListener([dt](StepListener& l) { l.afterStep(dt); });
  triggers_.collect(world_->dispatcher());
  ++notifying_;
  triggers_.dispatch();
  --notifying_;
  freeDead();
}

void PhysicsSystem::flushDirty() {
  // The lists swap with scratch kept between steps: new marks made meanwhile go to an empty list
  // that keeps its room, so a step with dirty colliders allocates nothing once warm.
  std::vector<ColliderLink*>& colliders = flushColliders_;
  colliders.clear();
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
  std::vector<BodyLink*>& bodies = flushBodies_;
  bodies.clear();
  bodies.swap(dirtyBodies_);
  for (BodyLink* b : bodies) {
    if (b->dead || !b->dirty) continue;
    rebuildBody(*b);
  }
}

void PhysicsSystem::freeDead() {
  if (notifying_ > 0) return;
  // Records go back to the spares, cleared but for the room in their lists.
  for (auto& l : deadColliders_) {
    *l = ColliderLink{};
    spareColliders_.push_back(std::move(l));
  }
  deadColliders_.clear();
  for (auto& b : deadBodies_) {
    std::vector<ColliderLink*> parts = std::move(b->parts), triggers = std::move(b->triggers);
    *b = BodyLink(BodyLink::Bare{});
    parts.clear();
    triggers.clear();
    b->parts = std::move(parts);
    b->triggers = std::move(triggers);
    spareBodies_.push_back(std::move(b));
  }
  deadBodies_.clear();
}

std::unique_ptr<ColliderLink> PhysicsSystem::takeColliderRecord() {
  ++recordsMade_;
  if (spareColliders_.empty()) return std::make_unique<ColliderLink>();
  std::unique_ptr<ColliderLink> l = std::move(spareColliders_.back());
  spareColliders_.pop_back();
  return l;
}

std::unique_ptr<BodyLink> PhysicsSystem::takeBodyRecord() {
  ++recordsMade_;
  if (spareBodies_.empty()) return std::make_unique<BodyLink>();
  std::unique_ptr<BodyLink> b = std::move(spareBodies_.back());
  spareBodies_.pop_back();
  return b;
}

namespace {

// At least `low` free places in `v`, else room for `high` more than it holds.
template <class T>
void keepRoom(std::vector<T>& v, std::size_t low, std::size_t high) {
  if (v.capacity() - v.size() < low) v.reserve(v.size() + high);
}

// At least `low` spare records, else `high`; never more than `max`.
template <class T>
void keepSpareRecords(std::vector<std::unique_ptr<T>>& spares, std::size_t low, std::size_t high, std::size_t max) {
  if (spares.size() < low) {
    spares.reserve(high);
    while (spares.size() < high) spares.push_back(std::make_unique<T>());
  }
  if (spares.size() > max) spares.resize(max);  // a level's teardown gives back more than play needs
}

}  // namespace

void PhysicsSystem::keepSpares() {
  // A frame that built many records (a level's entry) leaves the full margin behind it; any
  // other frame tops up only a margin nearly used up, so switching a few objects on in play
  // never lands on a top-up.
  const std::size_t low = recordsMade_ >= kBuildRecords ? kSpareHigh : kSpareLow;
  const std::size_t high = kSpareHigh;
  recordsMade_ = 0;
  keepSpareRecords(spareColliders_, low, high, kSpareMax);
  keepSpareRecords(spareBodies_, low, high, kSpareMax);
  // Every record may come back to the spares at once.
  keepRoom(spareColliders_, colliders_.size() + low, colliders_.size() + high);
  keepRoom(spareBodies_, bodies_.size() + low, bodies_.size() + high);
  for (auto* v : {&colliders_, &deadColliders_}) keepRoom(*v, low, high);
  for (auto* v : {&bodies_, &deadBodies_}) keepRoom(*v, low, high);
  for (auto* v : {&statics_, &movers_, &dirtyColliders_, &flushColliders_, &bodyMembers_}) keepRoom(*v, low, high);
  for (auto* v : {&dirtyBodies_, &flushBodies_}) keepRoom(*v, low, high);
}

void PhysicsSystem::endOfFrame() { keepSpares(); }

SystemSlot PhysicsSystem::slot() const { return SystemSlot::Physics; }

}  // namespace sw::rt
