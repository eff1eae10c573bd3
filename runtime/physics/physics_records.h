#pragma once
// The runtime's records of colliders and bodies in the Bullet world (private to runtime/physics).
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/physics.h"

namespace sw {

struct BodyLink;

struct ColliderLink {
  enum class Kind {
    Static,       // an object of its own that does not move (a static piece or trigger volume)
    Part,         // a child of its body's compound shape
    BodyTrigger,  // a trigger of its own that follows its transform (it moves with a body)
  };
  Collider* collider = nullptr;
  Handle handle;
  std::uint64_t serial = 0;  // creation order: the order of trigger calls
  Kind kind = Kind::Static;
  BodyLink* body = nullptr;  // Part and BodyTrigger
  std::unique_ptr<btCollisionShape> shape;
  // Static and BodyTrigger: a plain collision object, or a kinematic rigid body while a static
  // collider is moving (so that it pushes).
  std::unique_ptr<btCollisionObject> object;
  int group = 0;  // collision group of `object`
  std::uint64_t syncedVersion = 0;      // transform version the object was placed at
  Vec3 syncedScale{1, 1, 1};
  bool moving = false;  // a static collider seen moving: it now follows its transform each step
  int stillSteps = 0;   // steps since a moving static collider last moved
  bool dirty = false;
  bool dead = false;  // removed; freed once no dispatch can reach it
};

struct BodyLink {
  // Room reserved in a new record's lists for the colliders that join its body.
  static constexpr std::size_t kRoom = 4;
  BodyLink() {
    parts.reserve(kRoom);
    triggers.reserve(kRoom);
  }
  // Without the room: to clear a record that keeps its own lists.
  struct Bare {};
  explicit BodyLink(Bare) {}
  RigidBody* body = nullptr;
  Handle handle;
  std::uint64_t serial = 0;
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btRigidBody> object;
  std::vector<ColliderLink*> parts;     // by compound child index
  std::vector<ColliderLink*> triggers;  // trigger colliders that move with this body
  btVector3 inertia{1, 1, 1};  // of the compound at the body's mass
  std::uint64_t syncedVersion = 0;
  bool dirty = false;
  bool dead = false;
};

// User index of Bullet objects: which record the user pointer is.
inline constexpr int kColliderObject = 1;
inline constexpr int kBodyObject = 2;

struct PhysicsAccess {
  static ColliderLink*& link(Collider& c) { return c.link_; }
  static ColliderLink* link(const Collider& c) { return c.link_; }
  static BodyLink*& link(RigidBody& b) { return b.link_; }
  static BodyLink* link(const RigidBody& b) { return b.link_; }
  static Vec3& storedVelocity(RigidBody& b) { return b.velocity_; }
  static Vec3& storedAngularVelocity(RigidBody& b) { return b.angularVelocity_; }
};

}  // namespace sw
