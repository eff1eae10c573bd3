/*
 * Turns a path's waypoints into a world-space line measured by its length, and answers where a
 * position lies on it and how fast to go there. The constructors fill three parallel arrays
 * (points, speeds, distances from the start), which the queries index together. closest() turns a
 * position into a distance along, which at(), plannedSpeed() and speedLimit() take. The points are
 * transformed once, so a line does not follow later moves of the path's object.
 */
#include "runtime/vehicle/autopilot/autopilot_path.h"

#include <algorithm>
#include <cmath>

namespace sw::rt {

namespace {
constexpr float kDefaultSpeed = 15;  // m/s

float horizontal(Vec3 v) { return std::sqrt(v.x * v.x + v.z * v.z); }
}  // namespace

float AutopilotPath::speedAt(std::size_t i) const {
  if (speeds.empty()) return kDefaultSpeed;
  return std::max(0.0f, speeds[std::min(i, speeds.size() - 1)]);
}

void AutopilotPath::describe(TypeBuilder<AutopilotPath>& t) {
  t.field("points", &AutopilotPath::points);
  t.field("speeds", &AutopilotPath::speeds);
}

PathLine::PathLine(const AutopilotPath& path) {
  std::vector<Vec3> world;
  std::vector<float> speeds;
  for (std::size_t i = 0; i < path.points.size(); ++i) {
    world.push_back(path.transform().transformPoint(path.points[i]));
    speeds.push_back(path.speedAt(i));
  }
  *this = PathLine(std::move(world), std::move(speeds));
}

PathLine::PathLine(std::vector<Vec3> points, std::vector<float> speeds)
    : points_(std::move(points)), speeds_(std::move(speeds)) {
  // Exactly one speed per point: four points with speeds 20, 10 get 20, 10, 10, 10.
  speeds_.resize(points_.size(), speeds_.empty() ? kDefaultSpeed : speeds_.back());
  along_.resize(points_.size(), 0);
  for (std::size_t i = 1; i < points_.size(); ++i) along_[i] = along_[i - 1] + glm::distance(points_[i - 1], points_[i]);
}

PathLine::Spot PathLine::closest(Vec3 p, std::size_t from, std::size_t window) const {
  Spot best;
  if (empty()) return best;
  float bestD = INFINITY;
  // The last segment starts at the second to last point; the empty() check above keeps this
  // subtraction from wrapping.
  std::size_t last = std::min(from + window, points_.size() - 2);
  for (std::size_t i = std::min(from, points_.size() - 2); i <= last; ++i) {
    Vec3 a = points_[i], b = points_[i + 1];
    Vec3 ab{b.x - a.x, 0, b.z - a.z};
    float len2 = ab.x * ab.x + ab.z * ab.z;
    // The share is found on the ground plane but applied to the sloped segment: from (0,0,0) to
    // (10,5,0), p = (4,-3,3) gives t = 0.4, q = (4,2,0) and offset 3.
    float t = len2 > 1e-8f ? std::clamp(((p.x - a.x) * ab.x + (p.z - a.z) * ab.z) / len2, 0.0f, 1.0f) : 0.0f;
    Vec3 q = a + (b - a) * t;
    float d = horizontal(p - q);
    if (d < bestD) {
      bestD = d;
      best = {i, along_[i] + (along_[i + 1] - along_[i]) * t, q, d};
    }
  }
  return best;
}

Vec3 PathLine::at(float along) const {
  if (points_.empty()) return {};
  if (along <= 0) return points_.front();
  if (along >= length()) {
    // Beyond the end: on along the last segment's direction.
    Vec3 a = points_[points_.size() - 2], b = points_.back();
    float seg = glm::distance(a, b);
    return seg > 1e-6f ? b + (b - a) / seg * (along - length()) : b;
  }
  // The first waypoint strictly beyond `along` ends the segment. With distances 0, 10, 25, along =
  // 10 gives i = 1, t = 0. The early returns above ensure that i + 1 exists.
  auto it = std::upper_bound(along_.begin(), along_.end(), along);
  std::size_t i = static_cast<std::size_t>(it - along_.begin()) - 1;
  float seg = along_[i + 1] - along_[i];
  float t = seg > 1e-6f ? (along - along_[i]) / seg : 0;
  return points_[i] + (points_[i + 1] - points_[i]) * t;
}

float PathLine::plannedSpeed(float along) const {
  if (points_.empty()) return 0;
  if (along <= 0) return speeds_.front();
  if (along >= length()) return speeds_.back();
  auto it = std::upper_bound(along_.begin(), along_.end(), along);
  std::size_t i = static_cast<std::size_t>(it - along_.begin()) - 1;
  float seg = along_[i + 1] - along_[i];
  float t = seg > 1e-6f ? (along - along_[i]) / seg : 0;
  return speeds_[i] + (speeds_[i + 1] - speeds_[i]) * t;
}

float PathLine::speedLimit(float along, float deceleration, float horizon) const {
  float limit = plannedSpeed(along);
  for (std::size_t i = 0; i < points_.size(); ++i) {
    float d = along_[i] - along;
    if (d <= 0) continue;
    if (d > horizon) break;
    // From v^2 = u^2 + 2ad: a 5 m/s waypoint 20 m ahead, braking at 5 m/s^2, allows sqrt(25 + 200)
    // = 15 m/s now.
    limit = std::min(limit, std::sqrt(speeds_[i] * speeds_[i] + 2 * deceleration * d));
  }
  return limit;
}

}  // namespace sw::rt
