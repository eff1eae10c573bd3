#pragma once
// Physics as the game sees it: colliders on scene objects, rigid bodies and raycasts.
// Registered type names: "BoxCollider", "ConvexCollider", "Rigidbody".
//
// A collider is static unless a rigid body sits on its object or on one of its parents; then it
// moves with that body. Colliders are scaled with their object. A trigger collider (isTrigger)
// does not push anything: it reports onTriggerEnter / onTriggerExit to every component of both
// objects (and of the objects carrying their bodies), once per entry, after the physics step that
// found it. At least one side must move with a body: two static colliders never meet. A collider
// that is disabled, deactivated or destroyed leaves at once: the exit reaches both sides during
// that change. Trigger calls also reach disabled components, so they can enable themselves.
//
// Objects that move need a rigid body: kinematic bodies follow their transform on every physics
// step and push dynamic bodies out of the way; dynamic bodies write their pose back to the
// transform after each step, and setting a dynamic body's transform teleports it. A static
// collider that is moved anyway is noticed within a fraction of a second and then follows.
#include <vector>

#include "platform/math.h"
#include "platform/registry.h"
#include "platform/scene.h"

namespace sw {

class RigidBody;
struct ColliderLink;  // the runtime's record of a collider in the simulation
struct BodyLink;      // the runtime's record of a body in the simulation
struct PhysicsAccess;

class Collider : public Component {
 public:
  bool isTrigger() const { return isTrigger_; }
  void setIsTrigger(bool trigger);
  // Offset of the shape from the object's origin, in the object's local units.
  Vec3 center() const { return center_; }
  void setCenter(Vec3 c);

  // The body this collider moves with, or null for a static collider.
  RigidBody* attachedRigidbody() const;
  // The shape's centre in world space.
  Vec3 worldCenter() const { return transform().transformPoint(center_); }

  void onEnable() override;
  void onDisable() override;
  ~Collider() override;

 protected:
  Collider() = default;
  // Subclasses call this when their shape changes: the simulation rebuilds it before the next
  // step or raycast.
  void shapeChanged();

 private:
  friend struct PhysicsAccess;
  bool isTrigger_ = false;
  Vec3 center_{0, 0, 0};
  ColliderLink* link_ = nullptr;
};

class BoxCollider final : public Collider {
 public:
  // Full edge lengths in the object's local units.
  Vec3 size() const { return size_; }
  void setSize(Vec3 s);

  static void describe(TypeBuilder<BoxCollider>& t);

 private:
  Vec3 size_{1, 1, 1};
};

// The convex hull of a set of points given in the object's local units (relative to center).
class ConvexCollider final : public Collider {
 public:
  const std::vector<Vec3>& points() const { return points_; }
  void setPoints(std::vector<Vec3> points);

  static void describe(TypeBuilder<ConvexCollider>& t);

 private:
  std::vector<Vec3> points_;
};

enum class ForceMode {
  Force,           // newtons, over the next physics step
  Impulse,         // newton-seconds, at once
  VelocityChange,  // metres per second, at once, whatever the mass
  Acceleration,    // metres per second squared, over the next physics step, whatever the mass
};

class RigidBody final : public Component {
 public:
  // Kilograms; values below 0.001 are raised to it.
  float mass() const { return mass_; }
  void setMass(float kg);
  // Linear and angular damping: the fraction of velocity lost per second (0 to 1).
  float drag() const { return drag_; }
  void setDrag(float d);
  float angularDrag() const { return angularDrag_; }
  void setAngularDrag(float d);
  bool useGravity() const { return useGravity_; }
  void setUseGravity(bool on);
  // A kinematic body is moved only by its transform; freezing a body makes it kinematic. Both
  // changes stop the body: it keeps no velocity.
  bool isKinematic() const { return isKinematic_; }
  void setKinematic(bool on);
  // Where the mass sits, in the object's local frame (unscaled metres).
  Vec3 centerOfMass() const { return centerOfMass_; }
  void setCenterOfMass(Vec3 local);

  // World velocity in metres per second; angular velocity in radians per second.
  Vec3 velocity() const;
  void setVelocity(Vec3 v);
  Vec3 angularVelocity() const;
  void setAngularVelocity(Vec3 w);
  // Ignored while kinematic.
  void addForce(Vec3 force, ForceMode mode = ForceMode::Force);
  void addTorque(Vec3 torque, ForceMode mode = ForceMode::Force);
  bool isSleeping() const;
  void wakeUp();

  void onEnable() override;
  void onDisable() override;
  ~RigidBody() override;

  static void describe(TypeBuilder<RigidBody>& t);

 private:
  friend struct PhysicsAccess;
  float mass_ = 1;
  float drag_ = 0;
  float angularDrag_ = 0.05f;
  bool useGravity_ = true;
  bool isKinematic_ = false;
  Vec3 centerOfMass_{0, 0, 0};
  // Kept while the body is not simulated, applied when it is.
  Vec3 velocity_{0, 0, 0};
  Vec3 angularVelocity_{0, 0, 0};
  BodyLink* link_ = nullptr;
};

struct RaycastHit {
  Vec3 point{0, 0, 0};
  Vec3 normal{0, 0, 0};
  float distance = 0;  // metres from the ray's origin
  Collider* collider = nullptr;

  GameObject* gameObject() const { return collider ? collider->gameObject() : nullptr; }
  Transform* transform() const { return collider ? &collider->transform() : nullptr; }
  RigidBody* rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }
};

namespace Physics {

// The closest collider hit by the ray from `origin` along `direction` within `maxDistance`
// metres; trigger volumes count. A collider that contains the origin is not hit. False (and
// `hit` cleared) when nothing is hit.
bool raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit);
bool raycast(Vec3 origin, Vec3 direction, float maxDistance);

// Metres per second squared; default (0, -9.81, 0).
Vec3 gravity();
void setGravity(Vec3 g);

}  // namespace Physics
}  // namespace sw
