#include "runtime/vehicle/autopilot/lane_forecast.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/physics.h"

namespace sw::rt {

namespace {

constexpr float kSampleStep = 0.05f;    // s between the samples of a planned drive
constexpr float kPlanSeconds = 9;       // s: the longest drive planned ahead
constexpr float kScanSeconds = 30;      // s of hazard motion scanned to see where it reaches (a slow
                                        // slider's whole cycle)
constexpr float kScanStep = 0.1f;       // s between those scans
constexpr float kSliceLength = 1;       // m: the pieces of lane the scan tests
constexpr float kScanRange = 40;        // m either side of a part's nearest point of the path
constexpr float kHoldGap = 2.5f;        // m kept between the waiting vehicle and a hazard's reach
constexpr float kRunUp = 12;            // m further back it waits, where the deck allows
constexpr float kRelevantBehind = 30;   // m behind the vehicle a part still matters

std::array<Vec3, 3> axesOf(Quat q) { return {q * Vec3(1, 0, 0), q * Vec3(0, 1, 0), q * Vec3(0, 0, 1)}; }

float radiusOf(const OrientedBox& b) { return glm::length(b.half); }

}  // namespace

LaneVehicle laneVehicle(const VehicleTuning& tuning, float deceleration) {
  LaneVehicle lane;
  lane.halfWidth = 0.5f * tuning.chassisSize.x + 0.45f;  // and room for steering
  lane.halfLength = 0.5f * tuning.chassisSize.z + 0.5f;
  lane.bottom = 0.1f;
  lane.top = tuning.groundClearance + tuning.chassisSize.y + 0.35f;
  // What the engine gives from standstill; less, for resistance, the gears and the slopes.
  const float full = tuning.engineForce / std::max(1.0f, tuning.mass);
  lane.acceleration = std::max(1.5f, full);
  lane.slowAcceleration = std::max(1.0f, 0.6f * full - 0.5f);
  lane.deceleration = deceleration;
  lane.topSpeed = tuning.topSpeed;
  return lane;
}

bool boxesOverlap(const OrientedBox& a, const OrientedBox& b) {
  const std::array<Vec3, 3> A = axesOf(a.rotation), B = axesOf(b.rotation);
  const Vec3 d = b.centre - a.centre;
  auto separated = [&](Vec3 axis) {
    const float len2 = glm::dot(axis, axis);
    if (len2 < 1e-10f) return false;  // parallel edges give no axis of their own
    float ra = 0, rb = 0;
    for (int i = 0; i < 3; ++i) {
      ra += a.half[i] * std::abs(glm::dot(A[std::size_t(i)], axis));
      rb += b.half[i] * std::abs(glm::dot(B[std::size_t(i)], axis));
    }
    return std::abs(glm::dot(d, axis)) > ra + rb;
  };
  for (const Vec3& ax : A)
    if (separated(ax)) return false;
  for (const Vec3& ax : B)
    if (separated(ax)) return false;
  for (const Vec3& x : A)
    for (const Vec3& y : B)
      if (separated(glm::cross(x, y))) return false;
  return true;
}

OrientedBox LaneForecast::vehicleBox(const PathLine& path, float along, float grow) const {
  const Vec3 p = path.at(along);
  Vec3 dir = path.at(along + 1) - path.at(along - 1);
  if (glm::length(dir) < 1e-4f) dir = {0, 0, 1};
  dir = glm::normalize(dir);
  const Quat r = math::lookRotation(dir, kUp);
  OrientedBox box;
  box.rotation = r;
  box.centre = p + r * Vec3(0, 0.5f * (vehicle_.bottom + vehicle_.top), 0);
  box.half = {vehicle_.halfWidth + grow, 0.5f * (vehicle_.top - vehicle_.bottom), vehicle_.halfLength + grow};
  return box;
}

bool LaneForecast::touches(const Part& part, const OrientedBox& box, double t) const {
  if (!part.owner) return false;  // destroyed with its level
  const Pose pose = part.hazard->forecastPose(part.index, t);
  const float reach = radiusOf(box);
  for (const Shape& s : part.shapes) {
    if (glm::distance(pose.position, box.centre) > s.radius + reach) continue;
    const Quat r = pose.rotation * s.relative.rotation;
    OrientedBox shape{pose.position + pose.rotation * s.relative.position + r * s.centre, r, s.half};
    if (boxesOverlap(shape, box)) return true;
  }
  return false;
}

void LaneForecast::build(const PathLine& path, const LaneVehicle& vehicle, double now) {
  parts_.clear();
  vehicle_ = vehicle;
  if (path.empty()) return;
  // The lane in pieces of a metre, tested against each part over a while of its motion.
  std::vector<OrientedBox> slices;
  for (float s = 0; s <= path.length(); s += kSliceLength) {
    slices.push_back(vehicleBox(path, s));
    slices.back().half.z = 0.5f * kSliceLength;
  }
  auto isHazard = [](const Component* c) { return dynamic_cast<const LaneHazard*>(c) != nullptr; };
  for (Component* c : findAllComponents(isHazard, false)) {
    auto* hazard = dynamic_cast<LaneHazard*>(c);
    for (std::size_t i = 0; i < hazard->movingPartCount(); ++i) {
      GameObject* o = hazard->movingPart(i);
      if (!o || !o->activeInHierarchy()) continue;
      Part part;
      part.owner = c;
      part.hazard = hazard;
      part.index = i;
      const Pose base = poseOf(*o);
      const Quat inverse = glm::inverse(base.rotation);
      // The solid colliders of the part and of everything under it, in the part's frame.
      std::vector<GameObject*> stack{o};
      while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        for (GameObject* child : g->children())
          if (child->activeSelf()) stack.push_back(child);
        for (const auto& comp : g->components()) {
          auto* col = dynamic_cast<const Collider*>(comp.get());
          if (!col || col->isTrigger() || !col->enabled()) continue;
          Shape s;
          s.relative = {inverse * (g->transform().position() - base.position), inverse * g->transform().rotation()};
          if (auto* box = dynamic_cast<const BoxCollider*>(col)) {
            s.centre = box->center();
            s.half = 0.5f * box->size();
          } else if (auto* hull = dynamic_cast<const ConvexCollider*>(col); hull && !hull->points().empty()) {
            Vec3 lo = hull->points().front(), hi = lo;
            for (const Vec3& p : hull->points()) {
              lo = glm::min(lo, p);
              hi = glm::max(hi, p);
            }
            s.centre = col->center() + 0.5f * (lo + hi);
            s.half = 0.5f * (hi - lo);
          } else {
            continue;
          }
          s.radius = glm::length(s.relative.position + s.relative.rotation * s.centre) + glm::length(s.half);
          part.shapes.push_back(s);
        }
      }
      if (part.shapes.empty()) continue;
      part.anchor = path.closest(base.position, 0, path.size()).along;
      // Where it reaches into the lane over a while of its motion: the first and the last piece
      // of lane it is seen in.
      part.reachLo = part.reachHi = part.anchor;
      const float lo = std::round(std::max(0.0f, part.anchor - kScanRange)),
                  hi = std::min(path.length(), part.anchor + kScanRange);
      auto inSlice = [&](float s, double t) {
        const auto i = std::min(slices.size() - 1, static_cast<std::size_t>(std::lround(s / kSliceLength)));
        return touches(part, slices[i], t);
      };
      for (float dt = 0; dt <= kScanSeconds; dt += kScanStep) {
        for (float s = lo; s <= hi && (!part.seen || s < part.reachLo); s += kSliceLength)
          if (inSlice(s, now + dt)) {
            part.reachLo = s;
            if (!part.seen) part.reachHi = s;
            part.seen = true;
            break;
          }
        if (!part.seen) continue;
        for (float s = hi; s > part.reachHi; s -= kSliceLength)
          if (inSlice(s, now + dt)) {
            part.reachHi = s;
            break;
          }
      }
      parts_.push_back(std::move(part));
    }
  }
  for (Part& p : parts_)
    if (p.seen) p.holdAlong = holdSpot(path, p);
  near_.reserve(parts_.size());
}

