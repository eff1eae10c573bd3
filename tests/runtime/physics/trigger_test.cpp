/*
 * Brings boxes and trigger volumes together and apart, and compares the enter and exit calls with
 * an exact list. listen() attaches a log that writes to the shared events list, so the order of
 * entries is the order of the calls. Both sides of an overlap hear about it, and it ends when they
 * part or when one side is switched off or destroyed. Bodies that must stay inside a zone have
 * gravity off or are kinematic.
 */
#include <algorithm>

#include "physics_fixture.h"

namespace sw::test {
namespace {

class TriggerTest : public PhysicsTest {
 protected:
  // Counts whole entries, so "Zone enter Box" does not match "Box enter Zone".
  int count(const std::string& e) const { return static_cast<int>(std::count(events.begin(), events.end(), e)); }
};

TEST_F(TriggerTest, FallingBodyEntersOnceAndLeavesOnce) {
  GameObject* zone = staticBox("Zone", {0, 0, 0}, {10, 2, 10}, true);
  GameObject* box = bodyBox("Box", {0, 5, 0});
  listen(zone);
  listen(box);
  // The box's underside starts at y = 4.5 and the zone's top is at 1, so it falls 3.5 m first. The
  // loop stops after the first frame that brings a call, and both sides must have been told by
  // then.
  ASSERT_TRUE(runUntil([&] { return !events.empty(); }, 120));
  EXPECT_EQ(events, (std::vector<std::string>{"Zone enter Box", "Box enter Zone"}));
  world.runSeconds(3);
  EXPECT_EQ(count("Zone enter Box"), 1);
  EXPECT_EQ(count("Zone exit Box"), 1);
  EXPECT_EQ(count("Box exit Zone"), 1);
  // The zone ends at y = -1, so a box centred below -2 has its top under -1.5 and is fully out.
  EXPECT_LT(box->transform().position().y, -2);
}

TEST_F(TriggerTest, StayingInsideGivesNoRepeats) {
  staticBox("Ground", {0, -0.5f, 0}, {20, 1, 20});
  GameObject* zone = staticBox("Zone", {0, 1, 0}, {4, 2, 4}, true);
  bodyBox("Box", {0, 3, 0});
  listen(zone);
  // The box lands with its centre near y = 0.5, inside the zone, which spans 0 to 2. It then rests
  // there for the remaining time without a new call.
  world.runSeconds(5);
  EXPECT_EQ(events, (std::vector<std::string>{"Zone enter Box"}));
}

TEST_F(TriggerTest, TwoStaticCollidersNeverMeet) {
  GameObject* zone = staticBox("Zone", {0, 0, 0}, {4, 4, 4}, true);
  // Wholly inside the zone, but neither object has a body, so the pair is not reported.
  staticBox("Block", {0, 0, 0}, {1, 1, 1});
  listen(zone);
  world.runSeconds(1);
  EXPECT_TRUE(events.empty());
}

TEST_F(TriggerTest, KinematicBodyPlacedInsideEntersOnTheNextStep) {
  GameObject* zone = staticBox("LC_Trigger", {30, 0, 0}, {4, 4, 4}, true);
  GameObject* car = bodyBox("Car", {0, 0, 0});
  car->getComponent<RigidBody>()->setKinematic(true);
  listen(zone);
  world.runFrames(5);
  ASSERT_TRUE(events.empty());
  car->transform().setPosition({30, 0, 0});
  // The car was placed by its transform and not by the simulation, and a single physics step must
  // still notice it.
  world.step(rt::World::kFixedStep);
  EXPECT_EQ(events, (std::vector<std::string>{"LC_Trigger enter Car"}));
}

TEST_F(TriggerTest, CallsComeInTheOrderTheCollidersWereCreated) {
  // The names run against the order of creation, and the logs are attached in yet another order,
  // so only creation order can explain the expected list.
  GameObject* second = staticBox("Second", {0, 0, 0}, {4, 4, 4}, true);
  GameObject* first = staticBox("First", {0, 0, 0}, {4, 4, 4}, true);
  GameObject* box = bodyBox("Box", {0, 0, 0});
  box->getComponent<RigidBody>()->setUseGravity(false);
  listen(first);
  listen(second);
  listen(box);
  world.step(rt::World::kFixedStep);
  // Pairs follow the age of the zones. Within a pair the zone hears first, because its collider is
  // older than the box's.
  EXPECT_EQ(events, (std::vector<std::string>{"Second enter Box", "Box enter Second", "First enter Box",
                                              "Box enter First"}));
}

TEST_F(TriggerTest, ColliderOnAChildReportsToTheBodysObjectToo) {
  GameObject* zone = staticBox("Zone", {0, 0, 0}, {10, 2, 10}, true);
  GameObject* car = GameObject::create("Car");
  car->transform().setPosition({0, 5, 0});
  // The body's object has no collider of its own; the child's collider takes part in the
  // simulation for it.
  car->addComponent<RigidBody>();
  GameObject* chassis = GameObject::create("Chassis", car);
  chassis->addComponent<BoxCollider>();
  listen(car);
  listen(chassis);
  (void)zone;
  ASSERT_TRUE(runUntil([&] { return !events.empty(); }, 120));
  // The object that holds the collider hears first, then the one that holds the body. The zone has
  // no log, so its own calls do not show.
  EXPECT_EQ(events, (std::vector<std::string>{"Chassis enter Zone", "Car enter Zone"}));
}

// Each way of ending an overlap: who hears the leave call.
TEST_F(TriggerTest, LeaveOnDeactivationDisableAndDestruction) {
  struct Case {
    const char* name;
    void (*end)(GameObject* zone, GameObject* box);
    std::vector<std::string> expected;
  };
  const std::vector<std::string> both = {"Zone exit Box", "Box exit Zone"};
  const Case cases[] = {
      {"box deactivated", [](GameObject*, GameObject* b) { b->setActive(false); }, both},
      {"zone deactivated", [](GameObject* z, GameObject*) { z->setActive(false); }, both},
      {"zone collider disabled", [](GameObject* z, GameObject*) { z->getComponent<BoxCollider>()->setEnabled(false); },
       both},
      {"box destroyed", [](GameObject*, GameObject* b) { Component::destroy(b); }, both},
      {"zone destroyed", [](GameObject* z, GameObject*) { Component::destroy(z); }, both},
      {"parent of the box deactivated", [](GameObject*, GameObject* b) { b->parent()->setActive(false); }, both},
  };
  for (const Case& c : cases) {
    // Parent of the box, needed by the case that deactivates the parent. It also takes the box
    // with it at clean-up.
    GameObject* holder = GameObject::create("Holder");
    GameObject* zone = staticBox("Zone", {0, 0, 0}, {4, 4, 4}, true);
    // Taken while the zone surely exists. One case destroys the zone, after which the pointer must
    // not be used; the handle can still be resolved, and the cast then gives null.
    Handle zoneHandle = zone->handle();
    GameObject* box = bodyBox("Box", {0, 0, 0});
    box->setParent(holder);
    box->getComponent<RigidBody>()->setUseGravity(false);
    listen(zone);
    listen(box);
    world.runFrames(3);
    // One enter call for each side. Without them the exits checked below would prove nothing.
    ASSERT_EQ(events.size(), 2u) << c.name;
    events.clear();
    c.end(zone, box);
    // Deactivation and destruction may report at different moments, so a few frames pass before
    // the lists are compared.
    world.runFrames(3);
    EXPECT_EQ(events, c.expected) << c.name;
    // The ended pair must also be forgotten, or it could report another exit later.
    EXPECT_EQ(physics.overlapCount(), 0u) << c.name;
    events.clear();
    for (Handle h : {holder->handle(), zoneHandle})
      if (auto* o = dynamic_cast<GameObject*>(resolve(h))) Component::destroy(o);
    world.step(0);
    // Clearing up may itself cause calls, which must not leak into the next case.
    events.clear();
  }
}

TEST_F(TriggerTest, ReentryAfterReactivationIsANewEntry) {
  GameObject* zone = staticBox("Zone", {0, 0, 0}, {4, 4, 4}, true);
  GameObject* box = bodyBox("Box", {0, 0, 0});
  box->getComponent<RigidBody>()->setUseGravity(false);
  listen(zone);
  world.runFrames(3);
  // Switched off and on again with no step in between. The pair must not be taken as unbroken: one
  // exit and a second enter are expected.
  zone->setActive(false);
  zone->setActive(true);
  world.runFrames(3);
  EXPECT_EQ(events, (std::vector<std::string>{"Zone enter Box", "Zone exit Box", "Zone enter Box"}));
}

// A call that deactivates the other side: the pending calls for that pair are dropped, and the
// leave comes at once.
class Deactivator final : public Component {
 public:
  // Must be set before the first enter call, which uses it unchecked.
  std::vector<std::string>* out = nullptr;
  void onTriggerEnter(Collider& other) override {
    out->push_back("deactivating " + other.gameObject()->name());
    other.gameObject()->setActive(false);
  }
};

TEST_F(TriggerTest, ACallMayDeactivateTheOtherSide) {
  GameObject* zone = staticBox("Zone", {0, 0, 0}, {4, 4, 4}, true);
  // The zone is older than the box, so its call comes first and can switch the box off before the
  // box hears of the entry.
  zone->addComponent<Deactivator>()->out = &events;
  GameObject* box = bodyBox("Box", {0, 0, 0});
  box->getComponent<RigidBody>()->setUseGravity(false);
  listen(box);
  world.step(rt::World::kFixedStep);
  // The box gets an exit without an enter, so a receiver must cope with an exit that it has seen
  // no enter for.
  EXPECT_EQ(events, (std::vector<std::string>{"deactivating Box", "Box exit Zone"}));
  EXPECT_FALSE(box->activeSelf());
  world.runFrames(3);
  // Later frames add nothing: the dropped enter is not delivered late, and the exit is not
  // repeated.
  EXPECT_EQ(events.size(), 2u);
}

}  // namespace
}  // namespace sw::test
