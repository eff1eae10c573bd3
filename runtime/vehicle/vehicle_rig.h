#pragma once
// A vehicle in the simulation: Bullet's raycast vehicle on the controller's rigid body, with the
// drive train of engine_model.h. It runs on every physics step, whether the controller is
// enabled or not (a disabled controller's vehicle rolls on its wheels without input).
#include <memory>

#include "platform/physics.h"
#include "platform/vehicle.h"
#include "runtime/physics/physics_system.h"
#include "runtime/vehicle/vehicle_tuning.h"

class btRaycastVehicle;

namespace sw {

namespace rt {
class TrackRaycaster;
}

struct VehicleLink final : rt::StepListener {
  explicit VehicleLink(VehicleController& controller);
  ~VehicleLink() override;
  VehicleLink(const VehicleLink&) = delete;
  VehicleLink& operator=(const VehicleLink&) = delete;

  // Joins the current physics system if not yet in one.
  void attach();
  // Takes the controller's tuning: mass and centre of mass on the body, the chassis box (when
  // the controller made it), and new wheels at the next step.
  void applyTuning();

  void beforeStep(float dt) override;
  void afterStep(float dt) override;
  void bodyGone(btRigidBody* body) override;
  void physicsGone() override;

  // Wheel centre in the vehicle object's frame.
  Vec3 wheelLocalPosition(int wheel) const;

  VehicleController& controller;
  rt::PhysicsSystem* system = nullptr;
  rt::VehicleTuning tuning;
  Ref<BoxCollider> chassisBox;  // made by the controller, sized by the tuning
  std::unique_ptr<rt::TrackRaycaster> raycaster;
  std::unique_ptr<btRaycastVehicle> vehicle;
  btRigidBody* chassis = nullptr;
  std::uint64_t chassisSerial = 0;
  bool inWorld = false;  // the vehicle action takes part in the steps
  bool rebuild = false;
  float steerAngle = 0;  // radians
  float speed = 0;       // m/s along forward
  int wheelsOnGround = 0;
  DriveInput lastInput;

 private:
  void build(btRigidBody& body);
  void teardown();
  void applyAero(float dt);
};

struct VehicleAccess {
  static VehicleLink*& link(VehicleController& c) { return c.link_; }
  static const VehicleLink* link(const VehicleController& c) { return c.link_; }
};

}  // namespace sw
