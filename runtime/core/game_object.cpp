/*
 * Keeps the tree of objects and the components on them, and tells the world whenever something is
 * made, attached, moved to or from the root list, or switched on or off. An object owns its
 * components but holds its parent and children as plain pointers; the object itself is handed to
 * the world on creation. Whether an object is active is cached per object and pushed down the
 * tree, so each change of parent or of an object's own switch has to end in refreshActive.
 * Destruction is only requested here, and the searches by name, tag or type pass over objects
 * already asked to go.
 */
#include <algorithm>

#include "platform/log.h"
#include "platform/registry.h"
#include "runtime/core/lifecycle_access.h"
#include "runtime/core/small_copy.h"
#include "runtime/core/world.h"

namespace sw {

namespace {
// For operations that cannot go on without a world; the searches ask World::current() themselves
// and come back empty instead.
rt::World& world() {
  rt::World* w = rt::World::current();
  if (!w) {
    // Objects only exist inside a world; reaching here is a programming error of the host.
    std::fprintf(stderr, "stuntway: no world exists\n");
    std::abort();
  }
  return *w;
}
}  // namespace

GameObject::GameObject(std::string name) : name_(std::move(name)) {}
GameObject::~GameObject() = default;

// The object enters the world as a root and is parented afterwards, keeping its local pose as it
// stands.
GameObject* GameObject::create(std::string name, GameObject* parent) {
  GameObject* o = LifecycleAccess::adopt(world(), std::make_unique<GameObject>(std::move(name)));
  if (parent) o->setParent(parent, false);
  return o;
}

GameObject* GameObject::find(std::string_view name) {
  rt::World* w = rt::World::current();
  if (!w) return nullptr;
  for (auto& o : w->objects())
    if (o->activeInHierarchy() && o->name() == name && !o->destroyRequested()) return o.get();
  return nullptr;
}

// Unlike find(), this also returns inactive objects. Several roots may share a name, so a root
// without the rest of the path does not end the search: for "/Level/Door" with two roots called
// Level, the second is tried when the first has no Door.
GameObject* GameObject::findPath(std::string_view path) {
  rt::World* w = rt::World::current();
  if (!w || path.empty()) return nullptr;
  std::string_view rest = path[0] == '/' ? path.substr(1) : path;
  auto slash = rest.find('/');
  std::string_view first = rest.substr(0, slash);
  for (GameObject* o : w->rootList()) {
    if (o->name() != first || o->destroyRequested()) continue;
    if (slash == std::string_view::npos) return o;
    if (GameObject* hit = o->findChild(rest.substr(slash + 1))) return hit;
  }
  return nullptr;
}

std::vector<GameObject*> GameObject::findWithTag(std::string_view tag) {
  std::vector<GameObject*> out;
  rt::World* w = rt::World::current();
  if (!w) return out;
  for (auto& o : w->objects())
    if (o->activeInHierarchy() && o->tag() == tag && !o->destroyRequested()) out.push_back(o.get());
  return out;
}

void GameObject::setActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  refreshActive(parent_ ? parent_->activeInHierarchy_ : true);
}

// Stops where the effective state stays the same, since nothing below can change either: switching
// on a parent does not reach the children of an object that is itself switched off. The new state
// is stored before the hooks run, so they already see it.
void GameObject::refreshActive(bool parentActive) {
  bool now = parentActive && activeSelf_;
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  rt::World& w = world();
  // Snapshot: hooks may add components or children while we walk.
  std::size_t n = components_.size();
  for (std::size_t i = 0; i < n; ++i) {
    Component* c = components_[i].get();
    if (now) LifecycleAccess::becameActive(w, c);
    else LifecycleAccess::becameInactive(w, c);
  }
  // Walks a copy because a hook may reparent objects and so change children_ during the loop.
  const rt::SmallCopy<GameObject*> kids(children_);
  for (GameObject* k : kids) k->refreshActive(now);
}

