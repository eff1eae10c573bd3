#pragma once
// Ballistics of a jump, for the speed plan of gaps.

namespace sw::track {

// The launch speed (m/s) at which a vehicle leaving a lip at `angleDegrees` above horizontal
// carries `distance` metres forward before it has dropped `drop` metres below the lip (no air
// drag, g = 9.81 m/s^2). Longer jumps need more; a lower landing needs less.
float jumpLaunchSpeed(float distance, float angleDegrees, float drop);

// How far (m) a launch at `speed` carries before dropping `drop` below the lip.
float jumpDistance(float speed, float angleDegrees, float drop);

}  // namespace sw::track
