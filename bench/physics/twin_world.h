#pragma once
// The benchmark track and vehicle built straight on Bullet exactly as the runtime builds them:
// the same pools (256 contact manifolds and collision algorithms), collision groups and masks,
// the vehicle of the same tuning (chassis box, centre of mass, damping, wheels, springs, drive
// force, brakes, steering and aerodynamics, taken from the same tuning table and drive model)
// and wheel rays through the same exact box test from the query group. What is left to the
// runtime is its own work around Bullet: the components, the transform sync, the vehicle link
// and the trigger dispatch.
#include <btBulletDynamicsCommon.h>
#include <BulletDynamics/Vehicle/btRaycastVehicle.h>

#include <memory>
#include <vector>

#include "runtime/vehicle/vehicle_tuning.h"

namespace sw::bench {

class TwinWorld {
 public:
  explicit TwinWorld(const rt::VehicleTuning& tuning);
  ~TwinWorld();

  void step();            // one 0.02 s step at full throttle
  void restartVehicle();  // back to the start, at rest
  float vehicleZ() const;

 private:
  rt::VehicleTuning tuning_;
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
  float speed_ = 0;
  float steerAngle_ = 0;
  int wheelsOnGround_ = 0;
};

}  // namespace sw::bench
