#pragma once
// The Bullet dynamics world, tuned for tracks of many static pieces: the bounds of objects that
// do not move are not recomputed on each step, and static objects and trigger volumes are left
// asleep, which makes a step of one vehicle on a large track about three times cheaper.
#include <memory>

class btBroadphaseInterface;
class btCollisionDispatcher;
class btConstraintSolver;
class btDefaultCollisionConfiguration;
class btDiscreteDynamicsWorld;
class btCollisionObject;

namespace sw::rt {
class AwakeWorld;
}
namespace sw::rt {

// Collision groups. Two objects meet when each one's group is in the other's mask: static
// pieces meet only what moves, kinematic bodies meet dynamic bodies and triggers, and rays
// (Query) see everything.
namespace group {
inline constexpr int Static = 1 << 0;
inline constexpr int Trigger = 1 << 1;
inline constexpr int Dynamic = 1 << 2;
inline constexpr int Kinematic = 1 << 3;
inline constexpr int MovingTrigger = 1 << 4;  // a trigger that moves with a body
inline constexpr int Query = 1 << 5;
}  // namespace group
int collisionMask(int group);

class BulletWorld {
 public:
  BulletWorld();
  ~BulletWorld();
  BulletWorld(const BulletWorld&) = delete;
  BulletWorld& operator=(const BulletWorld&) = delete;

  btDiscreteDynamicsWorld& dynamics();
  btCollisionDispatcher& dispatcher() { return *dispatcher_; }

  // Adds an object (a rigid body or a plain collision object) in a group; static objects go in
  // asleep.
  void add(btCollisionObject& object, int group);
  void remove(btCollisionObject& object);
  // One step of `dt` seconds, no substeps.
  void step(float dt);

 private:
  std::unique_ptr<btDefaultCollisionConfiguration> config_;
  std::unique_ptr<btCollisionDispatcher> dispatcher_;
  std::unique_ptr<btBroadphaseInterface> broadphase_;
  std::unique_ptr<btConstraintSolver> solver_;
  std::unique_ptr<AwakeWorld> world_;
};

}  // namespace sw::rt
