#pragma once
// The scene graph: objects with a transform, a hierarchy and attached components.
//
// Lifecycle of a component (the runtime's frame loop documents the frame order):
//   awake      once, when the component first exists on an object active in the hierarchy
//   onEnable   each time it becomes enabled and active in the hierarchy (right after awake the first time)
//   start      once, at the start of the first frame in which it is enabled and active
//   fixedUpdate every physics step (0.02 s of game time), update every frame, lateUpdate after
//              every update and the frame's delayed calls, routines and tweens
//   onTriggerEnter / onTriggerExit  after the physics step that found the contact
//   onDisable  when it stops being enabled and active (also before destruction)
//   onDestroy  once, when it is removed (destruction is carried out at the end of the frame)
// Activation changes take effect at once; a component made active mid-frame gets its start next
// frame. Lists are never iterated live: what is added during a pass runs from the next frame.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "platform/math.h"
#include "platform/object.h"

namespace sw {

class GameObject;
class Component;
class Collider;
struct TypeInfo;
struct LifecycleAccess;  // the runtime's doorway to its bookkeeping (defined by the runtime)

enum class Space { Self, World };

// The transform of one GameObject. World values are derived from the parent chain.
class Transform {
 public:
  Vec3 position() const;
  void setPosition(Vec3 p);
  Vec3 localPosition() const { return localPosition_; }
  void setLocalPosition(Vec3 p);

  Quat rotation() const;
  void setRotation(Quat q);
  Quat localRotation() const { return localRotation_; }
  void setLocalRotation(Quat q);
  Vec3 eulerAngles() const;
  void setEulerAngles(Vec3 degrees);
  Vec3 localEulerAngles() const;
  void setLocalEulerAngles(Vec3 degrees);

  Vec3 localScale() const { return localScale_; }
  void setLocalScale(Vec3 s);
  Vec3 lossyScale() const;

  Vec3 forward() const;
  Vec3 right() const;
  Vec3 up() const;

  void translate(Vec3 delta, Space space = Space::Self);
  void rotate(Vec3 eulerDegrees, Space space = Space::Self);
  void rotateAround(Vec3 point, Vec3 axis, float degrees);
  void lookAt(Vec3 target, Vec3 worldUp = kUp);

  Vec3 transformDirection(Vec3 d) const;
  Vec3 transformPoint(Vec3 p) const;
  Vec3 inverseTransformPoint(Vec3 p) const;
  Vec3 inverseTransformDirection(Vec3 d) const;

  // Changes on every change of this transform or of a parent's, to a value it never had before:
  // lets caches (physics, the world pose below) see moves.
  std::uint64_t version() const;

  GameObject& gameObject() const { return *owner_; }

 private:
  friend class GameObject;
  explicit Transform(GameObject* owner) : owner_(owner) {}
  void touched();
  glm::mat4 worldMatrix() const;

  GameObject* owner_;
  Vec3 localPosition_{0, 0, 0};
  Quat localRotation_{1, 0, 0, 0};
  Vec3 localScale_{1, 1, 1};
  std::uint64_t version_ = 1;  // a process-wide stamp, new at each change
  // The world matrix and rotation as of a version: objects read their world pose many times a
  // frame (the autopilot's forecasts ask each hazard part for it at every step).
  mutable std::uint64_t matrixAt_ = 0, rotationAt_ = 0;
  mutable glm::mat4 world_{1.0f};
  mutable Quat worldRotation_{1, 0, 0, 0};
};

class GameObject final : public Object {
 public:
  // Creates an object in the active scene, under `parent` when given.
  static GameObject* create(std::string name, GameObject* parent = nullptr);
  // Deep copy of `original` and its children, components and field values. References
  // inside the copied tree are re-pointed to the copy; others keep their target.
  static GameObject* instantiate(const GameObject& original, GameObject* parent = nullptr);
  static GameObject* instantiate(const GameObject& original, Vec3 position, Quat rotation,
                                 GameObject* parent = nullptr);
  // First active object with this name in the loaded scenes, or null.
  static GameObject* find(std::string_view name);
  // The object at "/Root/Child/...": a root of that name (active or not), then down by names.
  static GameObject* findPath(std::string_view path);
  static std::vector<GameObject*> findWithTag(std::string_view tag);

