/*
 * Turns driver input and speed into engine force, braking, steering angle and engine sound. The
 * functions keep no state: steerToward takes the current angle from its caller, and engineSound
 * takes revs on the scale engineSpeed returns.
 */
#include "runtime/vehicle/engine_model.h"

#include <algorithm>
#include <cmath>

namespace sw::rt {

namespace {
constexpr float kCreep = 0.5f;  // m/s: below this a vehicle counts as stopped for reversing
constexpr float kDegToRad = 0.017453292f;
constexpr int kGears = 5;
constexpr float kIdleRevs = 0.2f;

float clamp01(float x) { return std::clamp(x, 0.0f, 1.0f); }
}  // namespace

DriveCommand driveCommand(const VehicleTuning& t, const DriveInput& in, float v) {
  float throttle = std::clamp(in.throttle, -1.0f, 1.0f);
  float brake = clamp01(in.brake);
  DriveCommand c;
  // At half top speed the forward force is 1 - 0.25 = 75% of full; reverse starts from 60%. Within
  // kCreep of standstill, throttle drives either way without braking first.
  if (throttle > 0) {
    if (v < -kCreep) brake = std::max(brake, throttle);
    else c.engineForce = throttle * t.engineForce * std::max(0.0f, 1 - (v / t.topSpeed) * (v / t.topSpeed));
  } else if (throttle < 0) {
    if (v > kCreep) brake = std::max(brake, -throttle);
    else c.engineForce = throttle * t.engineForce * 0.6f * std::max(0.0f, 1 - (v / t.reverseSpeed) * (v / t.reverseSpeed));
  }
  // Braking cuts the engine. Rolling resistance is added whenever the force is 0, so also when
  // coasting or at top speed.
  if (brake > 0) c.engineForce = 0;
  c.braking = brake * t.brakeDeceleration + (c.engineForce == 0 ? t.rollingResistance : 0);
  return c;
}

float steerTarget(const VehicleTuning& t, float steer, float v) {
  float f = clamp01(std::abs(v) / t.topSpeed);
  float limit = t.maxSteerAngle + (t.highSpeedSteerAngle - t.maxSteerAngle) * f;
  return std::clamp(steer, -1.0f, 1.0f) * limit * kDegToRad;
}

float steerToward(const VehicleTuning& t, float current, float target, float dt) {
  // steerRate counts full locks per second: at 2, centre to maxSteerAngle takes 0.5 s.
  float maxStep = t.steerRate * t.maxSteerAngle * kDegToRad * dt;
  return current + std::clamp(target - current, -maxStep, maxStep);
}

float engineSpeed(float v, float topSpeed) {
  float x = clamp01(std::abs(v) / std::max(topSpeed, 0.1f)) * kGears;
  // At top speed x is 5 and its fraction would drop to 0, so the revs are pinned to 1. At half
  // speed x = 2.5, giving 0.2 + 0.8 * 0.5 = 0.6.
  float inGear = x >= kGears ? 1.0f : x - std::floor(x);
  return kIdleRevs + (1 - kIdleRevs) * inGear;
}

EngineSound engineSound(float minPitch, float maxPitch, float minVolume, float maxVolume, float revs) {
  revs = clamp01(revs);
  EngineSound s;
  s.pitch = minPitch + (maxPitch - minPitch) * revs;
  s.volume = maxVolume > 0 ? std::max(0.0f, minVolume + (maxVolume - minVolume) * revs) : 0.0f;
  return s;
}

}  // namespace sw::rt
