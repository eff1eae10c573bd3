#include "runtime/physics/trigger_tracker.h"

#include <algorithm>

#include "runtime/core/lifecycle_access.h"
#include "runtime/core/small_copy.h"
#include "runtime/physics/physics_records.h"

namespace sw::rt {

namespace {

ColliderLink* linkOf(const btCollisionObject* o, int childIndex) {
  if (o->getUserIndex() == kColliderObject) return static_cast<ColliderLink*>(o->getUserPointer());
  if (o->getUserIndex() == kBodyObject) {
    auto* b = static_cast<BodyLink*>(o->getUserPointer());
    if (b->parts.empty()) return nullptr;
    if (childIndex >= 0 && childIndex < static_cast<int>(b->parts.size()))
      return b->parts[static_cast<std::size_t>(childIndex)];
    return b->parts.front();
  }
  return nullptr;
}

// The components that hear about a collider: those of its object, then those of the object
// carrying its body when that is another one.
void notifySide(ColliderLink& self, ColliderLink& other, bool enter) {
  if (self.dead || other.dead || !isAlive(self.handle) || !isAlive(other.handle)) return;
  GameObject* objects[2] = {self.collider->gameObject(), nullptr};
  if (self.body && isAlive(self.body->handle) && self.body->body->gameObject() != objects[0])
    objects[1] = self.body->body->gameObject();
  for (GameObject* o : objects) {
    if (!o) continue;
    const SmallCopy<Handle> targets(o->components(), [](const auto& c) { return c->handle(); });
    for (Handle h : targets) {
      auto* c = dynamic_cast<Component*>(resolve(h));
      // Nothing reaches a component once it has had its onDestroy.
      if (!c || rt::life(*c).destroyed || !isAlive(other.handle) || other.dead) continue;
      if (enter) c->onTriggerEnter(*other.collider);
      else c->onTriggerExit(*other.collider);
    }
  }
}

}  // namespace

TriggerTracker::Pair TriggerTracker::makePair(ColliderLink* x, ColliderLink* y) {
  if (y->serial < x->serial) std::swap(x, y);
  return Pair{x->serial, y->serial, x, y};
}

void TriggerTracker::collect(btCollisionDispatcher& dispatcher) {
  found_.clear();
  const int n = dispatcher.getNumManifolds();
  for (int i = 0; i < n; ++i) {
    const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    const btCollisionObject* o0 = m->getBody0();
    const btCollisionObject* o1 = m->getBody1();
    if (o0->hasContactResponse() && o1->hasContactResponse()) continue;
    for (int k = 0; k < m->getNumContacts(); ++k) {
      const btManifoldPoint& p = m->getContactPoint(k);
      if (p.getDistance() >= 0) continue;
      ColliderLink* a = linkOf(o0, p.m_index0);
      ColliderLink* b = linkOf(o1, p.m_index1);
      if (a && b && a != b && !a->dead && !b->dead) found_.push_back(makePair(a, b));
      break;
    }
  }
  std::sort(found_.begin(), found_.end());
  found_.erase(std::unique(found_.begin(), found_.end()), found_.end());
}

void TriggerTracker::dispatch() {
  // Kept between steps, so a step with contacts coming and going allocates nothing.
  std::vector<Pair>& exited = exited_;
  std::vector<Pair>& entered = entered_;
  exited.clear();
  entered.clear();
  std::set_difference(current_.begin(), current_.end(), found_.begin(), found_.end(), std::back_inserter(exited));
  std::set_difference(found_.begin(), found_.end(), current_.begin(), current_.end(), std::back_inserter(entered));
  current_.swap(found_);
  found_.clear();
  // A call may disable or destroy colliders, which ends their pairs at once: each later call
  // checks that its pair is still what it was.
  for (const Pair& p : exited)
    if (!contains(p)) notifyPair(p, false);
  for (const Pair& p : entered)
    if (contains(p)) notifyPair(p, true);
}

void TriggerTracker::notifyPair(const Pair& p, bool enter) {
  notifySide(*p.a, *p.b, enter);
  notifySide(*p.b, *p.a, enter);
}

TriggerTracker::TriggerTracker() {
  // Room for a busy level's contacts up front, so that the lists do not grow during play (the
  // two swap every step, so both need it).
  for (std::vector<Pair>* v : {&current_, &found_, &exited_, &entered_, &endedSpare_}) v->reserve(kReserved);
}

void TriggerTracker::removeAll(ColliderLink& link, bool notify) {
  // The spare list is borrowed for the leave calls, which may end other colliders' pairs (and come
  // back here with an empty spare: only such a nested call allocates).
  std::vector<Pair> ended = std::move(endedSpare_);
  ended.clear();
  std::erase_if(current_, [&](const Pair& p) {
    if (p.a != &link && p.b != &link) return false;
    ended.push_back(p);
    return true;
  });
  if (notify)
    for (const Pair& p : ended) notifyPair(p, false);
  if (ended.capacity() > endedSpare_.capacity()) endedSpare_ = std::move(ended);
}

bool TriggerTracker::contains(const Pair& p) const { return std::binary_search(current_.begin(), current_.end(), p); }

bool TriggerTracker::overlapping(const ColliderLink& a, const ColliderLink& b) const {
  Pair p = a.serial < b.serial ? Pair{a.serial, b.serial, nullptr, nullptr} : Pair{b.serial, a.serial, nullptr, nullptr};
  return contains(p);
}

}  // namespace sw::rt
