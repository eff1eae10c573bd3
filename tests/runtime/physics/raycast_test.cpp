/*
 * Casts rays at boxes of known size and checks which collider is reported, where, and how far
 * away. Most expected numbers follow from a box's centre plus half its height. Several tests cast
 * with no world step after creating, resizing or switching off a collider, so those changes must
 * reach the query at once. A moved static collider is checked only after the world has run.
 */
#include "physics_fixture.h"

namespace sw::test {
namespace {

using RaycastTest = PhysicsTest;

TEST_F(RaycastTest, HitsTheClosestColliderWithPointNormalAndDistance) {
  GameObject* ground = staticBox("Ground", {0, -0.5f, 0}, {20, 1, 20});
  staticBox("Below", {0, -5, 0}, {20, 1, 20});
  RaycastHit hit;
  // The ground's top is at -0.5 + 0.5 = 0, so a ray from y = 3 travels 3 m. The second box lies
  // under it and must not be the one reported.
  ASSERT_TRUE(Physics::raycast({1, 3, 2}, {0, -1, 0}, 10, hit));
  EXPECT_EQ(hit.gameObject(), ground);
  EXPECT_NEAR(hit.point.y, 0, 1e-4f);
  EXPECT_NEAR(hit.point.x, 1, 1e-4f);
  EXPECT_NEAR(hit.distance, 3, 1e-4f);
  EXPECT_NEAR(hit.normal.y, 1, 1e-4f);
  EXPECT_EQ(hit.rigidbody(), nullptr);
}

TEST_F(RaycastTest, MissesBeyondItsReachAndAwayFromColliders) {
  staticBox("Ground", {0, -0.5f, 0}, {20, 1, 20});
  struct Case {
    Vec3 origin, direction;
    float reach;
  };
  const Case misses[] = {
      {{0, 3, 0}, {0, -1, 0}, 2.9f},   // stops short of the top
      {{0, 3, 0}, {0, 1, 0}, 100},     // points away
      {{30, 3, 0}, {0, -1, 0}, 100},   // beside it
      {{0, 3, 0}, {0, 0, 0}, 100},     // no direction
      {{0, 3, 0}, {0, -1, 0}, 0},      // no reach
  };
  for (const Case& c : misses) {
    RaycastHit hit;
    // A stale value, to show that a miss clears the result instead of leaving the last hit in it.
    hit.distance = 42;
    EXPECT_FALSE(Physics::raycast(c.origin, c.direction, c.reach, hit));
    EXPECT_EQ(hit.collider, nullptr);
    EXPECT_EQ(hit.distance, 0);
  }
  // The direction need not have length 1, and the hit result may be left out. The top is 3 m down,
  // just within the reach of 3.1 m.
  EXPECT_TRUE(Physics::raycast({0, 3, 0}, {0, -2, 0}, 3.1f));
}

TEST_F(RaycastTest, TriggerVolumesCountAsHits) {
  staticBox("Ground", {0, -0.5f, 0}, {20, 1, 20});
  GameObject* fail = staticBox("LF_Trigger", {0, 2, 0}, {20, 1, 20}, true);
  RaycastHit hit;
  ASSERT_TRUE(Physics::raycast({0, 5, 0}, {0, -1, 0}, 10, hit));
  EXPECT_EQ(hit.gameObject(), fail);
  // The trigger's top is at 2 + 0.5 = 2.5, so the ray from y = 5 meets it after 2.5 m, well before
  // the ground.
  EXPECT_NEAR(hit.distance, 2.5f, 1e-4f);
}

TEST_F(RaycastTest, AColliderHoldingTheOriginIsNotHit) {
  staticBox("Ground", {0, -0.5f, 0}, {20, 1, 20});
  GameObject* car = bodyBox("Car", {0, 1, 0}, {2, 1, 4});
  car->getComponent<RigidBody>()->setKinematic(true);
  RaycastHit hit;
  // The origin is the centre of the car's box, which spans y = 0.5 to 1.5. The ray leaves that box
  // without a hit and goes on to the ground.
  ASSERT_TRUE(Physics::raycast({0, 1, 0}, {0, -1, 0}, 5, hit));
  EXPECT_EQ(hit.gameObject()->name(), "Ground");
}

TEST_F(RaycastTest, CollidersScaleWithTheirObject) {
  GameObject* root = GameObject::create("Root");
  root->transform().setLocalScale({2, 2, 2});
  GameObject* block = staticBox("Block", {0, 0, 0}, {1, 1, 1});
  // The parent and the scales are set after the collider was made, so its shape has to follow
  // later changes.
  block->setParent(root);
  block->transform().setLocalScale({1, 3, 1});
  block->getComponent<BoxCollider>()->setCenter({0, 0.5f, 0});
  world.step();
  // Height 1 x 3 x 2 = 6 m, centred 0.5 x 3 x 2 = 3 m up: the top is at 6 m.
  RaycastHit hit;
  ASSERT_TRUE(Physics::raycast({0, 10, 0}, {0, -1, 0}, 20, hit));
  EXPECT_NEAR(hit.point.y, 6, 1e-3f);
  // Width 1 x 1 x 2 = 2 m.
  EXPECT_TRUE(Physics::raycast({0.9f, 10, 0}, {0, -1, 0}, 20, hit));
  // Half the width is 1 m, so x = 0.9 is over the block and x = 1.1 is past its edge.
  EXPECT_FALSE(Physics::raycast({1.1f, 10, 0}, {0, -1, 0}, 20, hit));
}

TEST_F(RaycastTest, ReportsWhichColliderOfABodyWasHit) {
  GameObject* car = GameObject::create("Car");
  // The body sits on the parent, which has no collider. A hit names the child whose collider was
  // struck, while rigidbody() gives the parent's body for it.
  car->addComponent<RigidBody>()->setKinematic(true);
  GameObject* front = GameObject::create("Front", car);
  front->transform().setLocalPosition({0, 0, 2});
  front->addComponent<BoxCollider>();
  GameObject* back = GameObject::create("Back", car);
  back->transform().setLocalPosition({0, 0, -2});
  back->addComponent<BoxCollider>();
  RaycastHit hit;
  ASSERT_TRUE(Physics::raycast({0, 5, -2}, {0, -1, 0}, 10, hit));
  EXPECT_EQ(hit.gameObject(), back);
  EXPECT_EQ(hit.rigidbody(), car->getComponent<RigidBody>());
  ASSERT_TRUE(Physics::raycast({0, 5, 2}, {0, -1, 0}, 10, hit));
  EXPECT_EQ(hit.gameObject(), front);
}

TEST_F(RaycastTest, InactiveAndDestroyedCollidersAreNotHit) {
  GameObject* a = staticBox("A", {0, 0, 0}, {2, 2, 2});
  GameObject* b = staticBox("B", {0, -5, 0}, {2, 2, 2});
  RaycastHit hit;
  // Takes effect with no step in between: the ray now passes through A's place and reaches B
  // below.
  a->setActive(false);
  ASSERT_TRUE(Physics::raycast({0, 5, 0}, {0, -1, 0}, 20, hit));
  EXPECT_EQ(hit.gameObject(), b);
  Component::destroy(b);
  world.step();
  EXPECT_FALSE(Physics::raycast({0, 5, 0}, {0, -1, 0}, 20, hit));
  a->setActive(true);
  EXPECT_TRUE(Physics::raycast({0, 5, 0}, {0, -1, 0}, 20, hit));
}

TEST_F(RaycastTest, ResizedColliderIsHitAtItsNewSize) {
  GameObject* a = staticBox("A", {0, 0, 0}, {2, 2, 2});
  a->getComponent<BoxCollider>()->setSize({2, 8, 2});
  RaycastHit hit;
  ASSERT_TRUE(Physics::raycast({0, 10, 0}, {0, -1, 0}, 20, hit));
  // The new height of 8 puts the top at y = 4; the old size would have given 1.
  EXPECT_NEAR(hit.point.y, 4, 1e-3f);
}

TEST_F(RaycastTest, AMovedStaticColliderIsFoundWhereItWent) {
  GameObject* a = staticBox("A", {0, 0, 0}, {2, 2, 2});
  a->transform().setPosition({50, 0, 0});
  world.runSeconds(1);
  RaycastHit hit;
  // The old place must be empty too, or a stale copy of the collider would still be hit there.
  EXPECT_FALSE(Physics::raycast({0, 10, 0}, {0, -1, 0}, 20, hit));
  ASSERT_TRUE(Physics::raycast({50, 10, 0}, {0, -1, 0}, 20, hit));
  EXPECT_EQ(hit.gameObject(), a);
}

}  // namespace
}  // namespace sw::test
