/*
 * Exposes rigid body state and gravity to the console as pairs of read and write functions. The
 * body is looked up from the target at each access, so a property holds no pointer to it; a read
 * without a body gives no value, and a write without one returns false.
 */
#include <optional>

#include "platform/physics.h"
#include "platform/registry.h"
#include "runtime/core/console.h"
#include "runtime/physics/physics_module.h"

namespace sw::rt {

namespace {

RigidBody* bodyOf(Object* target) {
  if (auto* b = dynamic_cast<RigidBody*>(target)) return b;
  if (auto* c = dynamic_cast<Component*>(target)) return c->gameObject()->getComponent<RigidBody>();
  if (auto* g = dynamic_cast<GameObject*>(target)) return g->getComponent<RigidBody>();
  return nullptr;
}

// V is spelled out at each call because a lambda converts to these function pointers only once V
// is known.
template <class V>
void addBodyProperty(const char* name, V (*get)(const RigidBody&), void (*set)(RigidBody&, V)) {
  PropertyWriteFn write;
  if (set)
    write = [set](Object* t, const Value& v) {
      RigidBody* b = bodyOf(t);
      V x{};
      // Conversion goes to a temporary, so a value that does not convert to V leaves the body
      // unchanged.
      if (!b || !FieldTraits<V>::from(v, x)) return false;
      set(*b, x);
      return true;
    };
  Console::addProperty(
      name,
      [get](Object* t) -> std::optional<Value> {
        RigidBody* b = bodyOf(t);
        if (!b) return std::nullopt;
        return FieldTraits<V>::to(get(*b));
      },
      write);
}

}  // namespace

void registerPhysicsConsole() {
  addBodyProperty<bool>(
      "kinematic", [](const RigidBody& b) { return b.isKinematic(); }, [](RigidBody& b, bool v) { b.setKinematic(v); });
  addBodyProperty<bool>(
      "useGravity", [](const RigidBody& b) { return b.useGravity(); }, [](RigidBody& b, bool v) { b.setUseGravity(v); });
  addBodyProperty<Vec3>(
      "velocity", [](const RigidBody& b) { return b.velocity(); }, [](RigidBody& b, Vec3 v) { b.setVelocity(v); });
  Console::addGlobal(
      "Physics.gravity", [] { return std::optional<Value>(Physics::gravity()); },
      [](const Value& v) {
        Vec3 g;
        if (!FieldTraits<Vec3>::from(v, g)) return false;
        Physics::setGravity(g);
        return true;
      });
}

}  // namespace sw::rt
