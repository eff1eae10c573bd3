/*
 * Works out where vehicles come down after a track's jumps and how much braking room is left
 * before a hazard's sweep. landingsOf turns each kicker and landing pair into a touchdown and a
 * speed, and shortOfRunOut sets these against the point reachStartOf finds by walking back along
 * the path. Everything is compared as metres along one PathLine, so slabs, hazard centres and path
 * must share a frame.
 */
#include "landing_room.h"

#include <algorithm>
#include <cmath>

#include "platform/physics.h"
#include "runtime/vehicle/autopilot/autopilot_path.h"
#include "runtime/vehicle/autopilot/lane_forecast.h"
#include "track/jump.h"
#include "runtime/vehicle/vehicle_tuning.h"

namespace levelgen {

namespace {

constexpr float kRadToDeg = 57.29578f;

// The underscore is part of the match: "Kicker_3" is a Kicker, while a longer kind that merely
// begins with the same letters is not.
bool isKind(const sw::GameObject* o, const char* kind) { return o->name().rfind(std::string(kind) + "_", 0) == 0; }

// A slab's top face: its centre, its forward direction (sloped on a ramp) and its length.
struct Top {
  sw::Vec3 centre, forward;
  float length = 0;
};
// Without a BoxCollider the size counts as zero, so the top is the object's own position and its
// length 0.
Top topOf(const sw::GameObject& o) {
  const auto* box = o.getComponent<sw::BoxCollider>();
  const sw::Quat r = o.transform().localRotation();
  const sw::Vec3 size = box ? box->size() : sw::Vec3(0, 0, 0);
  return {o.transform().localPosition() + r * sw::Vec3(0, 0.5f * size.y, 0), r * sw::Vec3(0, 0, 1), size.z};
}

}  // namespace

std::vector<Landing> landingsOf(const std::vector<sw::GameObject*>& pieces, const sw::rt::PathLine& path) {
  std::vector<Landing> out;
  if (path.empty()) return out;
  for (std::size_t i = 0; i + 1 < pieces.size(); ++i) {
    if (!isKind(pieces[i], "Kicker") || !isKind(pieces[i + 1], "Landing")) continue;
    const Top kicker = topOf(*pieces[i]), landing = topOf(*pieces[i + 1]);
    const sw::Vec3 lip = kicker.centre + kicker.forward * (0.5f * kicker.length);
    const sw::Vec3 deckStart = landing.centre - landing.forward * (0.5f * landing.length);
    const float lipAlong = path.closest(lip, 0, path.size()).along;
    const float deckAlong = path.closest(deckStart, 0, path.size()).along;
    // Read half a metre before the lip, while the vehicle is still on the kicker, and held at 0
    // for a lip at the path's start.
    const float speed = path.plannedSpeed(std::max(0.0f, lipAlong - 0.5f));
    const float angle = std::asin(std::clamp(kicker.forward.y, -1.0f, 1.0f)) * kRadToDeg;
    const float flight = sw::track::jumpDistance(speed, angle, lip.y - deckStart.y);
    // A touchdown never lies before the deck: with the lip at 100 m and the deck at 108 m, a
    // flight of 6 m gives 108 and one of 12 m gives 112.
    out.push_back({std::max(deckAlong, lipAlong + flight), speed});
  }
  return out;
}

float runOutAfter(const Landing& landing, float vehicleLength) {
  // At 12 m/s with a 5 m vehicle: 144 / 12 + 5 = 17 m.
  return landing.speed * landing.speed / (2 * kLandingDeceleration) + vehicleLength;
}

float reachStartOf(const sw::rt::PathLine& path, sw::Vec3 centre, float reach, float along, float lookBack) {
  // The path's spacing is a few metres: sample it every half metre.
  float first = along;
  // The walk does not stop at the first sample out of reach, so a path that bends away and back
  // into the sweep still yields the earliest contact.
  for (float s = along; s >= std::max(0.0f, along - lookBack); s -= 0.5f)
    if (glm::distance(path.at(s), centre) <= reach + kLaneReach) first = s;
  return first;
}

float shortOfRunOut(const std::vector<Landing>& landings, float reachStart, float along, float vehicleLength) {
  // The worst landing decides. A touchdown at 50 m with a 17 m run-out and a reach starting at 60
  // m is 7 m short; landings beyond the hazard are ignored.
  float shortBy = 0;
  for (const Landing& l : landings)
    if (l.touchdown <= along) shortBy = std::max(shortBy, l.touchdown + runOutAfter(l, vehicleLength) - reachStart);
  return shortBy;
}

float longestVehicle() {
  float longest = 0;
  for (const sw::rt::VehicleTuning& t : sw::rt::vehicleTunings())
    longest = std::max(longest, 2 * sw::rt::laneVehicle(t, 5).halfLength);
  return longest;
}

}  // namespace levelgen
