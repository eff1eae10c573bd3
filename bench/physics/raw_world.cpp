/*
 * Builds a Bullet world by hand, filled with the static boxes of the shared track layout and one
 * four-wheeled raycast vehicle, and steps it at a fixed rate. The constructor adds the track
 * first, then the chassis, then the vehicle that holds the chassis up by casting a ray per wheel
 * through one of two interchangeable raycasters. Each step sets the engine force before
 * simulating, and the vehicle, registered as an action, does its wheel work inside that
 * simulation. The world keeps plain pointers to objects owned here, so the destructor takes them
 * out before they are freed.
 */
#include "raw_world.h"

#include "runtime/physics/ray_query.h"
#include "track_layout.h"

namespace sw::bench {

namespace {

btVector3 bt(Vec3 v) { return {v.x, v.y, v.z}; }

// Wheels stand on solid objects only, never on trigger volumes or their own chassis.
struct SolidRay : btCollisionWorld::ClosestRayResultCallback {
  SolidRay(const btVector3& a, const btVector3& b, const btCollisionObject* self)
      : ClosestRayResultCallback(a, b), self(self) {}
  bool needsCollision(btBroadphaseProxy* p) const override {
    auto* o = static_cast<const btCollisionObject*>(p->m_clientObject);
    return o != self && o->hasContactResponse() && ClosestRayResultCallback::needsCollision(p);
  }
  const btCollisionObject* self;
};

// Answers wheel rays with Bullet's own rayTest. A null return tells the vehicle that the wheel is
// in the air; otherwise the fraction along the ray gives the suspension length.
struct Raycaster : btVehicleRaycaster {
  Raycaster(btDynamicsWorld& w, const btCollisionObject* self) : world(w), self(self) {}
  void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& r) override {
    SolidRay cb(from, to, self);
    world.rayTest(from, to, cb);
    if (!cb.hasHit()) return nullptr;
    r.m_hitPointInWorld = cb.m_hitPointWorld;
    r.m_hitNormalInWorld = cb.m_hitNormalWorld.normalized();
    r.m_distFraction = cb.m_closestHitFraction;
    return const_cast<btCollisionObject*>(cb.m_collisionObject);
  }
  btDynamicsWorld& world;
  const btCollisionObject* self;
};

// Same contract and same exclusions as Raycaster, but through rt::castRay. self travels as the
// context pointer that solid() gets back, since a plain function can't capture it.
struct ExactRaycaster : btVehicleRaycaster {
  ExactRaycaster(btDynamicsWorld& w, const btCollisionObject* self) : world(w), self(self) {}
  static bool solid(const btCollisionObject* o, const void* self) { return o != self && o->hasContactResponse(); }
  void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& r) override {
    rt::RayQueryHit hit;
    if (!rt::castRay(world, from, to, btBroadphaseProxy::DefaultFilter, hit, solid, self)) return nullptr;
    r.m_hitPointInWorld = from.lerp(to, hit.fraction);
    r.m_hitNormalInWorld = hit.normal;
    r.m_distFraction = hit.fraction;
    return const_cast<btCollisionObject*>(hit.object);
  }
  btDynamicsWorld& world;
  const btCollisionObject* self;
};

constexpr float kMass = 1000;

}  // namespace

