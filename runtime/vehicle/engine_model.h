#pragma once
// The drive train, as plain functions of the tuning, the input and the speed: engine force,
// brakes, steering and the engine's revs.
#include "platform/vehicle.h"
#include "runtime/vehicle/vehicle_tuning.h"

namespace sw::rt {

struct DriveCommand {
  float engineForce = 0;  // N, all driven wheels together; negative drives backwards
  float braking = 0;      // m/s^2 of deceleration asked of the brakes (rolling resistance included)
};

// Throttle forward accelerates up to top speed (the force fades with the square of the speed);
// throttle backward brakes while the vehicle rolls forward, then reverses up to reverse speed.
// Throttle against a vehicle rolling backwards brakes it first.
DriveCommand driveCommand(const VehicleTuning& t, const DriveInput& in, float forwardSpeed);

// The steering angle the input asks for at this speed, in radians (positive: right). Fast
// vehicles steer less.
float steerTarget(const VehicleTuning& t, float steer, float forwardSpeed);
// One step of the steering towards its target at the tuning's steering rate.
float steerToward(const VehicleTuning& t, float current, float target, float dt);

// Engine revs, 0 (idle) .. 1 (top of a gear), from the speed through five gears.
float engineSpeed(float forwardSpeed, float topSpeed);

struct EngineSound {
  float pitch = 0;
  float volume = 0;
};
// Pitch and volume between their bounds by the engine revs; silent when the maximum volume is 0.
EngineSound engineSound(float minPitch, float maxPitch, float minVolume, float maxVolume, float revs);

}  // namespace sw::rt