bool LaneForecast::onDeck(const PathLine& path, float along) const {
  const Vec3 p = path.at(along);
  RaycastHit hit;
  return Physics::raycast(p + Vec3(0, 0.3f, 0), {0, -1, 0}, 0.8f, hit) && hit.collider && !hit.collider->isTrigger();
}

bool LaneForecast::gapBetween(const PathLine& path, float from, float to) const {
  for (float s = from; s < to; s += 1.5f)
    if (!onDeck(path, s)) return true;
  return false;
}

float LaneForecast::holdSpot(const PathLine& path, const Part& part) const {
  // As far back as a run-up allows, so that the vehicle comes through at speed; but on deck all
  // the way to the hazard, and out of the other hazards' reach.
  const float nearest = part.reachLo - 0.5f * kSliceLength - vehicle_.halfLength - kHoldGap;
  float spot = nearest - kRunUp;
  for (float s = nearest; s >= spot; s -= 1)
    if (!onDeck(path, s - vehicle_.halfLength)) {
      spot = s + 1;
      break;
    }
  for (const Part& other : parts_) {
    if (&other == &part || !other.seen || other.reachHi >= part.reachLo) continue;
    if (spot - vehicle_.halfLength - kHoldGap < other.reachHi + 0.5f * kSliceLength)
      spot = other.reachHi + 0.5f * kSliceLength + vehicle_.halfLength + kHoldGap;
  }
  return std::clamp(spot, std::min(nearest, 0.0f), nearest);
}

