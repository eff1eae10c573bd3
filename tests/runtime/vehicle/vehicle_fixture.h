/*
 * Gives vehicle tests a world with physics already added when a derived fixture's constructor
 * runs, so that constructor can place decks and vehicles at once. Tests then step the world
 * themselves.
 */
#pragma once
// A world with physics and the game's content, and helpers to place vehicles on boxes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/physics.h"
#include "platform/vehicle.h"
#include "runtime/core/world.h"
#include "runtime/physics/physics_system.h"

namespace sw::test {

inline rt::WorldConfig contentWorld() {
  rt::WorldConfig c;
  c.contentDir = STUNTWAY_CONTENT_DIR;
  return c;
}

class VehicleTest : public ::testing::Test {
 protected:
  VehicleTest() { world.addSystem(&physics); }

  GameObject* box(const std::string& name, Vec3 position, Vec3 size, bool trigger = false) {
    GameObject* o = GameObject::create(name);
    o->transform().setPosition(position);
    auto* c = o->addComponent<BoxCollider>();
    c->setSize(size);
    c->setIsTrigger(trigger);
    return o;
  }
  // A deck whose top is at height 0, from z = 0 forward.
  GameObject* deck(float length, float width = 10, Vec3 start = {0, 0, 0}) {
    // A box is placed by its centre: deck(400) sits at (0, -0.5, 200), 1 thick, which puts its top
    // at 0 and its ends at z = 0 and 400.
    return box("Deck", start + Vec3(0, -0.5f, 0.5f * length), {width, 1, length});
  }
  VehicleController* vehicle(Vec3 position, int tuning = 0, const std::string& name = "Car") {
    GameObject* o = GameObject::create(name);
    o->transform().setPosition(position);
    auto* v = o->addComponent<VehicleController>();
    v->setTuning(tuning);
    // Keys stay off unless a test turns them on, as KeysTest does.
    v->setReadKeys(false);
    return v;
  }
  template <class F>
  bool runUntil(F done, float maxSeconds) {
    // Counts 60 steps to a second, so 120 s allows 7200. The condition is asked before each step
    // and once after the last; if it holds at the start, nothing is stepped.
    int frames = static_cast<int>(maxSeconds * 60);
    for (int i = 0; i < frames; ++i) {
      if (done()) return true;
      world.step();
    }
    return done();
  }

  rt::World world{contentWorld()};
  rt::PhysicsSystem physics;
};

}  // namespace sw::test
