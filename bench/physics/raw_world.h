#pragma once
// The benchmark track built straight on Bullet: the baseline the runtime is measured against.
#include <btBulletDynamicsCommon.h>
#include <BulletDynamics/Vehicle/btRaycastVehicle.h>

#include <memory>
#include <vector>

namespace sw::bench {

class RawWorld {
 public:
  // `tuned`: bounds of objects that do not move are not recomputed each step, static objects and
  // trigger volumes sleep. `exactWheelRays`: the wheels cast the runtime's exact box test instead
  // of Bullet's rayTest, to compare the same physics with and without the runtime around it.
  explicit RawWorld(bool tuned, bool exactWheelRays = false);
  ~RawWorld();

  void step();            // one 0.02 s step with the engine pulling
  void restartVehicle();  // back to the start, at rest
  bool rayTest(const btVector3& from, const btVector3& to, btVector3& hitPoint);
  float vehicleZ() const { return chassis_->getWorldTransform().getOrigin().z(); }

 private:
  btDefaultCollisionConfiguration config_;
  btCollisionDispatcher dispatcher_{&config_};
  btDbvtBroadphase broadphase_;
  btSequentialImpulseConstraintSolver solver_;
  btDiscreteDynamicsWorld world_{&dispatcher_, &broadphase_, &solver_, &config_};
  std::vector<std::unique_ptr<btCollisionShape>> shapes_;
  std::vector<std::unique_ptr<btCollisionObject>> objects_;
  std::unique_ptr<btBoxShape> chassisBox_;
  std::unique_ptr<btCompoundShape> chassisShape_;
  std::unique_ptr<btRigidBody> chassis_;
  std::unique_ptr<btVehicleRaycaster> raycaster_;
  std::unique_ptr<btRaycastVehicle> vehicle_;
};

}  // namespace sw::bench