RawWorld::RawWorld(bool tuned, bool exactWheelRays) {
  world_.setGravity(btVector3(0, -9.81f, 0));
  world_.setForceUpdateAllAabbs(!tuned);
  auto addStatic = [&](const BoxSpec& b, bool trigger) {
    // btBoxShape takes half extents: a deck piece of 10 x 1 x 10.1 m becomes 5 x 0.5 x 5.05.
    auto shape = std::make_unique<btBoxShape>(bt(0.5f * b.size));
    auto o = std::make_unique<btCollisionObject>();
    o->setCollisionShape(shape.get());
    o->setWorldTransform(btTransform(btQuaternion::getIdentity(), bt(b.centre)));
    o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT | (trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
    // Static objects are masked from each other. Deck pieces are 10.1 m long at 10 m spacing, so
    // neighbours overlap and would otherwise form pairs that can never move.
    world_.addCollisionObject(o.get(), btBroadphaseProxy::StaticFilter,
                              btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
    // Needed besides the setting above: a new collision object counts as active, and Bullet still
    // updates the bounds of active objects.
    if (tuned) o->setActivationState(ISLAND_SLEEPING);
    shapes_.push_back(std::move(shape));
    objects_.push_back(std::move(o));
  };
  for (const BoxSpec& b : deckPieces()) addStatic(b, false);
  for (const BoxSpec& b : triggerVolumes()) addStatic(b, true);

  chassisBox_ = std::make_unique<btBoxShape>(btVector3(0.85f, 0.3f, 1.8f));
  chassisShape_ = std::make_unique<btCompoundShape>();
  // Raising the box 0.2 m above the body's origin puts the centre of mass below the box's middle,
  // which makes the car harder to roll.
  chassisShape_->addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0, 0.2f, 0)), chassisBox_.get());
  btVector3 inertia;
  chassisShape_->calculateLocalInertia(kMass, inertia);
  chassis_ = std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(kMass, nullptr, chassisShape_.get(), inertia));
  // Engine force doesn't wake a sleeping body, so the chassis must not fall asleep while at rest.
  chassis_->setActivationState(DISABLE_DEACTIVATION);
  world_.addRigidBody(chassis_.get());
  if (exactWheelRays) raycaster_ = std::make_unique<ExactRaycaster>(world_, chassis_.get());
  else raycaster_ = std::make_unique<Raycaster>(world_, chassis_.get());
  btRaycastVehicle::btVehicleTuning tuning;
  tuning.m_suspensionStiffness = 20;
  tuning.m_suspensionCompression = 2;
  tuning.m_suspensionDamping = 2.8f;
  tuning.m_frictionSlip = 2;
  // Six times a wheel's quarter of the weight: 6 * 2452.5 = 14715 N.
  tuning.m_maxSuspensionForce = 6 * kMass * 9.81f / 4;
  tuning.m_maxSuspensionTravelCm = 50;
  vehicle_ = std::make_unique<btRaycastVehicle>(tuning, chassis_.get(), raycaster_.get());
  // Right is x, up is y and forward is z, the direction in which the track runs.
  vehicle_->setCoordinateSystem(0, 1, 2);
  // Wheels 0 and 1 are the front pair, 2 and 3 the rear; step() relies on this order to drive the
  // rear ones.
  for (int i = 0; i < 4; ++i)
    vehicle_->addWheel(btVector3(i % 2 ? 0.75f : -0.75f, 0.4f, i < 2 ? 1.2f : -1.2f), btVector3(0, -1, 0),
                       btVector3(-1, 0, 0), 0.5f, 0.35f, tuning, i < 2);
  world_.addAction(vehicle_.get());
  restartVehicle();
}

// Members are destroyed in reverse order, the vehicle and chassis before world_, so the world must
// let go of them here or its own destructor would follow dead pointers.
RawWorld::~RawWorld() {
  world_.removeAction(vehicle_.get());
  world_.removeRigidBody(chassis_.get());
  for (auto& o : objects_) world_.removeCollisionObject(o.get());
}

// Wheel rays start 0.4 m above the origin and are 0.5 + 0.35 m long, so from this height they run
// from 0.9 down to 0.05 and end just above the deck at 0: the car drops onto its wheels.
void RawWorld::restartVehicle() {
  btTransform start(btQuaternion::getIdentity(), btVector3(0, 0.5f, 5));
  chassis_->setWorldTransform(start);
  chassis_->setInterpolationWorldTransform(start);
  chassis_->setLinearVelocity(btVector3(0, 0, 0));
  chassis_->setAngularVelocity(btVector3(0, 0, 0));
  vehicle_->resetSuspension();
  // Moves the chassis bounds in the broadphase at once instead of leaving them at the old place
  // until the next step.
  world_.updateSingleAabb(chassis_.get());
}

void RawWorld::step() {
  // Holds about the runtime vehicle's top speed, 25 m/s.
  float force = vehicle_->getCurrentSpeedKmHour() < 90 ? 2500.0f : 0.0f;
  // The force is per wheel, so the pair pulls with 5000 N.
  for (int i = 2; i < 4; ++i) vehicle_->applyEngineForce(force, i);
  // Zero substeps makes Bullet advance by exactly the given time in one step, without its 1/60 s
  // accumulator.
  world_.stepSimulation(0.02f, 0);
}

// Unlike the wheel rays this one also hits trigger volumes: a ray down from y = 10 stops at 4 over
// a trigger and at 0 over bare deck. hitPoint is left untouched on a miss.
bool RawWorld::rayTest(const btVector3& from, const btVector3& to, btVector3& hitPoint) {
  btCollisionWorld::ClosestRayResultCallback cb(from, to);
  world_.rayTest(from, to, cb);
  if (!cb.hasHit()) return false;
  hitPoint = cb.m_hitPointWorld;
  return true;
}

}  // namespace sw::bench
