#pragma once
// Bullet's dynamics world for tracks of many static pieces: the per-step passes over every object
// that only ever act on objects that can be awake (refreshing bounds, keeping the motion of
// kinematic bodies) walk a list of those objects instead. Static objects go in asleep and only a
// forced activation would wake them, so both passes act on the same objects in the same order as
// Bullet's own.
#include <btBulletDynamicsCommon.h>

#include <vector>

namespace sw::rt {

class AwakeWorld final : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

  // Called after the object entered the world and before it leaves it.
  void track(btCollisionObject& object);
  void untrack(btCollisionObject& object);

  void updateAabbs() override;
  void saveKinematicState(btScalar timeStep) override;

 private:
  // In the order of the world's object array, which a removal reorders.
  const std::vector<btCollisionObject*>& inWorldOrder();
#ifndef NDEBUG
  void checkNothingElseIsAwake() const;
#endif

  std::vector<btCollisionObject*> awake_;  // all but the static objects that were asleep when added
  bool sorted_ = true;
};

}  // namespace sw::rt
