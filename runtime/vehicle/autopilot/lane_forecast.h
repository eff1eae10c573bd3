#pragma once
// The autopilot's look ahead at the lane hazards of a level: it gathers every LaneHazard of the
// scene with the colliders of their moving parts, and answers whether a vehicle moving along the
// path in a given way would meet one of them, and where it should wait if so.
#include <cstddef>
#include <vector>

#include "platform/lane_hazard.h"
#include "platform/scene.h"
#include "runtime/vehicle/autopilot/autopilot_path.h"
#include "runtime/vehicle/vehicle_tuning.h"

namespace sw::rt {

// A box with its centre, orientation and half edges, in world space.
struct OrientedBox {
  Vec3 centre{0, 0, 0};
  Quat rotation{1, 0, 0, 0};
  Vec3 half{0, 0, 0};
};
// Whether two boxes overlap (separating axes).
bool boxesOverlap(const OrientedBox& a, const OrientedBox& b);

// The vehicle as the forecast sees it: its box about the path and how it speeds up and brakes.
struct LaneVehicle {
  float halfWidth = 1.4f;   // m, a margin for steering included
  float halfLength = 2.5f;  // m, a margin included
  float bottom = 0.1f;      // m above the deck
  float top = 1.6f;         // m above the deck
  // m/s^2 it may gain speed at: a drive is planned with both, the lane clear for either.
  float acceleration = 4;
  float slowAcceleration = 2.5f;
  float deceleration = 5;   // m/s^2 it is planned to lose speed at
  float topSpeed = 30;      // m/s
};
// The forecast's view of a vehicle of this tuning, planned to brake at `deceleration`.
LaneVehicle laneVehicle(const VehicleTuning& tuning, float deceleration);

class LaneForecast {
 public:
  // Gathers the active lane hazards whose parts come near the path. `now`: the game time.
  void build(const PathLine& path, const LaneVehicle& vehicle, double now);
  void clear() { parts_.clear(); }
  std::size_t partCount() const { return parts_.size(); }

  // A drive from `along` at `speed` now, on at the path's planned speeds (within the vehicle's
  // reach): whether it meets a hazard within `horizon` metres, and where to wait for it. The lane
  // must be clear `timeMargin` seconds either side of each moment the vehicle is in a place.
  struct Verdict {
    bool blocked = false;
    float meetAlong = 0;  // m along the path where the vehicle's centre is when it meets it
    float holdAlong = 0;  // m: the spot to wait at, before the hazard's reach into the lane
    float clearUntil = 0;  // m: the vehicle's centre is out of the hazard's reach before this
    const GameObject* part = nullptr;  // the moving part met
  };
  // The parts in `passing` are left out: the vehicle is driving through them (too close to stop).
  Verdict check(const PathLine& path, float along, float speed, double now, float horizon,
                float timeMargin = 0.25f, const std::vector<const GameObject*>& passing = {}) const;

  // How long each part leaves the lane open for this vehicle: over `scanSeconds` from `now`, the
  // moments a drive from rest at the part's waiting spot passes it clear, in runs; a run's width
  // is its length plus the time the vehicle spends in the part's reach. `narrowest` is the
  // narrowest run that begins and ends within the scan, 0 when there is none (the lane never
  // opens), a large number when the part never closes the lane.
  struct Window {
    const GameObject* part = nullptr;
    float narrowest = 0;   // s
    float departures = 0;  // s: the length of that run alone, the moments one may set off in
    float holdAlong = 0;  // m
  };
  std::vector<Window> windows(const PathLine& path, double now, float scanSeconds) const;

  // The nearest waiting spot, from `along` on, of a hazard whose reach begins before `spot`: one
  // the vehicle would pass on its way there (`spot` itself when there is none).
  float spotBefore(float along, float spot) const;

  // Whether the path has no deck under it somewhere between `from` and `to` (a jump's gap).
  bool gapBetween(const PathLine& path, float from, float to) const;

  // The box of the vehicle centred `along` the path.
  OrientedBox vehicleBox(const PathLine& path, float along, float grow = 0) const;

 private:
  struct Shape {
    Pose relative;  // of the collider's object in the part's frame
    Vec3 centre;    // of the box in that object's frame
    Vec3 half;
    float radius;   // from the part's origin to the farthest corner
  };
  struct Part {
    Ref<Component> owner;
    LaneHazard* hazard = nullptr;
    std::size_t index = 0;
    std::vector<Shape> shapes;
    float anchor = 0;   // m along the path nearest the part
    float reachLo = 0;  // m: the first point of the path it was seen to reach
    float reachHi = 0;  // m: the last
    float holdAlong = 0;  // m: where the vehicle waits for it
    bool seen = false;  // whether it was seen to reach the lane at all
  };
  bool touches(const Part& part, const OrientedBox& box, double t) const;
  // The drive of check() against `parts` alone.
  Verdict drive(const PathLine& path, const std::vector<const Part*>& parts, float along, float speed, double now,
                float horizon, float timeMargin, float* exposure = nullptr) const;
  Verdict driveAt(const PathLine& path, const std::vector<const Part*>& parts, float along, float speed, double now,
                  float horizon, float timeMargin, float acceleration, float* exposure) const;
  bool onDeck(const PathLine& path, float along) const;
  float holdSpot(const PathLine& path, const Part& part) const;

  std::vector<Part> parts_;
  LaneVehicle vehicle_;
  // check()'s list of the parts near the vehicle, kept so that a look ahead allocates nothing.
  mutable std::vector<const Part*> near_;
};

}  // namespace sw::rt
