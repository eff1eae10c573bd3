#pragma once
// Room to stop after a jump: a vehicle that comes down from a gap cannot brake in the air, and
// once landed it loses speed slowly, so a hazard that sweeps the lane must leave, between the
// touchdown and its reach, the braking distance from the landing speed and a vehicle's length.
// Otherwise a vehicle that has to wait for the hazard slides into its sweep.
#include <vector>

#include "platform/math.h"

namespace sw {
class GameObject;
}
namespace sw::rt {
class PathLine;
}  // namespace sw::rt

namespace levelgen {

// The speed a landed vehicle is sure to lose at (m/s^2): the slowest braking seen on a landing
// deck, with the wheels still settling.
inline constexpr float kLandingDeceleration = 6;
// Metres the lane box of a vehicle reaches from the path's point on the deck (half its width
// with room to steer, its height): a hazard part this much beyond its reach can still touch it.
inline constexpr float kLaneReach = 3;

// Where a jump's vehicle comes down and how fast.
struct Landing {
  float touchdown = 0;  // m along the path
  float speed = 0;      // m/s
};

// The jumps among a track's deck pieces (in the order they were laid: each "Kicker_" slab and the
// "Landing_" slab after it), whose path is `path` (in the same frame). The vehicle
// is taken to fly each gap at the path's planned speed over it (the autopilot never drives
// faster than the planned speed, and every vehicle reaches the jump's speed), so the touchdown
// is that launch's ballistic distance from the lip (no drag: the farthest it carries) and the
// landing speed is the launch speed.
std::vector<Landing> landingsOf(const std::vector<sw::GameObject*>& pieces, const sw::rt::PathLine& path);

// Metres from the touchdown a landed vehicle of length `vehicleLength` needs to have stopped with
// its front short of a point: the braking distance from the landing speed, and its length.
float runOutAfter(const Landing& landing, float vehicleLength);

// Where along the path a hazard whose moving parts get `reach` metres from `centre` may first
// touch the lane, looking back from `along` (the hazard's own place) over `lookBack` metres.
float reachStartOf(const sw::rt::PathLine& path, sw::Vec3 centre, float reach, float along, float lookBack = 90);

// How many metres further along `reachStart` would have to be for every landing before `along`
// to leave its run-out clear before it (0: it does).
float shortOfRunOut(const std::vector<Landing>& landings, float reachStart, float along, float vehicleLength);
inline bool roomToStop(const std::vector<Landing>& landings, float reachStart, float along, float vehicleLength) {
  return shortOfRunOut(landings, reachStart, along, vehicleLength) <= 0;
}

// The longest vehicle of the current tunings, with the forecast's margins (m).
float longestVehicle();

}  // namespace levelgen
