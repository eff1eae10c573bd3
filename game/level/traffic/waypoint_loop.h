#pragma once
// The scripted drive of the traffic: straight towards a waypoint at a fixed speed, with a fixed
// heading per leg, round a loop of four waypoints.
#include <array>

#include "platform/lane_hazard.h"
#include "platform/scene.h"

namespace traffic {

inline constexpr float kTrafficSpeed = 10;  // units per second of game time

// Whether a loop rider at `position` stands on its waypoint `goal`: a squared distance below
// 1e-10 near the origin, and within the float precision of the coordinates further out. A
// position written in world space and read back through the parents' transforms differs from
// the goal by a few units in the last place, which a fixed 1e-10 would never accept at a few
// hundred metres from the origin (the rider would stand on its corner for good).
bool arrived(sw::Vec3 position, sw::Vec3 goal);

// One frame of the loop. Legs are handled in the order 1 to 4: a leg that starts in this frame
// is driven in it too, except leg 1 restarted by leg 4, which is driven from the next frame.
// A leg whose waypoint is missing is skipped (the object waits there); `warned` limits the
// warning to one per object.
void driveLoop(sw::GameObject& self, const std::array<sw::GameObject*, 4>& waypoints, const std::array<bool*, 4>& legs,
               const std::array<sw::Quat, 4>& headings, bool& warned);

// Where the loop will have taken `self` after `seconds` more of game time in frames of
// `frameSeconds`: on at 10 units per second, each corner costing what is left of the frame in
// which it is reached (half a frame's travel on average) and the corner from leg 4 to leg 1 a
// whole frame more. A missing waypoint or no leg set: where it is.
sw::Pose forecastLoop(const sw::GameObject& self, const std::array<sw::GameObject*, 4>& waypoints,
                      const std::array<bool, 4>& legs, const std::array<sw::Quat, 4>& headings, float seconds,
                      float frameSeconds);

}  // namespace traffic
