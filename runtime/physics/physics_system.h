#pragma once
// The simulation behind platform/physics.h: keeps one Bullet object per static or trigger
// collider and one compound body per rigid body, moves them between the scene and Bullet around
// each step, and turns the step's trigger contacts into enter and leave calls.
//
// One physics step (called by the world after each fixedUpdate pass):
//   1. rebuild shapes and bodies whose settings changed
//   2. bodies follow their transforms: kinematic bodies and moving static colliders move (and
//      so push), dynamic bodies whose transform was set are teleported
//   3. step listeners' beforeStep (vehicles apply their inputs)
//   4. the Bullet step
//   5. dynamic bodies write their pose to their transforms
//   6. step listeners' afterStep
//   7. trigger leave calls, then enter calls, in the order of the colliders' creation
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/physics.h"
#include "runtime/core/system.h"
#include "runtime/physics/trigger_tracker.h"

class btDiscreteDynamicsWorld;
class btRigidBody;

namespace sw::rt {

class BulletWorld;

// Runtime code that takes part in every step (the vehicles).
class StepListener {
 public:
  virtual ~StepListener() = default;
  virtual void beforeStep(float /*dt*/) {}
  virtual void afterStep(float /*dt*/) {}
  // The Bullet body is about to be deleted: drop everything that points at it.
  virtual void bodyGone(btRigidBody* /*body*/) {}
  // The system is going away: forget it (it calls bodyGone for every body first).
  virtual void physicsGone() {}
};

struct PhysicsSettings {
  Vec3 gravity{0, -9.81f, 0};
  // Static colliders checked for moves per step; the whole set is covered every
  // (count / staticChecksPerStep) steps. One found moving follows its transform on every step
  // until it has stood still for `settleSteps` steps.
  int staticChecksPerStep = 64;
  int settleSteps = 100;
};

class PhysicsSystem final : public System {
 public:
  explicit PhysicsSystem(PhysicsSettings settings = {});
  ~PhysicsSystem() override;
  PhysicsSystem(const PhysicsSystem&) = delete;
  PhysicsSystem& operator=(const PhysicsSystem&) = delete;

  // The most recently created system, or null: what the components and Physics:: talk to.
  static PhysicsSystem* current();

  SystemSlot slot() const override;

  void physicsStep(float dt) override;
  // Tops up the spare records and the room in the lists (see keepSpares).
  void endOfFrame() override;

  bool raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit);
  Vec3 gravity() const { return settings_.gravity; }
  void setGravity(Vec3 g);

  // Called by Collider and RigidBody.
  void colliderEnabled(Collider& c);
  void colliderDisabled(Collider& c);
  void colliderChanged(Collider& c);
  void colliderDestroyed(Collider& c);
  void bodyEnabled(RigidBody& b);
  void bodyDisabled(RigidBody& b);
  void bodyChanged(RigidBody& b);
  void bodyDestroyed(RigidBody& b);
  void bodyKinematicChanged(RigidBody& b);
  void bodyGravityChanged(RigidBody& b);

  // For runtime modules built on the simulation.
  btDiscreteDynamicsWorld& dynamicsWorld();
  // The Bullet body of a simulated rigid body (null when it is not simulated), and a number
  // that changes whenever that Bullet body is replaced.
  btRigidBody* bodyOf(const RigidBody& b) const;
  std::uint64_t bodySerial(const RigidBody& b) const;
  // Listeners are called in the order they were added. Each pass over them works on the list as
  // it was when the pass began: one added during a pass is first called in the next, one removed
  // during a pass is not called again in it.
  void addListener(StepListener* l);
  void removeListener(StepListener* l);
  // The collider of a Bullet object hit or touched (a body's first part for a body), or null.
  Collider* colliderOf(const void* bulletObject, int childIndex = -1) const;

  std::size_t colliderCount() const { return colliders_.size(); }
  std::size_t bodyCount() const { return bodies_.size(); }
  std::size_t overlapCount() const { return triggers_.overlapCount(); }
  // Colliders without a body of their own that follow their transform on every step.
  std::size_t followerCount() const { return movers_.size(); }
  // Records kept for reuse (freed ones come back here).
  std::size_t spareColliderRecords() const { return spareColliders_.size(); }
  std::size_t spareBodyRecords() const { return spareBodies_.size(); }
  // Spares and free room kept: topped up to kSpareHigh after a frame that made kBuildRecords or
  // more records, else only when fewer than kSpareLow are left; at most kSpareMax spares.
  static constexpr std::size_t kSpareLow = 4, kSpareHigh = 64, kSpareMax = 1024, kBuildRecords = 32;

