/*
 * Rebuilds the benchmark track and one vehicle directly on Bullet, using the runtime's tuning
 * table, drive model, collision groups and ray test. The constructor fills the world with sleeping
 * static boxes, then adds a chassis body and a raycast vehicle whose rays go through the query
 * raycaster. A step turns the speed and wheel contacts measured at the end of the previous step
 * into forces, advances Bullet once, then measures both again. Bullet holds raw pointers
 * throughout, so the class owns the shapes and bodies and detaches them before they are freed.
 */
#include "twin_world.h"

#include <cmath>

#include "runtime/physics/bullet_world.h"
#include "runtime/physics/ray_query.h"
#include "runtime/vehicle/engine_model.h"
#include "track_layout.h"

namespace sw::bench {
namespace {

constexpr float kGravity = 9.81f;
constexpr float kDt = 0.02f;
constexpr int kWheels = 4;
// Spring force limit as a multiple of a wheel's static load: for 1000 kg, 6 * 1000 * 9.81 / 4 =
// 14715 N per wheel.
constexpr float kSuspensionForceReserve = 6.0f;
constexpr float kOriginRestHeight = 0.05f;
constexpr float kAngularDrag = 0.05f;
const Vec3 kStart{0, 0.3f, 5};

btVector3 bt(Vec3 v) { return {v.x, v.y, v.z}; }

btDefaultCollisionConstructionInfo runtimePools() {
  btDefaultCollisionConstructionInfo info;
  info.m_defaultMaxPersistentManifoldPoolSize = 256;
  info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
  return info;
}

struct QueryRaycaster : btVehicleRaycaster {
  QueryRaycaster(btCollisionWorld& w, const btCollisionObject* self) : world(w), self(self) {}
  // Rays start inside or near the car, so its own chassis is skipped, as are triggers, which have
  // no contact response.
  static bool solid(const btCollisionObject* o, const void* self) { return o != self && o->hasContactResponse(); }
  // A null return tells Bullet the wheel is in the air. On a hit it needs the point, the normal
  // and the fraction of the ray travelled, and any non-null pointer.
  void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& r) override {
    rt::RayQueryHit hit;
    if (!rt::castRay(world, from, to, rt::group::Query, hit, solid, self)) return nullptr;
    r.m_hitPointInWorld = from.lerp(to, hit.fraction);
    r.m_hitNormalInWorld = hit.normal;
    r.m_distFraction = hit.fraction;
    return const_cast<btCollisionObject*>(hit.object);
  }
  btCollisionWorld& world;
  const btCollisionObject* self;
};

}  // namespace

