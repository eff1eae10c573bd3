/*
 * Checks how rigid bodies move under gravity, forces, freezing, teleports and parenting, by
 * running the world and reading transforms and velocities. The shared fixture supplies the world
 * and the helpers that build boxes. Expected values come from simple motion formulas, with
 * tolerances because the simulation advances in fixed steps of 0.02 s. Where a body must not move
 * at all, the comparison is exact.
 */
#include <cmath>

#include "physics_fixture.h"

namespace sw::test {
namespace {

using BodyTest = PhysicsTest;

TEST_F(BodyTest, FallsUnderGravityAndRestsOnTheGround) {
  // The ground is 1 high and centred at -0.5, so its top lies at y = 0 and a box of height 1 rests
  // with its centre at 0.5.
  staticBox("Ground", {0, -0.5f, 0}, {20, 1, 20});
  GameObject* box = bodyBox("Box", {0, 10, 0});
  world.runSeconds(0.5f);
  // Free fall: 0.5 * 9.81 * 0.5^2 = 1.23 m in half a second.
  EXPECT_NEAR(box->transform().position().y, 10 - 1.226f, 0.1f);
  // The speed after half a second is about 9.81 * 0.5 = 4.9 m/s downwards; the bound leaves room
  // for stepping.
  EXPECT_LT(box->getComponent<RigidBody>()->velocity().y, -4.0f);
  world.runSeconds(3);
  EXPECT_NEAR(box->transform().position().y, 0.5f, 0.05f);
  EXPECT_NEAR(glm::length(box->getComponent<RigidBody>()->velocity()), 0, 0.05f);
}

TEST_F(BodyTest, WithoutGravityItKeepsItsVelocity) {
  GameObject* box = bodyBox("Box", {0, 0, 0});
  auto* rb = box->getComponent<RigidBody>();
  rb->setUseGravity(false);
  rb->setVelocity({2, 0, 0});
  world.runSeconds(1);
  EXPECT_NEAR(box->transform().position().x, 2, 0.05f);
  EXPECT_NEAR(box->transform().position().y, 0, 1e-4f);
}

// Force and Impulse are divided by the mass, Acceleration and VelocityChange are not. Force and
// Acceleration also act over the step: 50 m/s^2 * 0.02 s = 1 m/s, while an impulse of 4 on 2 kg
// gives 2 m/s at once.
TEST_F(BodyTest, ForceModesScaleByMassOrNot) {
  struct Case {
    ForceMode mode;
    Vec3 amount;
    float expectedSpeed;  // m/s after one application, body of 2 kg
  };
  // One physics step is 0.02 s: a force of 100 N on 2 kg gives 50 m/s^2 x 0.02 s = 1 m/s.
  const Case cases[] = {
      {ForceMode::Force, {100, 0, 0}, 1.0f},
      {ForceMode::Acceleration, {50, 0, 0}, 1.0f},
      {ForceMode::Impulse, {4, 0, 0}, 2.0f},
      {ForceMode::VelocityChange, {3, 0, 0}, 3.0f},
  };
  for (const Case& c : cases) {
    GameObject* box = bodyBox("Box", {0, 0, 0}, {1, 1, 1}, 2);
    auto* rb = box->getComponent<RigidBody>();
    rb->setUseGravity(false);
    rb->addForce(c.amount, c.mode);
    // Exactly one physics step.
    world.step(rt::World::kFixedStep);
    EXPECT_NEAR(rb->velocity().x, c.expectedSpeed, 1e-3f) << static_cast<int>(c.mode);
    Component::destroy(box);
    // Destroy is a request carried out at the end of a frame. This frame of zero length lets it
    // happen, so the box of the next case, made at the same spot, does not collide with this one.
    world.step(0);
  }
}

TEST_F(BodyTest, FrozenBodyStopsAndUnfrozenOneFalls) {
  GameObject* box = bodyBox("Box", {0, 50, 0});
  auto* rb = box->getComponent<RigidBody>();
  world.runSeconds(1);
  ASSERT_LT(rb->velocity().y, -5);
  rb->setKinematic(true);
  float y = box->transform().position().y;
  world.runSeconds(1);
  // Compared exactly: a kinematic body is not moved by the simulation, so there is no rounding to
  // allow for.
  EXPECT_EQ(box->transform().position().y, y);
  EXPECT_EQ(rb->velocity(), Vec3(0));
  rb->setKinematic(false);
  // It starts again from rest.
  world.runSeconds(0.5f);
  // The drop matches a fall from rest. Had the old speed of about 9.8 m/s come back, the box would
  // have fallen nearly 5 m further.
  EXPECT_NEAR(box->transform().position().y, y - 1.226f, 0.1f);
}

TEST_F(BodyTest, SettingTheTransformTeleportsKeepingVelocity) {
  GameObject* box = bodyBox("Box", {0, 0, 0});
  auto* rb = box->getComponent<RigidBody>();
  rb->setUseGravity(false);
  rb->setVelocity({0, 0, 5});
  world.runSeconds(0.2f);
  box->transform().setPosition({100, 20, 0});
  world.step(rt::World::kFixedStep);
  EXPECT_NEAR(box->transform().position().x, 100, 1e-3f);
  // The teleport put z back to 0, dropping the 1 m covered so far; the single step after it adds 5
  // m/s * 0.02 s = 0.1 m.
  EXPECT_NEAR(box->transform().position().z, 0.1f, 1e-3f);
  EXPECT_NEAR(rb->velocity().z, 5, 1e-3f);
}

TEST_F(BodyTest, TimeScaleZeroRunsNoStep) {
  GameObject* box = bodyBox("Box", {0, 10, 0});
  world.setTimeScale(0);
  world.runFrames(30);
  // Frames still run at time scale 0, but no physics step does, so the height is exactly the
  // starting one.
  EXPECT_EQ(box->transform().position().y, 10);
  world.setTimeScale(1);
  world.runFrames(30);
  EXPECT_LT(box->transform().position().y, 10);
}

TEST_F(BodyTest, ChildCollidersMoveWithTheBodyOnTheirParent) {
  staticBox("Ground", {0, -0.5f, 0}, {20, 1, 20});
  GameObject* body = GameObject::create("Body");
  body->transform().setPosition({0, 5, 0});
  body->addComponent<RigidBody>()->setMass(10);
  GameObject* foot = GameObject::create("Foot", body);
  foot->transform().setLocalPosition({0, -1, 0});
  foot->addComponent<BoxCollider>()->setSize({1, 1, 1});
  world.runSeconds(3);
  // The body rests on its foot: the foot's bottom is on the ground.
  EXPECT_NEAR(foot->transform().position().y, 0.5f, 0.05f);
  // The foot hangs 1 below the body, so with the foot's centre at 0.5 the body stands at 1.5.
  EXPECT_NEAR(body->transform().position().y, 1.5f, 0.05f);
  EXPECT_EQ(foot->getComponent<BoxCollider>()->attachedRigidbody(), body->getComponent<RigidBody>());
}

// Outer holds Foot, which holds Hand, and Outer also holds Inner, which has its own body and holds
// InnerFoot. A collider belongs to the nearest enabled body at or above it.
TEST_F(BodyTest, ABodyEnabledLateTakesTheCollidersBelowItButNotThoseOfANearerBody) {
  GameObject* ground = staticBox("Ground", {0, -0.5f, 0}, {20, 1, 20});
  GameObject* outer = GameObject::create("Outer");
  outer->transform().setPosition({0, 5, 0});
  auto* outerBody = outer->addComponent<RigidBody>();
  // Disabled before any collider exists, so the colliders below find no body at first and enabling
  // it later has to collect them.
  outerBody->setEnabled(false);
  GameObject* foot = GameObject::create("Foot", outer);
  foot->addComponent<BoxCollider>()->setSize({1, 1, 1});
  GameObject* inner = GameObject::create("Inner", outer);
  inner->transform().setLocalPosition({3, 0, 0});
  auto* innerBody = inner->addComponent<RigidBody>();
  GameObject* innerFoot = GameObject::create("InnerFoot", inner);
  innerFoot->addComponent<BoxCollider>()->setSize({1, 1, 1});
  GameObject* hand = GameObject::create("Hand", foot);
  hand->transform().setLocalPosition({0, 1, 0});
  hand->addComponent<BoxCollider>()->setSize({1, 1, 1});
  EXPECT_EQ(foot->getComponent<BoxCollider>()->attachedRigidbody(), nullptr);

  outerBody->setEnabled(true);
  EXPECT_EQ(foot->getComponent<BoxCollider>()->attachedRigidbody(), outerBody);
  // Hand is two levels below the body, so the search for colliders goes through the whole subtree
  // and not just the direct children.
  EXPECT_EQ(hand->getComponent<BoxCollider>()->attachedRigidbody(), outerBody);
  EXPECT_EQ(innerFoot->getComponent<BoxCollider>()->attachedRigidbody(), innerBody);
  EXPECT_EQ(ground->getComponent<BoxCollider>()->attachedRigidbody(), nullptr);
  world.runSeconds(0.5f);
  // Half a second of free fall takes it from 5 to about 3.77.
  EXPECT_LT(outer->transform().position().y, 4) << "the outer body falls with its colliders";
}

TEST_F(BodyTest, DisabledBodyLeavesItsCollidersStatic) {
  GameObject* box = bodyBox("Box", {0, 5, 0});
  auto* rb = box->getComponent<RigidBody>();
  rb->setEnabled(false);
  world.runSeconds(1);
  EXPECT_EQ(box->transform().position().y, 5);
  EXPECT_EQ(box->getComponent<BoxCollider>()->attachedRigidbody(), nullptr);
  // The collider stays in the physics world without its body, so a ray still hits it.
  RaycastHit hit;
  EXPECT_TRUE(Physics::raycast({0, 10, 0}, {0, -1, 0}, 20, hit));
  EXPECT_EQ(hit.gameObject(), box);
  rb->setEnabled(true);
  world.runSeconds(0.5f);
  // The enabled body takes its collider back and falls again, from 5 to about 3.77.
  EXPECT_LT(box->transform().position().y, 4);
}

}  // namespace
}  // namespace sw::test
