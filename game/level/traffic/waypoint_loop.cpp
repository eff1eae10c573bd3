/*
 * Moves an object round four waypoints and predicts where that drive will have taken it. driveLoop
 * keeps its progress in the transform and in the caller's leg flags, which it rewrites at each
 * corner; forecastLoop works on copies and moves nothing. The forecast imitates the frame rules of
 * the drive, so a change to one needs a matching change to the other.
 */
#include "level/traffic/waypoint_loop.h"

#include "platform/log.h"
#include "platform/time.h"

#include <algorithm>
#include <cmath>

namespace traffic {

bool arrived(sw::Vec3 position, sw::Vec3 goal) {
  const sw::Vec3 d = position - goal;
  // About eighty units in the last place of the largest coordinate: far more than the rounding
  // of a transform round trip, far less than a frame's travel.
  const float scale = std::max({1.0f, std::abs(goal.x), std::abs(goal.y), std::abs(goal.z)});
  // A goal whose largest coordinate is 300 gives 0.003 units, against 0.2 travelled in a 0.02 s
  // frame.
  const float tolerance = 1e-5f * scale;
  return glm::dot(d, d) < std::max(1e-10f, tolerance * tolerance);
}

void driveLoop(sw::GameObject& self, const std::array<sw::GameObject*, 4>& waypoints, const std::array<bool*, 4>& legs,
               const std::array<sw::Quat, 4>& headings, bool& warned) {
  sw::Transform& t = self.transform();
  for (std::size_t k = 0; k < 4; ++k) {
    if (!*legs[k]) continue;
    const sw::GameObject* target = waypoints[k];
    if (!target) {
      if (!warned) sw::log::warning("'{}' heads for waypoint {}, which is not set; it waits", self.name(), k + 1);
      warned = true;
      continue;
    }
    const sw::Vec3 goal = target->transform().position();
    if (arrived(t.position(), goal)) {
      // Leaves exactly one flag set, even if several were set before.
      for (std::size_t j = 0; j < 4; ++j) *legs[j] = j == (k + 1) % 4;
      continue;
    }
    t.setRotation(headings[k]);
    t.setPosition(sw::math::moveTowards(t.position(), goal, kTrafficSpeed * sw::Time::deltaTime()));
  }
}

sw::Pose forecastLoop(const sw::GameObject& self, const std::array<sw::GameObject*, 4>& waypoints,
                      const std::array<bool, 4>& legs, const std::array<sw::Quat, 4>& headings, float seconds,
                      float frameSeconds) {
  sw::Pose pose = sw::poseOf(self);
  std::size_t k = 0;
  while (k < 4 && !legs[k]) ++k;
  if (k == 4 || !(seconds > 0)) return pose;
  const float step = kTrafficSpeed * frameSeconds;
  float travel = kTrafficSpeed * seconds;
  // The cap ends the walk after 16 rounds even if the waypoints coincide and the frame time is 0,
  // when travel would not shrink.
  for (int corners = 0; corners < 64 && travel > 0; ++corners) {
    const sw::GameObject* target = waypoints[k];
    if (!target) return pose;  // it waits there
    const sw::Vec3 goal = target->transform().position();
    const float d = glm::distance(pose.position, goal);
    pose.rotation = headings[k];
    if (d >= travel) {
      pose.position = sw::math::moveTowards(pose.position, goal, travel);
      return pose;
    }
    pose.position = goal;
    // With 0.02 s frames step is 0.2: a leg of 8 units costs 8.1, or 8.3 when it is leg 4. A
    // result of zero or less ends the loop with the pose on the corner.
    travel -= d + 0.5f * step + (k == 3 ? step : 0.0f);
    k = (k + 1) % 4;
  }
  return pose;
}

}  // namespace traffic
