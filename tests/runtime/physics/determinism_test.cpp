/*
 * Runs one physics scene twice and compares the two results byte for byte. Each run builds its own
 * world and physics system and hands back the final transforms and the trigger events in the order
 * they came. Nothing is passed from one run to the next, so a difference means that the simulation
 * depends on something other than its inputs.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "physics_fixture.h"

namespace sw::test {
namespace {

struct Outcome {
  std::vector<Vec3> positions;
  std::vector<Quat> rotations;
  std::vector<std::string> events;
};

// A pile of boxes dropped on a tilted ground through a trigger, with a kinematic sweeper.
Outcome runScene() {
  rt::World world{rt::WorldConfig{}};
  rt::PhysicsSystem physics;
  world.addSystem(&physics);
  Outcome out;
  GameObject* ground = GameObject::create("Ground");
  ground->transform().setPosition({0, -0.5f, 0});
  ground->transform().setEulerAngles({0, 0, 5});
  ground->addComponent<BoxCollider>()->setSize({40, 1, 40});
  GameObject* zone = GameObject::create("Zone");
  zone->transform().setPosition({0, 2, 0});
  auto* zc = zone->addComponent<BoxCollider>();
  zc->setSize({10, 1, 10});
  zc->setIsTrigger(true);
  zone->addComponent<TriggerLog>()->out = &out.events;
  GameObject* sweeper = GameObject::create("Sweeper");
  sweeper->transform().setPosition({-8, 1, 0});
  sweeper->addComponent<BoxCollider>()->setSize({1, 2, 12});
  sweeper->addComponent<RigidBody>()->setKinematic(true);
  std::vector<GameObject*> boxes;
  for (int i = 0; i < 12; ++i) {
    GameObject* b = GameObject::create("Box" + std::to_string(i));
    // Starting heights go from 4 to 17.2 and x takes the values -1, 0.1 and 1.2, so the boxes land
    // on one another. No box starts below 4, which the last check of the test relies on.
    b->transform().setPosition({float(i % 3) * 1.1f - 1, 4.0f + float(i) * 1.2f, float(i % 2) * 0.7f});
    b->transform().setEulerAngles({float(i) * 7, float(i) * 13, 0});
    b->addComponent<BoxCollider>();
    b->addComponent<RigidBody>()->setMass(1 + float(i));
    boxes.push_back(b);
  }
  for (int frame = 0; frame < 300; ++frame) {
    // 300 frames of 0.05 carry the sweeper from x = -8 to 7, right through the pile.
    sweeper->transform().translate({0.05f, 0, 0}, Space::World);
    world.step();
  }
  for (GameObject* b : boxes) {
    out.positions.push_back(b->transform().position());
    out.rotations.push_back(b->transform().rotation());
  }
  return out;
}

TEST(Determinism, SameInputsGiveTheSameRunBitForBit) {
  Outcome a = runScene();
  Outcome b = runScene();
  ASSERT_EQ(a.positions.size(), b.positions.size());
  // Comparing bytes is stricter than comparing floats: 0.0 and -0.0 count as different here.
  EXPECT_EQ(std::memcmp(a.positions.data(), b.positions.data(), a.positions.size() * sizeof(Vec3)), 0);
  EXPECT_EQ(std::memcmp(a.rotations.data(), b.rotations.data(), a.rotations.size() * sizeof(Quat)), 0);
  EXPECT_EQ(a.events, b.events);
  // Two empty lists would also be equal, so the trigger must have fired for the comparison above
  // to mean anything.
  EXPECT_FALSE(a.events.empty());
  // The run did something: the boxes fell and the sweeper moved some of them.
  for (Vec3 p : a.positions) EXPECT_LT(p.y, 4);
}

}  // namespace
}  // namespace sw::test