float LaneForecast::spotBefore(float along, float spot) const {
  float best = spot;
  for (const Part& p : parts_)
    if (p.seen && p.owner && p.holdAlong >= along && p.holdAlong < best && p.reachLo < spot) best = p.holdAlong;
  return best;
}

LaneForecast::Verdict LaneForecast::check(const PathLine& path, float along, float speed, double now,
                                          float horizon, float timeMargin,
                                          const std::vector<const GameObject*>& passing) const {
  Verdict v;
  std::vector<const Part*>& near = near_;
  near.clear();
  for (const Part& p : parts_)
    if (p.anchor >= along - kRelevantBehind && p.anchor <= along + horizon + kScanRange && p.owner &&
        std::find(passing.begin(), passing.end(), p.hazard->movingPart(p.index)) == passing.end())
      near.push_back(&p);
  if (near.empty()) return v;
  return drive(path, near, along, speed, now, horizon, timeMargin);
}

LaneForecast::Verdict LaneForecast::drive(const PathLine& path, const std::vector<const Part*>& near, float along,
                                          float speed, double now, float horizon, float timeMargin,
                                          float* exposure) const {
  // The drive as fast and as slow as the vehicle may go: the lane must be clear for both.
  Verdict fast = driveAt(path, near, along, speed, now, horizon, timeMargin, vehicle_.acceleration, exposure);
  if (fast.blocked) return fast;
  return driveAt(path, near, along, speed, now, horizon, timeMargin, vehicle_.slowAcceleration, nullptr);
}

LaneForecast::Verdict LaneForecast::driveAt(const PathLine& path, const std::vector<const Part*>& near, float along,
                                            float speed, double now, float horizon, float timeMargin,
                                            float acceleration, float* exposure) const {
  Verdict v;
  float s = along, speedNow = std::max(0.0f, speed), limit = 0;
  double t = now;
  float inReach = 0;
  for (int step = 0; step * kSampleStep <= kPlanSeconds && s <= along + horizon; ++step) {
    if (step % 4 == 0) limit = std::min(path.speedLimit(s, vehicle_.deceleration, 120), vehicle_.topSpeed);
    // The vehicle's box there, made only when a part is near enough to be tested against it.
    OrientedBox box;
    bool boxMade = false;
    for (const Part* p : near) {
      if (p->seen && s + vehicle_.halfLength >= p->reachLo && s - vehicle_.halfLength <= p->reachHi)
        inReach += kSampleStep;
      if (std::abs(p->anchor - s) > kScanRange) continue;
      if (!boxMade) {
        box = vehicleBox(path, s);
        boxMade = true;
      }
      if (touches(*p, box, t) || (timeMargin > 0 && (touches(*p, box, t - timeMargin) || touches(*p, box, t + timeMargin)))) {
        v.blocked = true;
        v.meetAlong = s;
        v.part = p->hazard->movingPart(p->index);
        v.holdAlong = p->seen ? p->holdAlong : s - 2 * vehicle_.halfLength - kHoldGap;
        v.clearUntil = (p->seen ? std::min(p->reachLo, s - vehicle_.halfLength) : s - vehicle_.halfLength) -
                       vehicle_.halfLength - 1;
        return v;
      }
    }
    if (speedNow < limit) speedNow = std::min(limit, speedNow + acceleration * kSampleStep);
    else speedNow = std::max(limit, speedNow - vehicle_.deceleration * kSampleStep);
    s += speedNow * kSampleStep;
    t += kSampleStep;
  }
  if (exposure) *exposure = inReach;
  return v;
}

std::vector<LaneForecast::Window> LaneForecast::windows(const PathLine& path, double now, float scanSeconds) const {
  constexpr float kStep = 0.1f;
  std::vector<Window> out;
  for (const Part& p : parts_) {
    if (!p.seen || !p.owner) continue;
    Window w;
    w.part = p.hazard->movingPart(p.index);
    w.holdAlong = p.holdAlong;
    const std::vector<const Part*> one{&p};
    const float horizon = p.reachHi - p.holdAlong + 2 * vehicle_.halfLength;
    float exposure = 0, run = -1, narrowest = 1e9f;
    bool closed = false;
    for (float dt = 0; dt <= scanSeconds; dt += kStep) {
      float e = 0;
      const bool clear = !drive(path, one, p.holdAlong, 0, now + dt, horizon, 0, &e).blocked;
      if (clear) {
        exposure = std::max(exposure, e);
        if (run < 0) run = closed ? 0 : -2;  // a run open from the scan's start is not complete
        if (run >= 0) run += kStep;
      } else {
        if (run >= 0 && run + exposure < narrowest) {
          narrowest = run + exposure;
          w.departures = run;
        }
        run = -1;
        closed = true;
      }
    }
    w.narrowest = !closed ? 1e9f : narrowest < 1e8f ? narrowest : 0;
    if (!closed) w.departures = 1e9f;
    out.push_back(w);
  }
  return out;
}

}  // namespace sw::rt
