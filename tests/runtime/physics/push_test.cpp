/*
 * Moves objects by writing to their transforms and checks how the simulation answers: a moving
 * wall must push a dynamic box, and raycasts must find a moved collider at its new place. Slider
 * supplies steady motion in each physics step. followerCount() shows whether the system still
 * follows a static collider that has moved.
 */
#include "physics_fixture.h"

namespace sw::test {
namespace {

// Moves its object along x at a fixed speed, each physics step, as a hazard behaviour does.
class Slider final : public Component {
 public:
  float speed = 4;  // m/s
  // Runs once per physics step, so the distance depends on simulated time and not on the frame
  // rate: 4 m for each second.
  void fixedUpdate() override { transform().translate({speed * World::kFixedStep, 0, 0}, Space::World); }
  using World = rt::World;
};

class PushTest : public PhysicsTest {
 protected:
  GameObject* wall(bool withKinematicBody) {
    // The wall's near face starts at x = -2.75 and the box's at -0.5, so it travels 2.25 m before
    // it touches the box.
    GameObject* w = staticBox("Wall", {-3, 1, 0}, {0.5f, 2, 4});
    if (withKinematicBody) w->addComponent<RigidBody>()->setKinematic(true);
    w->addComponent<Slider>();
    return w;
  }
};

TEST_F(PushTest, MovingObstaclesPushDynamicBodies) {
  // A wall with no body of its own must push just as a kinematic one does.
  for (bool kinematicBody : {true, false}) {
    GameObject* ground = staticBox("Ground", {0, -0.5f, 0}, {100, 1, 100});
    GameObject* box = bodyBox("Box", {0, 0.5f, 0}, {1, 1, 1}, 50);
    GameObject* w = wall(kinematicBody);
    world.runSeconds(3);
    // The wall went from x = -3 to 9: the box was pushed along ahead of it.
    EXPECT_NEAR(w->transform().position().x, 9, 0.1f) << kinematicBody;
    EXPECT_GT(box->transform().position().x, w->transform().position().x) << kinematicBody;
    EXPECT_NEAR(box->transform().position().z, 0, 0.5f) << kinematicBody;
    for (GameObject* o : {ground, box, w}) Component::destroy(o);
    // A step of no length lets the destroyed objects go before the next round builds at the same
    // places.
    world.step(0);
  }
}

TEST_F(PushTest, AStaticColliderMovedOnceSettlesBackAmongTheStaticOnes) {
  GameObject* block = staticBox("Block", {0, 0, 0}, {2, 2, 2});
  world.runSeconds(0.5f);
  ASSERT_EQ(physics.followerCount(), 0u);
  block->transform().setPosition({20, 0, 0});
  world.runSeconds(0.5f);
  EXPECT_EQ(physics.followerCount(), 1u);
  world.runSeconds(3);
  EXPECT_EQ(physics.followerCount(), 0u);
  RaycastHit hit;
  ASSERT_TRUE(Physics::raycast({20, 10, 0}, {0, -1, 0}, 20, hit));
  EXPECT_EQ(hit.gameObject(), block);
  // One that keeps moving keeps following.
  block->addComponent<Slider>();
  // At 4 m/s the block goes another 12 m, so the ray below takes its x from the transform.
  world.runSeconds(3);
  EXPECT_EQ(physics.followerCount(), 1u);
  ASSERT_TRUE(Physics::raycast({block->transform().position().x, 10, 0}, {0, -1, 0}, 20, hit));
  EXPECT_EQ(hit.gameObject(), block);
}

TEST_F(PushTest, KinematicBodyFollowsItsTransformEachStep) {
  GameObject* w = wall(true);
  world.step(rt::World::kFixedStep);
  RaycastHit hit;
  ASSERT_TRUE(Physics::raycast({w->transform().position().x, 10, 0}, {0, -1, 0}, 20, hit));
  EXPECT_EQ(hit.gameObject(), w);
}

}  // namespace
}  // namespace sw::test
