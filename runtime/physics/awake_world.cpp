#include "runtime/physics/awake_world.h"

#include <algorithm>
#include <cassert>

namespace sw::rt {
namespace {

// Marks a tracked object (Bullet leaves the third user index to its users; it starts at -1), so
// that taking a static piece out of the world costs no search.
constexpr int kTracked = 0x41574b45;

}  // namespace

void AwakeWorld::track(btCollisionObject& object) {
  // Only a forced activation wakes a static object (a kinematic one may carry the static flag).
  if (object.isStaticObject() && object.getActivationState() == ISLAND_SLEEPING) return;
  object.setUserIndex3(kTracked);
  awake_.push_back(&object);
  sorted_ = false;
}

void AwakeWorld::untrack(btCollisionObject& object) {
  if (object.getUserIndex3() != kTracked) return;
  object.setUserIndex3(-1);
  const auto it = std::find(awake_.begin(), awake_.end(), &object);
  if (it != awake_.end()) awake_.erase(it);
  // Bullet fills the hole with its last object.
  sorted_ = false;
}

const std::vector<btCollisionObject*>& AwakeWorld::inWorldOrder() {
  if (!sorted_) {
    std::sort(awake_.begin(), awake_.end(), [](const btCollisionObject* a, const btCollisionObject* b) {
      return a->getWorldArrayIndex() < b->getWorldArrayIndex();
    });
    sorted_ = true;
  }
  return awake_;
}

void AwakeWorld::updateAabbs() {
  if (getForceUpdateAllAabbs()) {
    btDiscreteDynamicsWorld::updateAabbs();
    return;
  }
#ifndef NDEBUG
  checkNothingElseIsAwake();
#endif
  for (btCollisionObject* o : inWorldOrder())
    if (o->isActive()) updateSingleAabb(o);
}

void AwakeWorld::saveKinematicState(btScalar timeStep) {
  for (btCollisionObject* o : inWorldOrder()) {
    btRigidBody* body = btRigidBody::upcast(o);
    if (body && body->getActivationState() != ISLAND_SLEEPING && body->isKinematicObject())
      body->saveKinematicState(timeStep);
  }
}

#ifndef NDEBUG
void AwakeWorld::checkNothingElseIsAwake() const {
  for (int i = 0; i < m_collisionObjects.size(); ++i) {
    const btCollisionObject* o = m_collisionObjects[i];
    const bool tracked = o->getUserIndex3() == kTracked && std::find(awake_.begin(), awake_.end(), o) != awake_.end();
    assert(tracked || (!o->isActive() && o->getActivationState() == ISLAND_SLEEPING));
    (void)tracked;
  }
}
#endif

}  // namespace sw::rt
