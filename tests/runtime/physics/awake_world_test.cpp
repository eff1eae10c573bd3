// The world that walks only its awake objects against Bullet's own world: the same scene, with
// bodies removed (which reorders Bullet's object array) and added while it runs, ends the same
// to the bit.
#include <gtest/gtest.h>

#include <btBulletDynamicsCommon.h>

#include <cstring>
#include <memory>
#include <vector>

#include "runtime/physics/awake_world.h"

namespace sw::test {
namespace {

// The three components, bit for bit (the fourth float of a btVector3 is not kept).
::testing::AssertionResult same(const btVector3& a, const btVector3& b) {
  if (std::memcmp(a.m_floats, b.m_floats, 3 * sizeof(float)) == 0) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << a.x() << ", " << a.y() << ", " << a.z() << ") is not (" << b.x()
                                       << ", " << b.y() << ", " << b.z() << ")";
}
::testing::AssertionResult same(const btTransform& a, const btTransform& b) {
  for (int r = 0; r < 3; ++r)
    if (!same(a.getBasis()[r], b.getBasis()[r])) return ::testing::AssertionFailure() << "rotations differ";
  return same(a.getOrigin(), b.getOrigin());
}

struct Scene {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  std::unique_ptr<btDiscreteDynamicsWorld> world;
  rt::AwakeWorld* awake = nullptr;  // the same world when it is an AwakeWorld
  btBoxShape box{btVector3(0.5f, 0.5f, 0.5f)};
  btBoxShape slab{btVector3(2, 0.25f, 2)};
  std::vector<std::unique_ptr<btCollisionObject>> statics;
  std::vector<std::unique_ptr<btRigidBody>> bodies;
  btRigidBody* sweeper = nullptr;

  explicit Scene(bool walkAwake) {
    if (walkAwake) {
      auto w = std::make_unique<rt::AwakeWorld>(&dispatcher, &broadphase, &solver, &config);
      awake = w.get();
      world = std::move(w);
    } else {
      world = std::make_unique<btDiscreteDynamicsWorld>(&dispatcher, &broadphase, &solver, &config);
    }
    world->setGravity(btVector3(0, -9.81f, 0));
    world->setForceUpdateAllAabbs(false);
    // A floor of slabs, each tilted a little, so that boxes slide from one to the next.
    for (int i = 0; i < 64; ++i) {
      auto o = std::make_unique<btCollisionObject>();
      o->setCollisionShape(&slab);
      btTransform pose(btQuaternion(btVector3(1, 0, 0), 0.02f * float(i % 5)),
                       btVector3(float(i % 8) * 4 - 14, 0, float(i / 8) * 4 - 14));
      o->setWorldTransform(pose);
      o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
      o->forceActivationState(ISLAND_SLEEPING);
      add(*o);
      statics.push_back(std::move(o));
    }
    for (int i = 0; i < 24; ++i) addBox(btVector3(float(i % 6) - 3, 2 + float(i) * 0.6f, float(i / 6) - 2));
    // A kinematic body that pushes through the pile (Bullet marks a body of mass 0 static as well).
    sweeper = addBox(btVector3(-10, 0.8f, 0), true);
  }
  ~Scene() {
    for (int i = world->getNumCollisionObjects() - 1; i >= 0; --i) {
      btCollisionObject* o = world->getCollisionObjectArray()[i];
      if (awake) awake->untrack(*o);
      world->removeCollisionObject(o);
    }
  }

  void add(btCollisionObject& o) {
    if (btRigidBody* b = btRigidBody::upcast(&o)) world->addRigidBody(b);
    else world->addCollisionObject(&o);
    if (awake) awake->track(o);
  }
  void remove(btCollisionObject& o) {
    if (awake) awake->untrack(o);
    world->removeCollisionObject(&o);
  }

  btRigidBody* addBox(btVector3 at, bool kinematic = false) {
    const float mass = kinematic ? 0 : 1;
    btVector3 inertia(0, 0, 0);
    if (!kinematic) box.calculateLocalInertia(mass, inertia);
    auto b = std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(mass, nullptr, &box, inertia));
    b->setWorldTransform(btTransform(btQuaternion(btVector3(0, 1, 0), 0.1f * at.y()), at));
    if (kinematic) {
      b->setCollisionFlags(b->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
      b->forceActivationState(DISABLE_DEACTIVATION);
    }
    add(*b);
    bodies.push_back(std::move(b));
    return bodies.back().get();
  }

  void run() {
    for (int step = 0; step < 400; ++step) {
      btTransform t = sweeper->getWorldTransform();
      t.setOrigin(t.getOrigin() + btVector3(0.05f, 0, 0));
      sweeper->getMotionState() ? sweeper->getMotionState()->setWorldTransform(t) : sweeper->setWorldTransform(t);
      // Bodies leave from the front of the array and come in at the end.
      if ((step == 120 || step == 200)) remove(*bodies[static_cast<std::size_t>(step / 40)]);
      if (step == 150) addBox(btVector3(0, 6, 0));
      world->stepSimulation(1.f / 50, 0);
    }
  }
};

TEST(AwakeWorld, StepsTheSameSceneAsBulletsOwnWorldToTheBit) {
  Scene plain(false);
  Scene awake(true);
  plain.run();
  awake.run();
  ASSERT_EQ(plain.bodies.size(), awake.bodies.size());
  int moved = 0;
  for (std::size_t i = 0; i < plain.bodies.size(); ++i) {
    const btRigidBody& a = *plain.bodies[i];
    const btRigidBody& b = *awake.bodies[i];
    ASSERT_EQ(a.isInWorld(), b.isInWorld()) << "body " << i;
    if (!a.isInWorld()) continue;
    EXPECT_TRUE(same(a.getWorldTransform(), b.getWorldTransform())) << "body " << i;
    EXPECT_TRUE(same(a.getLinearVelocity(), b.getLinearVelocity())) << "body " << i;
    // The broadphase holds the same bounds: they were refreshed for the same bodies.
    EXPECT_TRUE(same(a.getBroadphaseHandle()->m_aabbMin, b.getBroadphaseHandle()->m_aabbMin)) << "body " << i;
    if (a.getWorldTransform().getOrigin().distance(btVector3(0, 0, 0)) > 0) ++moved;
  }
  EXPECT_GT(moved, 20);
  // The kinematic body's motion was kept for the contacts: it pushed the pile the same way.
  EXPECT_TRUE(same(plain.sweeper->getInterpolationLinearVelocity(), awake.sweeper->getInterpolationLinearVelocity()));
  EXPECT_GT(plain.sweeper->getInterpolationLinearVelocity().x(), 1.f);
}

}  // namespace
}  // namespace sw::test