  const std::string& name() const { return name_; }
  void setName(std::string n) { name_ = std::move(n); }
  const std::string& tag() const { return tag_; }
  void setTag(std::string t) { tag_ = std::move(t); }
  bool compareTag(std::string_view t) const { return tag_ == t; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void setActive(bool active);

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  GameObject* parent() const { return parent_; }
  void setParent(GameObject* parent, bool worldPositionStays = true);
  int childCount() const { return static_cast<int>(children_.size()); }
  GameObject* child(int index) const;  // null outside 0..childCount()-1
  int siblingIndex() const;
  // Descendant by a relative path "A/B/C", or null.
  GameObject* findChild(std::string_view path) const;
  // "/Root/Child/Grandchild" from the top of the scene.
  std::string path() const;
  GameObject* root();

  // Survive scene loads (applies to the whole tree of the object's root).
  void dontDestroyOnLoad();
  bool persistent() const;

  template <class T>
  T* getComponent() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> getComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
  }
  // This object first, then its descendants depth-first.
  template <class T>
  T* getComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (auto* t = getComponent<T>()) return t;
    for (auto* c : children_)
      if (auto* t = c->getComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  T* getComponentInParent() const {
    for (const GameObject* o = this; o; o = o->parent_)
      if (auto* t = o->getComponent<T>()) return t;
    return nullptr;
  }
  Component* getComponent(const TypeInfo& type) const;
  Component* getComponent(std::string_view typeName) const;

  template <class T>
  T* addComponent();
  Component* addComponent(const TypeInfo& type);

  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  const std::vector<GameObject*>& children() const { return children_; }

  // Calls the operation on every component of this object that has it. Returns how many had it.
  int sendMessage(std::string_view operation);
  int sendMessage(std::string_view operation, const struct Arg& arg);

  bool destroyRequested() const { return destroyRequested_; }

  // Runtime use: objects are created through create() and instantiate().
  explicit GameObject(std::string name);
  ~GameObject() override;

 private:
  friend class Transform;
  friend class Component;
  friend struct SceneAccess;
  friend struct LifecycleAccess;
  std::uint8_t lifeFlags_ = 0;  // the runtime's bookkeeping, opaque here
  void attach(std::unique_ptr<Component> c);
  void refreshActive(bool parentActive);

  std::string name_;
  std::string tag_ = "Untagged";
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool destroyRequested_ = false;
  bool persistent_ = false;
  std::uint64_t serial_ = 0;  // creation order, kept by the runtime
  Transform transform_{this};
  GameObject* parent_ = nullptr;
  std::vector<GameObject*> children_;
  std::vector<std::unique_ptr<Component>> components_;
};

// Hook bits: the runtime dispatches a per-frame hook only to types that override it.
enum HookBits : unsigned {
  kHookUpdate = 1u << 0,
  kHookFixedUpdate = 1u << 1,
  kHookLateUpdate = 1u << 2,
};

class Component : public Object {
 public:
  GameObject* gameObject() const { return owner_; }
  Transform& transform() const { return owner_->transform(); }
  const std::string& name() const { return owner_->name(); }

  bool enabled() const { return enabled_; }
  void setEnabled(bool enabled);
  bool isActiveAndEnabled() const { return enabled_ && owner_ && owner_->activeInHierarchy(); }

  const TypeInfo* typeInfo() const;
  unsigned hooks() const { return hooks_; }

  // Requests destruction at the end of the frame.
  static void destroy(Component* c);
  static void destroy(GameObject* o);
  static void destroy(GameObject* o, float delaySeconds);

  virtual void awake() {}
  virtual void onEnable() {}
  virtual void start() {}
  virtual void update() {}
  virtual void fixedUpdate() {}
  virtual void lateUpdate() {}
  virtual void onTriggerEnter(Collider& /*other*/) {}
  virtual void onTriggerExit(Collider& /*other*/) {}
  virtual void onDisable() {}
  virtual void onDestroy() {}

  ~Component() override;

 protected:
  Component() = default;

 private:
  friend class GameObject;
  friend struct SceneAccess;
  friend struct LifecycleAccess;
  GameObject* owner_ = nullptr;
  bool enabled_ = true;
  unsigned hooks_ = kHookUpdate | kHookFixedUpdate | kHookLateUpdate;
  mutable const TypeInfo* type_ = nullptr;
  std::uint8_t lifeFlags_ = 0;  // the runtime's lifecycle bookkeeping, opaque here
};

template <class T>
constexpr unsigned hooksOf() {
  unsigned h = 0;
  if constexpr (!std::is_same_v<decltype(&T::update), void (Component::*)()>) h |= kHookUpdate;
  if constexpr (!std::is_same_v<decltype(&T::fixedUpdate), void (Component::*)()>) h |= kHookFixedUpdate;
  if constexpr (!std::is_same_v<decltype(&T::lateUpdate), void (Component::*)()>) h |= kHookLateUpdate;
  return h;
}

// Internal doorway for templates in this header; the runtime defines it.
struct SceneAccess {
  static void setHooks(Component& c, unsigned h) { c.hooks_ = h; }
  static void attach(GameObject& o, std::unique_ptr<Component> c) { o.attach(std::move(c)); }
};

template <class T>
T* GameObject::addComponent() {
  auto c = std::make_unique<T>();
  T* raw = c.get();
  SceneAccess::setHooks(*raw, hooksOf<T>());
  attach(std::move(c));
  return raw;
}

// Finds the first enabled-and-active component of type T, in creation order.
Component* findFirstComponent(bool (*match)(const Component*), bool includeInactive);
// The first component of exactly this registered type, in creation order, not being destroyed
// (and enabled and active unless includeInactive): found through an index by type, not a scan.
Component* findFirstComponent(const TypeInfo& type, bool includeInactive);
template <class T>
T* findObjectOfType(bool includeInactive = false) {
  return static_cast<T*>(findFirstComponent(
      [](const Component* c) { return dynamic_cast<const T*>(c) != nullptr; }, includeInactive));
}
std::vector<Component*> findAllComponents(bool (*match)(const Component*), bool includeInactive);
template <class T>
std::vector<T*> findObjectsOfType(bool includeInactive = false) {
  std::vector<T*> out;
  for (auto* c : findAllComponents([](const Component* c) { return dynamic_cast<const T*>(c) != nullptr; },
                                   includeInactive))
    out.push_back(static_cast<T*>(c));
  return out;
}

}  // namespace sw
