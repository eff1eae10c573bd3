#pragma once
// The runtime's own bookkeeping on objects and components, which platform/scene.h keeps opaque
// (one byte of flags each): what the frame loop has done to a component, whether an object's
// destruction is under way, and the world's hands on an object's hierarchy while it destroys.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/scene.h"

namespace sw {

namespace rt {
class World;
}

struct LifecycleAccess {
  static std::uint8_t& flags(Component& c) { return c.lifeFlags_; }
  static std::uint8_t& flags(GameObject& o) { return o.lifeFlags_; }
  static bool& destroyRequested(GameObject& o) { return o.destroyRequested_; }
  static std::vector<std::unique_ptr<Component>>& components(GameObject& o) { return o.components_; }
  static GameObject*& parent(GameObject& o) { return o.parent_; }
  static std::uint64_t& serial(GameObject& o) { return o.serial_; }
  static std::uint64_t serial(const GameObject& o) { return o.serial_; }
  static std::vector<GameObject*>& children(GameObject& o) { return o.children_; }

  // The world's bookkeeping, driven by objects and components as they are made, attached,
  // reparented and switched on or off.
  static GameObject* adopt(rt::World& w, std::unique_ptr<GameObject> o);
  static void rootChanged(rt::World& w, GameObject* o, bool isRoot);
  static void componentAttached(rt::World& w, Component* c);
  static void becameActive(rt::World& w, Component* c);
  static void becameInactive(rt::World& w, Component* c);
};

namespace rt {

// One flag of a flag byte, read and assigned like a bool.
class LifeFlag {
 public:
  LifeFlag(std::uint8_t& bits, std::uint8_t mask) : bits_(&bits), mask_(mask) {}
  operator bool() const { return (*bits_ & mask_) != 0; }
  LifeFlag& operator=(bool on) {
    *bits_ = static_cast<std::uint8_t>(on ? *bits_ | mask_ : *bits_ & ~mask_);
    return *this;
  }

 private:
  std::uint8_t* bits_;
  std::uint8_t mask_;
};

// A component's lifecycle flags by name: `life(c).started = true`.
struct LifeState {
  explicit LifeState(std::uint8_t& b)
      : awoken(b, 1u << 0), started(b, 1u << 1), enabledCalled(b, 1u << 2), destroyRequested(b, 1u << 3),
        startQueued(b, 1u << 4), inBatch(b, 1u << 5), destroyed(b, 1u << 6) {}
  LifeFlag awoken;
  LifeFlag started;
  LifeFlag enabledCalled;     // onEnable ran and onDisable has not: enabled and active in the hierarchy
  LifeFlag destroyRequested;
  LifeFlag startQueued;
  LifeFlag inBatch;           // attached while a batch is open: awake waits for the batch to close
  LifeFlag destroyed;         // onDestroy ran
};

inline LifeState life(Component& c) { return LifeState(LifecycleAccess::flags(c)); }

// An object's destruction is under way this frame.
inline LifeFlag doomed(GameObject& o) { return LifeFlag(LifecycleAccess::flags(o), 1u << 0); }

}  // namespace rt
}  // namespace sw