void GameObject::setParent(GameObject* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  // Walking up from the new parent also catches an object being parented to itself; a cycle would
  // make root() and path() loop forever.
  for (GameObject* p = parent; p; p = p->parent_)
    if (p == this) {
      log::error("cannot parent '{}' under its own descendant", name_);
      return;
    }
  // The world pose is read only when it is to be kept (a scene load parents every object it
  // builds and keeps its local pose).
  Vec3 pos{}, scale{};
  Quat rot{1, 0, 0, 0};
  if (worldPositionStays) {
    pos = transform_.position();
    rot = transform_.rotation();
    scale = transform_.lossyScale();
  }
  const bool wasRoot = parent_ == nullptr;
  if (parent_) std::erase(parent_->children_, this);
  parent_ = parent;
  // The world hears of it only when the object gains or loses root status, not on a move from one
  // parent to another.
  if (wasRoot != (parent_ == nullptr)) LifecycleAccess::rootChanged(world(), this, parent_ == nullptr);
  if (parent_) {
    if (parent_->children_.empty()) parent_->children_.reserve(4);
    parent_->children_.push_back(this);
    // Persistence is read from the root alone, so a mark left on a child would come back to life
    // if it were later detached.
    persistent_ = false;
  }
  if (worldPositionStays) {
    transform_.setPosition(pos);
    transform_.setRotation(rot);
    // Divides out the new parent's scale axis by axis: a world scale of 6 under a parent scale of
    // 2 becomes a local 3. Where the parent's scale is 0 the world value is used as it is,
    // avoiding a division by zero.
    Vec3 ps = parent_ ? parent_->transform_.lossyScale() : Vec3{1, 1, 1};
    transform_.setLocalScale({ps.x ? scale.x / ps.x : scale.x, ps.y ? scale.y / ps.y : scale.y,
                              ps.z ? scale.z / ps.z : scale.z});
  }
  transform_.touched();
  refreshActive(parent_ ? parent_->activeInHierarchy_ : true);
}

GameObject* GameObject::child(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  return children_[static_cast<std::size_t>(index)];
}

int GameObject::siblingIndex() const {
  if (!parent_) return 0;
  auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
  return static_cast<int>(it - parent_->children_.begin());
}

// Empty parts are skipped, so "a//b" equals "a/b" and an empty path gives this object. At each
// level the first child of that name is taken, with no return to try a later namesake.
GameObject* GameObject::findChild(std::string_view path) const {
  const GameObject* cur = this;
  while (!path.empty() && cur) {
    auto slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    if (part.empty()) continue;
    const GameObject* next = nullptr;
    for (GameObject* c : cur->children_)
      if (c->name_ == part) {
        next = c;
        break;
      }
    cur = next;
  }
  return const_cast<GameObject*>(cur);
}

std::string GameObject::path() const {
  std::string p;
  for (const GameObject* o = this; o; o = o->parent_) p = "/" + o->name_ + p;
  return p;
}

GameObject* GameObject::root() {
  GameObject* o = this;
  while (o->parent_) o = o->parent_;
  return o;
}

// Marks the root, not this object, so the whole tree is kept together; persistent() climbs to the
// same place.
void GameObject::dontDestroyOnLoad() {
  GameObject* r = root();
  r->persistent_ = true;
}

bool GameObject::persistent() const {
  const GameObject* o = this;
  while (o->parent_) o = o->parent_;
  return o->persistent_;
}

// Matches the exact C++ type: asking for a base type does not find a component of a derived one.
Component* GameObject::getComponent(const TypeInfo& type) const {
  for (auto& c : components_) {
    const Component& component = *c;  // typeid of a plain reference: no side effects to evaluate
    if (std::type_index(typeid(component)) == type.cppType) return c.get();
  }
  return nullptr;
}

Component* GameObject::getComponent(std::string_view typeName) const {
  const TypeInfo* t = registry().find(typeName);
  return t ? getComponent(*t) : nullptr;
}

