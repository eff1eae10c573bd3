#pragma once
namespace sw::rt {

// Registers VehicleController, ChaseCamera, DrivingControls, Autopilot and AutopilotPath.
void registerVehicleTypes();
// The `vehicle` command (autopilot on|off, input THROTTLE STEER BRAKE, to NAME_OR_TAG [INDEX])
// and the reads Vehicle.position, Vehicle.speed, Vehicle.kinematic, Vehicle.controllerEnabled,
// Vehicle.autopilot, Vehicle.progress. Call it once per process.
void registerVehicleConsole();

}  // namespace sw::rt