 private:
  friend class TriggerTracker;
  // The step (physics_system.cpp).
  void adoptExisting();
  void flushDirty();
  void freeDead();
  // Spare collider and body records, and room in every list a record joins, so that switching
  // an object on or off in play takes no heap memory from our side (Bullet's own objects still
  // come from its allocator). Called at the end of each frame: between a low and a high mark,
  // so that the top-up falls in the frames that build many records (a level's entry), not in
  // those that switch on a few.
  void keepSpares();
  std::unique_ptr<ColliderLink> takeColliderRecord();
  std::unique_ptr<BodyLink> takeBodyRecord();
  template <class Call>
  void forEachListener(Call call);

  // Scene and Bullet in step (transform_sync.cpp).
  void syncBeforeStep(float dt);
  void writeBack();
  void checkStatics();
  bool followTransform(ColliderLink& l, float dt);
  void settle(ColliderLink& l);

  // Collider records (collider_links.cpp).
  ColliderLink* createColliderLink(Collider& c);
  void destroyColliderLink(ColliderLink* l, bool dispatchExits);
  void placeCollider(ColliderLink& l);
  void unplaceCollider(ColliderLink& l);
  // (Re)creates the collider's own Bullet object at its transform; `pushes`: a kinematic rigid
  // body that moves what it meets.
  void makeObject(ColliderLink& l, bool pushes);
  BodyLink* nearestBody(const GameObject* o) const;

  // Body records (body_links.cpp).
  BodyLink* createBodyLink(RigidBody& b);
  void destroyBodyLink(BodyLink* b, bool replaceMembers);
  void rebuildBody(BodyLink& b);
  void applyBodyMode(BodyLink& b);

  PhysicsSettings settings_;
  std::unique_ptr<BulletWorld> world_;
  std::vector<std::unique_ptr<ColliderLink>> colliders_;
  std::vector<std::unique_ptr<BodyLink>> bodies_;
  std::vector<ColliderLink*> statics_;  // not moving, checked a few per step
  std::vector<ColliderLink*> movers_;   // follow their transform on every step
  std::size_t staticCursor_ = 0;
  std::vector<ColliderLink*> dirtyColliders_;
  std::vector<BodyLink*> dirtyBodies_;
  std::vector<ColliderLink*> flushColliders_;  // flushDirty()'s scratch
  std::vector<BodyLink*> flushBodies_;
  std::vector<StepListener*> listeners_;
  // The listener passes under way (a pass may start another: a body removed in beforeStep calls
  // bodyGone), each a copy of the list in which removed listeners are nulled. Kept to reuse
  // their memory.
  std::vector<std::vector<StepListener*>> listenerPasses_;
  std::size_t listenerDepth_ = 0;
  TriggerTracker triggers_;
  // Records removed while trigger calls may still reach them; freed when no call is running.
  std::vector<std::unique_ptr<ColliderLink>> deadColliders_;
  std::vector<std::unique_ptr<BodyLink>> deadBodies_;
  std::vector<std::unique_ptr<ColliderLink>> spareColliders_;
  std::vector<std::unique_ptr<BodyLink>> spareBodies_;
  std::vector<ColliderLink*> bodyMembers_;  // scratch of createBodyLink and destroyBodyLink
  std::size_t recordsMade_ = 0;             // since the last keepSpares
  int notifying_ = 0;
  std::uint64_t nextSerial_ = 1;
  PhysicsSystem* previous_ = nullptr;
};

template <class Call>
void PhysicsSystem::forEachListener(Call call) {
  const std::size_t d = listenerDepth_++;
  if (listenerPasses_.size() <= d) listenerPasses_.emplace_back();
  listenerPasses_[d] = listeners_;
  // By index into the pass: a nested pass may grow listenerPasses_ and move it.
  for (std::size_t i = 0; i < listenerPasses_[d].size(); ++i)
    if (StepListener* l = listenerPasses_[d][i]) call(*l);
  listenerPasses_[d].clear();
  --listenerDepth_;
}

}  // namespace sw::rt
