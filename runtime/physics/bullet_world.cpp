#include "runtime/physics/bullet_world.h"

#include <btBulletDynamicsCommon.h>

#include "runtime/physics/awake_world.h"
#include "runtime/physics/bullet_memory.h"

namespace sw::rt {

int collisionMask(int g) {
  using namespace group;
  switch (g) {
    case Static: return Dynamic | MovingTrigger | Query;
    case Trigger: return Dynamic | Kinematic | MovingTrigger | Query;
    case Kinematic: return Trigger | Dynamic | MovingTrigger | Query;
    default: return Static | Trigger | Dynamic | Kinematic | MovingTrigger | Query;
  }
}

namespace {

// Bullet's default pools (4,096 contact manifolds and collision algorithms) are laid out and
// touched up front: 3.6 MB for a world where a few vehicles touch the track. Smaller pools still
// grow from the heap when a scene needs more.
btDefaultCollisionConstructionInfo poolSizes() {
  // Before the world's first allocation: Bullet's memory comes from our pool from here on.
  installBulletMemory();
  btDefaultCollisionConstructionInfo info;
  info.m_defaultMaxPersistentManifoldPoolSize = 256;
  info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
  return info;
}

}  // namespace

BulletWorld::BulletWorld()
    : config_(std::make_unique<btDefaultCollisionConfiguration>(poolSizes())),
      dispatcher_(std::make_unique<btCollisionDispatcher>(config_.get())),
      broadphase_(std::make_unique<btDbvtBroadphase>()),
      solver_(std::make_unique<btSequentialImpulseConstraintSolver>()),
      world_(std::make_unique<AwakeWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(), config_.get())) {
  world_->setGravity(btVector3(0, -9.81f, 0));
  world_->setForceUpdateAllAabbs(false);
}

BulletWorld::~BulletWorld() {
  // Whatever is still in the world belongs to its owners; take it out before the world goes.
  for (int i = world_->getNumCollisionObjects() - 1; i >= 0; --i) {
    btCollisionObject* o = world_->getCollisionObjectArray()[i];
    world_->untrack(*o);
    world_->removeCollisionObject(o);
  }
}

void BulletWorld::add(btCollisionObject& object, int g) {
  if (btRigidBody* body = btRigidBody::upcast(&object)) world_->addRigidBody(body, g, collisionMask(g));
  else world_->addCollisionObject(&object, g, collisionMask(g));
  if (object.isStaticObject()) object.forceActivationState(ISLAND_SLEEPING);
  world_->track(object);
}

void BulletWorld::remove(btCollisionObject& object) {
  world_->untrack(object);
  world_->removeCollisionObject(&object);
}

btDiscreteDynamicsWorld& BulletWorld::dynamics() { return *world_; }

void BulletWorld::step(float dt) { world_->stepSimulation(dt, 0); }

}  // namespace sw::rt
