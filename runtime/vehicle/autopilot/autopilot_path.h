#pragma once
// The path a level records for the autopilot: waypoints in the level root's frame, each with the
// speed to pass it at (m/s): high before a jump, low in curves and narrow sections.
// Registered type name: "AutopilotPath" (fields "points" and "speeds").
#include <vector>

#include "platform/registry.h"
#include "platform/scene.h"

namespace sw::rt {

class AutopilotPath final : public Component {
 public:
  std::vector<Vec3> points;   // in this object's frame
  std::vector<float> speeds;  // m/s, one per point; missing entries take the last one (or 15)

  float speedAt(std::size_t i) const;

  static void describe(TypeBuilder<AutopilotPath>& t);
};

// A path in world space, measured along its length.
class PathLine {
 public:
  PathLine() = default;
  explicit PathLine(const AutopilotPath& path);
  PathLine(std::vector<Vec3> points, std::vector<float> speeds);

  bool empty() const { return points_.size() < 2; }
  float length() const { return along_.empty() ? 0 : along_.back(); }
  std::size_t size() const { return points_.size(); }
  Vec3 point(std::size_t i) const { return points_[i]; }
  float speed(std::size_t i) const { return speeds_[i]; }
  float distanceTo(std::size_t i) const { return along_[i]; }

  struct Spot {
    std::size_t segment = 0;  // from point `segment` to the next
    float along = 0;          // metres from the start
    Vec3 position{};
    float offset = 0;         // horizontal distance from the path, metres
  };
  // The closest spot to `p` on segments `from` .. `from + window` (horizontal distance; a drop
  // below the path does not move the spot).
  Spot closest(Vec3 p, std::size_t from, std::size_t window) const;
  Vec3 at(float along) const;
  // The planned speed at a distance along: linear between waypoints.
  float plannedSpeed(float along) const;
  // The fastest speed from which the vehicle at `along` can still slow to every planned speed
  // ahead within `horizon` metres, braking at `deceleration` m/s^2.
  float speedLimit(float along, float deceleration, float horizon) const;

 private:
  std::vector<Vec3> points_;
  std::vector<float> speeds_;
  std::vector<float> along_;
};

}  // namespace sw::rt