Component* GameObject::addComponent(const TypeInfo& type) {
  if (!type.create) {
    log::error("type {} cannot be attached", type.name);
    return nullptr;
  }
  auto c = type.create();
  Component* raw = c.get();
  // The component knows its type from the table that made it; no lookup by its C++ type later.
  if (raw && type.cppType == std::type_index(typeid(*raw))) raw->type_ = &type;
  attach(std::move(c));
  return raw;
}

// The owner is set and the component stored before the world is told, so whatever the world does
// in response finds it in place.
void GameObject::attach(std::unique_ptr<Component> c) {
  c->owner_ = this;
  Component* raw = c.get();
  // Most objects hold a few components: one allocation for them, not one per doubling.
  if (components_.empty()) components_.reserve(4);
  components_.push_back(std::move(c));
  LifecycleAccess::componentAttached(world(), raw);
}

int GameObject::sendMessage(std::string_view operation) { return sendMessage(operation, Arg{}); }

int GameObject::sendMessage(std::string_view operation, const Arg& arg) {
  int n = 0;
  std::size_t count = components_.size();
  // A handler may add or remove components. Those added are not sent this message, and the second
  // test keeps the index in range if the list shrinks.
  for (std::size_t i = 0; i < count && i < components_.size(); ++i) {
    Component* c = components_[i].get();
    const TypeInfo* t = c->typeInfo();
    const OpInfo* op = t ? t->op(operation) : nullptr;
    if (!op) continue;
    op->call(c, arg);
    ++n;
  }
  return n;
}

// Component

Component::~Component() = default;

// Looked up once and then remembered; a type the registry does not find is looked up again on the
// next call.
const TypeInfo* Component::typeInfo() const {
  if (!type_) type_ = registry().typeOf(*this);
  return type_;
}

// Compares the effective state before and after, so enabling a component on an inactive object
// only records the flag, and refreshActive reports it once the object becomes active.
void Component::setEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  bool was = isActiveAndEnabled();
  enabled_ = enabled;
  bool now = isActiveAndEnabled();
  if (!owner_) return;
  if (!was && now) LifecycleAccess::becameActive(world(), this);
  else if (was && !now) LifecycleAccess::becameInactive(world(), this);
}

void Component::destroy(Component* c) {
  if (c) world().requestDestroy(c);
}
void Component::destroy(GameObject* o) {
  if (o) world().requestDestroy(o);
}

}  // namespace sw

namespace sw {

Component* findFirstComponent(bool (*match)(const Component*), bool includeInactive) {
  rt::World* w = rt::World::current();
  if (!w) return nullptr;
  for (Component* c : w->allComponents()) {
    // A component counts as gone from the moment its own or its object's destruction is requested,
    // though it is still in the world's list.
    if (rt::life(*c).destroyRequested || c->gameObject()->destroyRequested()) continue;
    if (!includeInactive && !c->isActiveAndEnabled()) continue;
    if (match(c)) return c;
  }
  return nullptr;
}

Component* findFirstComponent(const TypeInfo& type, bool includeInactive) {
  rt::World* w = rt::World::current();
  if (!w) return nullptr;
  // Same rules as the search above, but it walks only the world's list for this type instead of
  // testing every component.
  for (Component* c : w->componentsOfType(type)) {
    if (rt::life(*c).destroyRequested || c->gameObject()->destroyRequested()) continue;
    if (!includeInactive && !c->isActiveAndEnabled()) continue;
    return c;
  }
  return nullptr;
}

std::vector<Component*> findAllComponents(bool (*match)(const Component*), bool includeInactive) {
  std::vector<Component*> out;
  rt::World* w = rt::World::current();
  if (!w) return out;
  for (Component* c : w->allComponents()) {
    if (rt::life(*c).destroyRequested || c->gameObject()->destroyRequested()) continue;
    if (!includeInactive && !c->isActiveAndEnabled()) continue;
    if (match(c)) out.push_back(c);
  }
  return out;
}

}  // namespace sw
