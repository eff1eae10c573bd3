// Deep copy of an object tree through the registry: every registered field of every component
// is copied, and references that point inside the copied tree are re-pointed to the copy.
#include <unordered_map>

#include "platform/log.h"
#include "platform/registry.h"
#include "runtime/core/world.h"

namespace sw {
namespace {

using Map = std::unordered_map<const Object*, Object*>;

// First of two passes: builds the objects and components and notes each original with its copy,
// leaving field values for later. The map serves to re-point references, the pairs to copy fields.
GameObject* copyTree(const GameObject& src, GameObject* parent, Map& map,
                     std::vector<std::pair<Component*, const Component*>>& pairs) {
  GameObject* o = GameObject::create(src.name(), nullptr);
  if (parent) o->setParent(parent, false);
  o->setTag(src.tag());
  o->transform().setLocalPosition(src.transform().localPosition());
  o->transform().setLocalRotation(src.transform().localRotation());
  o->transform().setLocalScale(src.transform().localScale());
  map[&src] = o;
  for (const auto& c : src.components()) {
    const TypeInfo* t = c->typeInfo();
    if (!t || !t->create) {
      log::warning("instantiate: '{}' has a component of an unregistered type; not copied", src.path());
      continue;
    }
    Component* copy = o->addComponent(*t);
    copy->setEnabled(c->enabled());
    map[c.get()] = copy;
    pairs.emplace_back(copy, c.get());
  }
  for (GameObject* child : src.children()) copyTree(*child, o, map, pairs);
  // Done last, once the components and children are in place, so the switch-off reaches the whole
  // copied subtree.
  if (!src.activeSelf()) o->setActive(false);
  return o;
}

// A reference to something outside the copied tree is not in the map and stays as it is: a copied
// door points to its own copied hinge but still to the same player. Lists are handled element by
// element, at any depth.
Value remap(const Value& v, const Map& map) {
  if (auto* r = std::get_if<ObjectRef>(&v)) {
    auto it = map.find(r->target);
    return it == map.end() ? v : Value(ObjectRef{it->second});
  }
  if (auto* l = std::get_if<ValueList>(&v)) {
    ValueList out;
    out.reserve(l->size());
    for (auto& e : *l) out.push_back(remap(e, map));
    return out;
  }
  return v;
}

}  // namespace

// Fields are copied only after the whole tree exists, because a reference may point to a part that
// is copied later. The batch holds back awake until the values are in.
GameObject* GameObject::instantiate(const GameObject& original, GameObject* parent) {
  rt::World* w = rt::World::current();
  if (!w) return nullptr;
  Map map;
  std::vector<std::pair<Component*, const Component*>> pairs;
  w->beginBatch();
  GameObject* root = copyTree(original, parent, map, pairs);
  for (auto& [copy, src] : pairs) {
    const TypeInfo* t = src->typeInfo();
    for (const FieldInfo& f : t->fields) {
      if (f.isStatic || !f.get || !f.set) continue;
      // A field that refuses its value costs only that field: it is logged and the rest are still
      // copied.
      try {
        f.set(copy, remap(f.get(const_cast<Component*>(src)), map));
      } catch (const std::invalid_argument&) {
        log::warning("instantiate: {}.{} not copied", t->name, f.name);
      }
    }
  }
  w->endBatch();
  return root;
}

GameObject* GameObject::instantiate(const GameObject& original, Vec3 position, Quat rotation, GameObject* parent) {
  rt::World* w = rt::World::current();
  if (!w) return nullptr;
  // Place before waking, so awake and onEnable see the final pose.
  w->beginBatch();
  GameObject* o = instantiate(original, parent);
  if (o) {
    // Set after parenting and through the world pose, so the position is not relative to the
    // parent.
    o->transform().setPosition(position);
    o->transform().setRotation(rotation);
  }
  w->endBatch();
  return o;
}

}  // namespace sw
