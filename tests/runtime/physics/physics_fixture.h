#pragma once
// A bare world with the physics system, and helpers to build boxes and record trigger calls.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/physics.h"
#include "runtime/core/world.h"
#include "runtime/physics/physics_system.h"

namespace sw::test {

// Records every trigger call its object receives as "<object> enter|exit <other object>".
class TriggerLog final : public Component {
 public:
  std::vector<std::string>* out = nullptr;
  void onTriggerEnter(Collider& other) override { record("enter", other); }
  void onTriggerExit(Collider& other) override { record("exit", other); }

 private:
  void record(const char* what, Collider& other) {
    if (out) out->push_back(gameObject()->name() + " " + what + " " + other.gameObject()->name());
  }
};

class PhysicsTest : public ::testing::Test {
 protected:
  PhysicsTest() { world.addSystem(&physics); }

  GameObject* staticBox(const std::string& name, Vec3 position, Vec3 size, bool trigger = false) {
    GameObject* o = GameObject::create(name);
    o->transform().setPosition(position);
    auto* c = o->addComponent<BoxCollider>();
    c->setSize(size);
    c->setIsTrigger(trigger);
    return o;
  }
  GameObject* bodyBox(const std::string& name, Vec3 position, Vec3 size = {1, 1, 1}, float mass = 1) {
    GameObject* o = GameObject::create(name);
    o->transform().setPosition(position);
    o->addComponent<BoxCollider>()->setSize(size);
    o->addComponent<RigidBody>()->setMass(mass);
    return o;
  }
  TriggerLog* listen(GameObject* o) {
    auto* l = o->addComponent<TriggerLog>();
    l->out = &events;
    return l;
  }
  // Frames until `done` holds or `maxFrames` pass; true when it held.
  template <class F>
  bool runUntil(F done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
      if (done()) return true;
      world.step();
    }
    return done();
  }

  rt::World world{rt::WorldConfig{}};
  rt::PhysicsSystem physics;
  std::vector<std::string> events;
};

}  // namespace sw::test
