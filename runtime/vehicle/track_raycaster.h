#pragma once
// The wheels' view of the ground: the closest solid object under each wheel. Trigger volumes and
// the vehicle's own body are looked through.
#include <BulletDynamics/Vehicle/btVehicleRaycaster.h>

class btCollisionObject;
class btCollisionWorld;

namespace sw::rt {

class TrackRaycaster final : public btVehicleRaycaster {
 public:
  TrackRaycaster(btCollisionWorld& world, const btCollisionObject* self) : world_(world), self_(self) {}
  void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override;

 private:
  btCollisionWorld& world_;
  const btCollisionObject* self_;
};

}  // namespace sw::rt