TwinWorld::TwinWorld(const rt::VehicleTuning& tuning)
    : tuning_(tuning), config_(runtimePools()) {
  world_.setGravity(btVector3(0, -kGravity, 0));
  // Bounds are then recomputed for active objects only, which spares the sleeping track pieces.
  world_.setForceUpdateAllAabbs(false);
  auto addStatic = [&](const BoxSpec& b, bool trigger) {
    auto shape = std::make_unique<btBoxShape>(bt(0.5f * b.size));
    auto o = std::make_unique<btCollisionObject>();
    o->setCollisionShape(shape.get());
    o->setWorldTransform(btTransform(btQuaternion::getIdentity(), bt(b.centre)));
    o->setInterpolationWorldTransform(o->getWorldTransform());
    o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT | (trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
    const int g = trigger ? rt::group::Trigger : rt::group::Static;
    // Adding an object computes its broadphase bounds from its current shape and transform, so
    // both must be set before this call.
    world_.addCollisionObject(o.get(), g, rt::collisionMask(g));
    o->forceActivationState(ISLAND_SLEEPING);
    shapes_.push_back(std::move(shape));
    objects_.push_back(std::move(o));
  };
  for (const BoxSpec& b : deckPieces()) addStatic(b, false);
  for (const BoxSpec& b : triggerVolumes()) addStatic(b, true);

  // The chassis box in the body's frame, whose origin is the centre of mass.
  const Vec3 com{0, tuning_.centerOfMassHeight, 0};
  chassisBox_ = std::make_unique<btBoxShape>(bt(0.5f * tuning_.chassisSize));
  chassisShape_ = std::make_unique<btCompoundShape>();
  // The box centre is measured from the vehicle's origin, then shifted into the body's frame. With
  // clearance 0.2, height 1.0 and centre of mass at 0.5, it lies at 0.7, so at 0.2 in the body.
  const Vec3 boxCentre{0, tuning_.groundClearance + 0.5f * tuning_.chassisSize.y, 0};
  chassisShape_->addChildShape(btTransform(btQuaternion::getIdentity(), bt(boxCentre - com)), chassisBox_.get());
  btVector3 inertia;
  chassisShape_->calculateLocalInertia(tuning_.mass, inertia);
  chassis_ = std::make_unique<btRigidBody>(
      btRigidBody::btRigidBodyConstructionInfo(tuning_.mass, nullptr, chassisShape_.get(), inertia));
  // Linear damping stays zero because step() applies air drag as a force of its own.
  chassis_->setDamping(0, kAngularDrag);
  // A sleeping body would ignore the engine and drag forces, so the chassis is never allowed to
  // sleep.
  chassis_->forceActivationState(DISABLE_DEACTIVATION);
  world_.addRigidBody(chassis_.get(), rt::group::Dynamic, rt::collisionMask(rt::group::Dynamic));
  // Adding a body to the world overwrites its gravity with the world's, so a gravity of its own
  // has to be set afterwards.
  chassis_->setGravity(btVector3(0, -kGravity, 0));

  raycaster_ = std::make_unique<QueryRaycaster>(world_, chassis_.get());
  btRaycastVehicle::btVehicleTuning wheels;
  wheels.m_suspensionStiffness = tuning_.suspensionStiffness;
  wheels.m_suspensionCompression = tuning_.dampingCompression;
  wheels.m_suspensionDamping = tuning_.dampingRelaxation;
  wheels.m_frictionSlip = tuning_.frictionSlip;
  wheels.m_maxSuspensionTravelCm = tuning_.suspensionRestLength * 100;
  wheels.m_maxSuspensionForce = kSuspensionForceReserve * tuning_.mass * kGravity / kWheels;
  vehicle_ = std::make_unique<btRaycastVehicle>(wheels, chassis_.get(), raycaster_.get());
  vehicle_->setCoordinateSystem(0, 1, 2);
  // Spring compression at rest. Bullet multiplies stiffness by the chassis mass, so mass cancels
  // out: a stiffness of 40 gives 9.81 / (4 * 40), about 0.061 m.
  const float sag = kGravity / (kWheels * tuning_.suspensionStiffness);
  for (int i = 0; i < kWheels; ++i) {
    // Wheels 0 and 1 are in front, and even ones lie on the negative x side. At rest the spring is
    // shorter by the sag, which puts the wheel's lowest point 0.05 m below the vehicle's origin,
    // so the origin stands that far above the ground.
    const Vec3 at{(i % 2 == 0 ? -0.5f : 0.5f) * tuning_.trackWidth,
                  tuning_.wheelRadius + tuning_.suspensionRestLength - sag - kOriginRestHeight,
                  (i < 2 ? 0.5f : -0.5f) * tuning_.wheelBase};
    btWheelInfo& w = vehicle_->addWheel(bt(at - com), btVector3(0, -1, 0), btVector3(-1, 0, 0),
                                        tuning_.suspensionRestLength, tuning_.wheelRadius, wheels, i < 2);
    // The shared tuning struct has no field for roll influence, so it is set on the wheel itself.
    w.m_rollInfluence = tuning_.rollInfluence;
    w.m_wheelsDampingRelaxation = tuning_.dampingRelaxation;
    w.m_wheelsDampingCompression = tuning_.dampingCompression;
  }
  // As an action, the vehicle is updated inside stepSimulation, which casts the wheel rays and
  // applies suspension and tyre forces.
  world_.addAction(vehicle_.get());
  restartVehicle();
}

// Members declared after the world are destroyed before it, so everything is taken out first;
// otherwise the world would still point at freed objects.
TwinWorld::~TwinWorld() {
  world_.removeAction(vehicle_.get());
  world_.removeRigidBody(chassis_.get());
  for (auto& o : objects_) world_.removeCollisionObject(o.get());
}

// The body's origin is its centre of mass, so the start is raised by that height. Resetting the
// suspension stops old spring compression from kicking the car, and the bounds follow the jump at
// once.
void TwinWorld::restartVehicle() {
  const btTransform start(btQuaternion::getIdentity(), bt(kStart + Vec3{0, tuning_.centerOfMassHeight, 0}));
  chassis_->setWorldTransform(start);
  chassis_->setInterpolationWorldTransform(start);
  chassis_->setLinearVelocity(btVector3(0, 0, 0));
  chassis_->setAngularVelocity(btVector3(0, 0, 0));
  vehicle_->resetSuspension();
  world_.updateSingleAabb(chassis_.get());
}

float TwinWorld::vehicleZ() const {
  // The vehicle's origin, as the runtime's transform gives it: the body's frame less its centre of mass.
  const btTransform& frame = chassis_->getWorldTransform();
  return (frame.getOrigin() - frame.getBasis() * btVector3(0, tuning_.centerOfMassHeight, 0)).z();
}

void TwinWorld::step() {
  // The runtime vehicle's step: its drive model at full throttle, then its aerodynamics.
  const DriveInput input{1, 0, 0};
  // The drive model sees the speed from the end of the previous step.
  const rt::DriveCommand cmd = rt::driveCommand(tuning_, input, speed_);
  steerAngle_ = rt::steerToward(tuning_, steerAngle_, rt::steerTarget(tuning_, input.steer, speed_), kDt);
  const int driven = tuning_.drive == rt::DriveWheels::All ? 4 : 2;
  for (int i = 0; i < kWheels; ++i) {
    const bool front = i < 2;
    // For rear drive, wheel 2 has front false and the Front comparison false; they match, so it
    // drives. An engine force of 6000 then gives wheels 2 and 3 3000 each.
    const bool drives = tuning_.drive == rt::DriveWheels::All || (front == (tuning_.drive == rt::DriveWheels::Front));
    vehicle_->applyEngineForce(drives ? cmd.engineForce / float(driven) : 0, i);
    // Bullet takes the brake as an impulse per step, hence the factor kDt: braking 8 at 1000 kg
    // gives 8 * 1000 * 0.02 / 4 = 40 per wheel.
    vehicle_->setBrake(cmd.braking * tuning_.mass * kDt / kWheels, i);
    vehicle_->setSteeringValue(front ? steerAngle_ : 0, i);
  }
  const btVector3 v = chassis_->getLinearVelocity();
  const btVector3 up = chassis_->getWorldTransform().getBasis().getColumn(1);
  // Drag grows with the square of speed: at 20 m/s and a coefficient of 0.5 it is 200 N against
  // the motion.
  btVector3 force = -v * (v.length() * tuning_.airDrag);
  if (wheelsOnGround_ > 0) force += -up * (tuning_.downforce * speed_ * speed_);
  chassis_->applyCentralForce(force);
  // With no wheel in contact, spin is eased toward the present yaw plus a turn that brings the
  // car's up axis back to vertical. The blend is 1 - exp(-0.08), about 0.077 per step.
  if (wheelsOnGround_ == 0 && tuning_.airStability > 0) {
    const btVector3 w = chassis_->getAngularVelocity();
    const btVector3 yaw = btVector3(0, 1, 0) * w.y();
    const btVector3 level = up.cross(btVector3(0, 1, 0)) * tuning_.airStability;
    const float blend = 1 - std::exp(-4.0f * kDt);
    chassis_->setAngularVelocity(w + ((yaw + level) - w) * blend);
  }

  // Zero substeps makes Bullet advance by exactly kDt, with no time accumulated or interpolated
  // between calls.
  world_.stepSimulation(kDt, 0);

  // Signed speed along the car's own forward axis, negative when it rolls backwards.
  speed_ = chassis_->getLinearVelocity().dot(chassis_->getWorldTransform().getBasis().getColumn(2));
  wheelsOnGround_ = 0;
  for (int i = 0; i < vehicle_->getNumWheels(); ++i)
    if (vehicle_->getWheelInfo(i).m_raycastInfo.m_isInContact) ++wheelsOnGround_;
}

}  // namespace sw::bench
