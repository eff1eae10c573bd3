#pragma once
// How each vehicle drives: the eleven tunings of content/vehicles/tunings.json.
#include <string>
#include <vector>

#include "platform/math.h"

namespace sw::rt {

enum class DriveWheels { Rear, Front, All };

struct VehicleTuning {
  std::string name = "Default";
  float mass = 1200;               // kg
  float topSpeed = 30;             // m/s
  float reverseSpeed = 8;          // m/s
  float engineForce = 7000;        // N at the driven wheels together, from standstill
  float brakeDeceleration = 10;    // m/s^2 at full brake
  float rollingResistance = 0.3f;  // m/s^2 when coasting
  float airDrag = 0.45f;           // N per (m/s)^2
  float downforce = 1.2f;          // N per (m/s)^2, while on the ground
  float maxSteerAngle = 32;        // degrees, at standstill
  float highSpeedSteerAngle = 9;   // degrees, at top speed
  float steerRate = 5;             // full steering travels per second
  Vec3 chassisSize{1.8f, 0.6f, 4.0f};  // m: width, height, length of the chassis box
  // The vehicle's origin rests about 5 cm above the ground, between its wheels.
  float groundClearance = 0.35f;   // m from the vehicle's origin to the chassis bottom
  float centerOfMassHeight = 0.45f;  // m above the vehicle's origin
  float wheelRadius = 0.36f;       // m
  float wheelBase = 2.6f;          // m between the axles
  float trackWidth = 1.6f;         // m between left and right wheels
  float suspensionRestLength = 0.5f;  // m: the springs' full extension
  float suspensionStiffness = 20;  // spring force per metre, per kg of vehicle
  float dampingCompression = 2.0f;
  float dampingRelaxation = 2.8f;
  float frictionSlip = 2.2f;       // grip: friction coefficient of the tyres
  float rollInfluence = 0.08f;     // 0..1: how much cornering forces roll the body
  float airStability = 2.5f;       // 1/s: how fast it levels itself while airborne
  DriveWheels drive = DriveWheels::Rear;
};

// The table of the content folder `contentDir` (loaded once per folder); on a missing or bad file,
// logged, eleven default tunings.
const std::vector<VehicleTuning>& vehicleTunings(const std::string& contentDir);
// The table of the current world's content folder.
const std::vector<VehicleTuning>& vehicleTunings();
// Tuning `index` of the current table, clamped to its range.
const VehicleTuning& vehicleTuning(int index);

// Parses a tunings file's text; entries and fields that are missing or wrong take the defaults
// (logged). `source` names the file in messages.
std::vector<VehicleTuning> parseVehicleTunings(const std::string& text, const std::string& source);

inline constexpr int kVehicleTuningCount = 11;

}  // namespace sw::rt
