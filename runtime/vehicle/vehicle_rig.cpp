/*
 * Simulates the controller's vehicle with Bullet's raycast vehicle, step by step. applyTuning
 * prepares the body and collider and only requests new wheels; beforeStep builds them when needed,
 * then applies engine, brake, steering and air forces. afterStep measures speed and ground
 * contact, which the following beforeStep uses, so each command rests on the previous step's
 * result. teardown undoes build and runs whenever the body, the physics system or the link itself
 * goes away.
 */
#include "runtime/vehicle/vehicle_rig.h"

#include <btBulletDynamicsCommon.h>
#include <BulletDynamics/Vehicle/btRaycastVehicle.h>

#include <algorithm>
#include <cmath>

#include "runtime/physics/convert.h"
#include "runtime/vehicle/engine_model.h"
#include "runtime/vehicle/track_raycaster.h"

namespace sw {

namespace {

constexpr int kWheels = 4;
constexpr float kGravity = 9.81f;
// A spring may carry this many times its share of the vehicle's weight (landings).
constexpr float kSuspensionForceReserve = 6.0f;
// Where the vehicle's origin rests above the ground, m: rays cast down from it (ground probes)
// start above the deck.
constexpr float kOriginRestHeight = 0.05f;

}  // namespace

// There may be no physics system yet; attach is then repeated from the controller's update.
VehicleLink::VehicleLink(VehicleController& c) : controller(c) { attach(); }

VehicleLink::~VehicleLink() {
  // Must come first, while system is still set: the action has to leave the world before the
  // vehicle is freed.
  teardown();
  if (system) system->removeListener(this);
}

void VehicleLink::attach() {
  if (system) return;
  system = rt::PhysicsSystem::current();
  if (system) system->addListener(this);
}

void VehicleLink::physicsGone() {
  // teardown needs the system pointer to remove the action, so the pointer is cleared afterwards.
  // Once it is null, attach can join another system.
  teardown();
  system = nullptr;
}

void VehicleLink::bodyGone(btRigidBody* body) {
  // The raycast vehicle points at this body, so it cannot outlive it.
  if (body == chassis) teardown();
}

// Wheels 0 and 1 are the front pair, and even numbers sit at negative x. build hangs the spring
// from this point. With the default tuning wheel 0 is at x -0.8, z 1.3; sag is 9.81 / (4 x 20) =
// 0.123, so y is 0.36 + 0.5 - 0.123 - 0.05 = 0.687.
Vec3 VehicleLink::wheelLocalPosition(int wheel) const {
  float x = (wheel % 2 == 0 ? -0.5f : 0.5f) * tuning.trackWidth;
  float z = (wheel < 2 ? 0.5f : -0.5f) * tuning.wheelBase;
  // At rest each spring is compressed by its share of the weight: g / (4 x stiffness).
  float sag = kGravity / (kWheels * tuning.suspensionStiffness);
  return {x, tuning.wheelRadius + tuning.suspensionRestLength - sag - kOriginRestHeight, z};
}

void VehicleLink::applyTuning() {
  tuning = rt::vehicleTuning(controller.tuning());
  GameObject* o = controller.gameObject();
  RigidBody* rb = o->getComponent<RigidBody>();
  if (!rb) rb = o->addComponent<RigidBody>();
  rb->setMass(tuning.mass);
  rb->setCenterOfMass({0, tuning.centerOfMassHeight, 0});
  // Air drag is applied by applyAero, so the body's own linear drag is switched off.
  rb->setDrag(0);
  rb->setAngularDrag(0.05f);
  bool hasSolid = false;
  for (Collider* c : o->getComponents<Collider>())
    if (!c->isTrigger()) hasSolid = true;
  // Triggers do not count as a chassis. A box added here is solid and remembered, so later calls
  // resize it and do not add another.
  if (!hasSolid && !chassisBox) chassisBox = o->addComponent<BoxCollider>();
  if (BoxCollider* box = chassisBox.get()) {
    box->setSize(tuning.chassisSize);
    // Half the height is added so that the box's bottom lies at the clearance: 0.35 + 0.3 puts the
    // centre at 0.65.
    box->setCenter({0, tuning.groundClearance + 0.5f * tuning.chassisSize.y, 0});
  }
  // Wheel positions and springs are fixed when the vehicle is built, so a new tuning reaches them
  // only through a rebuild.
  rebuild = true;
}

void VehicleLink::build(btRigidBody& body) {
  teardown();
  chassis = &body;
  // Kept besides the pointer, so that a body with the same address but another serial also leads
  // to a rebuild.
  chassisSerial = system->bodySerial(*controller.gameObject()->getComponent<RigidBody>());
  raycaster = std::make_unique<rt::TrackRaycaster>(system->dynamicsWorld(), &body);
  btRaycastVehicle::btVehicleTuning bt;
  bt.m_suspensionStiffness = tuning.suspensionStiffness;
  bt.m_suspensionCompression = tuning.dampingCompression;
  bt.m_suspensionDamping = tuning.dampingRelaxation;
  bt.m_frictionSlip = tuning.frictionSlip;
  // Bullet takes the travel in centimetres: 0.5 m becomes 50.
  bt.m_maxSuspensionTravelCm = tuning.suspensionRestLength * 100;
  // Limit per wheel: 6 x 1200 x 9.81 / 4 is about 17,660 N for the default mass.
  bt.m_maxSuspensionForce = kSuspensionForceReserve * tuning.mass * kGravity / kWheels;
  vehicle = std::make_unique<btRaycastVehicle>(bt, &body, raycaster.get());
  // Right, up and forward are x, y and z. applyAero and afterStep rely on this when they read
  // basis columns 1 and 2.
  vehicle->setCoordinateSystem(0, 1, 2);
  Vec3 com{0, tuning.centerOfMassHeight, 0};
  for (int i = 0; i < kWheels; ++i) {
    // Bullet's chassis frame starts at the centre of mass, while wheelLocalPosition measures from
    // the object's origin, hence the subtraction.
    btWheelInfo& w = vehicle->addWheel(rt::toBt(wheelLocalPosition(i) - com), btVector3(0, -1, 0),
                                       btVector3(-1, 0, 0), tuning.suspensionRestLength, tuning.wheelRadius, bt,
                                       i < 2);
    w.m_rollInfluence = tuning.rollInfluence;
    w.m_wheelsDampingRelaxation = tuning.dampingRelaxation;
    w.m_wheelsDampingCompression = tuning.dampingCompression;
  }
  inWorld = false;
  rebuild = false;
  steerAngle = 0;
}

// Takes the action out of the world first, then frees the vehicle before the raycaster it points
// to. With nothing built it only resets fields, so it may be called repeatedly.
void VehicleLink::teardown() {
  if (vehicle && inWorld && system) system->dynamicsWorld().removeAction(vehicle.get());
  inWorld = false;
  vehicle.reset();
  raycaster.reset();
  chassis = nullptr;
  chassisSerial = 0;
  wheelsOnGround = 0;
}

void VehicleLink::beforeStep(float dt) {
  // The vehicles parked inactive in a scene cost one test each.
  if (!controller.gameObject()->activeInHierarchy()) {
    if (chassis) teardown();
    return;
  }
  RigidBody* rb = controller.gameObject()->getComponent<RigidBody>();
  btRigidBody* body = rb ? system->bodyOf(*rb) : nullptr;
  if (!body) {
    teardown();
    return;
  }
  if (!vehicle || rebuild || body != chassis || system->bodySerial(*rb) != chassisSerial) build(*body);
  // A frozen vehicle has no wheels working; they resume when it is released.
  if (rb->isKinematic()) {
    if (inWorld) system->dynamicsWorld().removeAction(vehicle.get());
    inWorld = false;
    return;
  }
  if (!inWorld) {
    system->dynamicsWorld().addAction(vehicle.get());
    // Springs start from their rest length, not from the compression they had before the vehicle
    // left the world.
    vehicle->resetSuspension();
    inWorld = true;
  }
  // Bullet would put a slow body to sleep, and engine force alone would not wake it.
  if (body->getActivationState() != DISABLE_DEACTIVATION) body->forceActivationState(DISABLE_DEACTIVATION);

  lastInput = controller.appliedInput();
  rt::DriveCommand cmd = rt::driveCommand(tuning, lastInput, speed);
  steerAngle = rt::steerToward(tuning, steerAngle, rt::steerTarget(tuning, lastInput.steer, speed), dt);
  // The engine force is shared among the driven wheels: 7000 N gives 3500 N each with two, 1750 N
  // with four.
  int driven = tuning.drive == rt::DriveWheels::All ? 4 : 2;
  for (int i = 0; i < kWheels; ++i) {
    bool front = i < 2;
    // For rear drive the inner comparison is false, so only wheels that are not front match.
    bool drives = tuning.drive == rt::DriveWheels::All || (front == (tuning.drive == rt::DriveWheels::Front));
    vehicle->applyEngineForce(drives ? cmd.engineForce / float(driven) : 0, i);
    // The vehicle takes braking as an impulse limit per wheel and step.
    vehicle->setBrake(cmd.braking * tuning.mass * dt / kWheels, i);
    vehicle->setSteeringValue(front ? steerAngle : 0, i);
  }
  applyAero(dt);
}

void VehicleLink::applyAero(float dt) {
  btVector3 v = chassis->getLinearVelocity();
  btVector3 up = chassis->getWorldTransform().getBasis().getColumn(1);
  // Drag grows with the square of speed and opposes the motion: at 30 m/s, 0.45 x 900 = 405 N.
  btVector3 force = -v * (v.length() * tuning.airDrag);
  if (wheelsOnGround > 0) force += -up * (tuning.downforce * speed * speed);
  chassis->applyCentralForce(force);
  if (wheelsOnGround == 0 && tuning.airStability > 0) {
    // In the air the vehicle turns its wheels back under itself: pitch and roll rates move
    // towards the rate that levels it, yaw is left alone.
    btVector3 w = chassis->getAngularVelocity();
    btVector3 yaw = btVector3(0, 1, 0) * w.y();
    // The cross product is the axis that turns the vehicle's up towards the world's up. Its length
    // is the sine of the tilt, so the correction fades out as the vehicle levels.
    btVector3 level = up.cross(btVector3(0, 1, 0)) * tuning.airStability;
    // The exponential makes the result independent of the step length; a step of 1/60 s closes
    // about 6.5% of the gap.
    float blend = 1 - std::exp(-4.0f * dt);
    chassis->setAngularVelocity(w + ((yaw + level) - w) * blend);
  }
}

void VehicleLink::afterStep(float) {
  if (!chassis) return;
  btVector3 forward = chassis->getWorldTransform().getBasis().getColumn(2);
  // Only motion along the nose counts: reversing gives a negative speed and sideways sliding adds
  // nothing.
  speed = chassis->getLinearVelocity().dot(forward);
  wheelsOnGround = 0;
  if (vehicle && inWorld)
    for (int i = 0; i < vehicle->getNumWheels(); ++i)
      if (vehicle->getWheelInfo(i).m_raycastInfo.m_isInContact) ++wheelsOnGround;
  controller.refreshEngineSound();
}

}  // namespace sw
