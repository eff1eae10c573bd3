// Collider and body records kept for reuse: switching objects on and off in play.
#include <btBulletDynamicsCommon.h>

#include "physics_fixture.h"

namespace sw::test {
namespace {

using Pool = rt::PhysicsSystem;

TEST_F(PhysicsTest, ASwitchedOffColliderGivesItsRecordBackAndWorksAgainOnAReusedOne) {
  GameObject* zone = staticBox("Zone", {0, 0, 0}, {4, 4, 4}, true);
  GameObject* box = bodyBox("Box", {0, 10, 0});
  box->getComponent<RigidBody>()->setKinematic(true);
  listen(zone);
  world.step();
  // Counted after a step, because a step may top up the spares. No step runs until the checks
  // below are done, so the changes come from setActive alone.
  const std::size_t spares = physics.spareColliderRecords();
  zone->setActive(false);
  EXPECT_EQ(physics.spareColliderRecords(), spares + 1);
  zone->setActive(true);
  EXPECT_EQ(physics.spareColliderRecords(), spares) << "the record just freed is taken again";
  // The reused record is a fresh one: the zone meets the box as a new trigger.
  box->transform().setPosition({0, 0, 0});
  world.step(rt::World::kFixedStep);
  EXPECT_EQ(events, (std::vector<std::string>{"Zone enter Box"}));
  // The exit call arrives inside setActive, before another step.
  zone->setActive(false);
  EXPECT_EQ(events, (std::vector<std::string>{"Zone enter Box", "Zone exit Box"}));
}

TEST_F(PhysicsTest, AReusedBodyRecordHoldsOnlyTheNewBodysParts) {
  GameObject* a = bodyBox("A", {0, 0, 0});
  GameObject* second = GameObject::create("second");
  second->setParent(a);
  second->addComponent<BoxCollider>();
  world.step();
  auto parts = [&](GameObject* o) {
    // The unchecked cast relies on the body's shape being a compound, with one child shape per
    // collider.
    auto* shape = static_cast<btCompoundShape*>(physics.bodyOf(*o->getComponent<RigidBody>())->getCollisionShape());
    return shape->getNumChildShapes();
  };
  // One part from A's own collider and one from its child's, which joined the body of its parent.
  ASSERT_EQ(parts(a), 2);
  const std::size_t spares = physics.spareBodyRecords();
  Component::destroy(a);
  world.step();
  EXPECT_EQ(physics.spareBodyRecords(), spares + 1);
  GameObject* b = bodyBox("B", {5, 0, 0});
  // The new body takes the spare as soon as it is created, without waiting for a step.
  EXPECT_EQ(physics.spareBodyRecords(), spares);
  world.step();
  // Had the record kept A's two parts, this would be 3.
  EXPECT_EQ(parts(b), 1);
  EXPECT_EQ(physics.bodyCount(), 1u);
  EXPECT_EQ(physics.colliderCount(), 1u);
}

TEST_F(PhysicsTest, SpareRecordsAreToppedUpAfterABuildAndTrimmedAfterATeardown) {
  std::vector<GameObject*> built;
  // More pieces than the spares can cover, set 3 m apart so that the 1 m boxes do not touch.
  for (std::size_t i = 0; i < Pool::kSpareHigh + 20; ++i)
    built.push_back(staticBox("piece", {static_cast<float>(i) * 3, 0, 0}, {1, 1, 1}));
  EXPECT_LT(physics.spareColliderRecords(), Pool::kSpareLow) << "the build used up the spares";
  world.step();
  // The step refills the pool, which must end between the two limits.
  EXPECT_GE(physics.spareColliderRecords(), Pool::kSpareLow);
  EXPECT_LE(physics.spareColliderRecords(), Pool::kSpareHigh);
  // A few switched on in play come from the spares, with no top-up.
  const std::size_t before = physics.spareColliderRecords();
  for (int i = 0; i < 3; ++i) staticBox("late", {0, 10, 0}, {1, 1, 1});
  world.step();
  // Exactly three fewer: the step did not refill, since the pool was still well enough stocked.
  EXPECT_EQ(physics.spareColliderRecords(), before - 3);
  for (GameObject* o : built) Component::destroy(o);
  world.step();
  EXPECT_EQ(physics.spareColliderRecords(), before - 3 + built.size());
}

}  // namespace
}  // namespace sw::test
