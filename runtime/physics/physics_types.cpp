/*
 * Exposes collider and rigid body settings by name, with a getter and a setter that go through the
 * component's public methods. Writing a property therefore has the same clamping, early returns
 * and notices to the simulation as calling the setter from code. The describe functions list the
 * properties, and registerPhysicsTypes adds the three component types to the registry.
 */
#include <functional>

#include "platform/physics.h"
#include "platform/registry.h"
#include "runtime/physics/physics_module.h"

namespace sw {

namespace {

// Shared by both collider types, so a property added here appears on each of them.
template <class T>
void describeCollider(TypeBuilder<T>& t) {
  // `t` depends on T, so without the `template` keyword the `<` would be parsed as a comparison.
  t.template property<bool>(
      "isTrigger", [](T& c) { return c.isTrigger(); }, [](T& c, bool v) { c.setIsTrigger(v); });
  t.template property<Vec3>(
      "center", [](T& c) { return c.center(); }, [](T& c, Vec3 v) { c.setCenter(v); });
}

}  // namespace

void BoxCollider::describe(TypeBuilder<BoxCollider>& t) {
  describeCollider(t);
  t.property<Vec3>(
      "size", [](BoxCollider& c) { return c.size(); }, [](BoxCollider& c, Vec3 v) { c.setSize(v); });
}

void ConvexCollider::describe(TypeBuilder<ConvexCollider>& t) {
  describeCollider(t);
  // The getter's lambda returns a copy of the list: editing that copy changes nothing until it is
  // written back through the setter.
  t.property<std::vector<Vec3>>(
      "points", [](ConvexCollider& c) { return c.points(); },
      [](ConvexCollider& c, std::vector<Vec3> v) { c.setPoints(std::move(v)); });
}

void RigidBody::describe(TypeBuilder<RigidBody>& t) {
  // Reads back clamped: writing 0 gives 0.001.
  t.property<float>(
      "mass", [](RigidBody& b) { return b.mass(); }, [](RigidBody& b, float v) { b.setMass(v); });
  t.property<float>(
      "drag", [](RigidBody& b) { return b.drag(); }, [](RigidBody& b, float v) { b.setDrag(v); });
  t.property<float>(
      "angularDrag", [](RigidBody& b) { return b.angularDrag(); }, [](RigidBody& b, float v) { b.setAngularDrag(v); });
  t.property<bool>(
      "useGravity", [](RigidBody& b) { return b.useGravity(); }, [](RigidBody& b, bool v) { b.setUseGravity(v); });
  t.property<bool>(
      "isKinematic", [](RigidBody& b) { return b.isKinematic(); }, [](RigidBody& b, bool v) { b.setKinematic(v); });
  t.property<Vec3>(
      "centerOfMass", [](RigidBody& b) { return b.centerOfMass(); },
      [](RigidBody& b, Vec3 v) { b.setCenterOfMass(v); });
  // Writes are ignored while the body is kinematic, and a change of isKinematic zeroes the stored
  // velocities, so set isKinematic first.
  t.property<Vec3>(
      "velocity", [](RigidBody& b) { return b.velocity(); }, [](RigidBody& b, Vec3 v) { b.setVelocity(v); });
  t.property<Vec3>(
      "angularVelocity", [](RigidBody& b) { return b.angularVelocity(); },
      [](RigidBody& b, Vec3 v) { b.setAngularVelocity(v); });
  t.op("WakeUp", &RigidBody::wakeUp);
}

}  // namespace sw

namespace sw::rt {

void registerPhysicsTypes() {
  // Makes repeated calls harmless: only the first one adds the types.
  static bool done = false;
  if (done) return;
  done = true;
  registry().add<BoxCollider>("BoxCollider");
  registry().add<ConvexCollider>("ConvexCollider");
  registry().add<RigidBody>("Rigidbody");
}

}  // namespace sw::rt
