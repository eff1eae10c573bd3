#include "runtime/vehicle/autopilot/autopilot.h"

#include <algorithm>
#include <cmath>

#include "platform/log.h"
#include "platform/physics.h"
#include "runtime/core/world.h"
#include "runtime/vehicle/engine_model.h"
#include "runtime/vehicle/vehicle_tuning.h"

namespace sw::rt {

namespace {

constexpr float kStuckSpeed = 1.0f;  // m/s
constexpr std::size_t kSearchWindow = 12;  // segments ahead searched for the vehicle's spot
constexpr int kPlanEvery = 3;               // physics steps between looks at the hazards ahead
constexpr float kHazardHorizon = 45;        // m ahead the hazards are looked at (more when fast)
// A hazard that shows no clear window: after this long the autopilot asks for less margin, and
// after twice this long it goes anyway rather than wait for ever.
constexpr float kPatience = 12;
constexpr std::size_t kPassingLimit = 4;  // hazards driven through that one look leaves out

// The time the plan takes: each segment at the mean of its end speeds (at least 3 m/s).
float planTime(const PathLine& line) {
  float t = 0;
  for (std::size_t i = 1; i < line.size(); ++i) {
    float v = std::max(3.0f, 0.5f * (line.speed(i - 1) + line.speed(i)));
    t += (line.distanceTo(i) - line.distanceTo(i - 1)) / v;
  }
  return t;
}

}  // namespace

const char* Autopilot::reasonName(Reason r) {
  switch (r) {
    case Reason::None: return "none";
    case Reason::Stuck: return "stuck";
    case Reason::Fell: return "fell";
    case Reason::Timeout: return "timeout";
    case Reason::NoPath: return "no path";
    case Reason::NoVehicle: return "no vehicle";
  }
  return "none";
}

std::string Autopilot::status() const {
  switch (state_) {
    case State::Off: return "off";
    case State::Driving: return "driving";
    case State::Finished: return "finished";
    case State::GaveUp: return std::string("gave up: ") + reasonName(reason_);
  }
  return "off";
}

void Autopilot::engage(AutopilotPath* path) {
  if (!path) path = findObjectOfType<AutopilotPath>();
  path_ = path;
  elapsed_ = 0;
  stuckFor_ = 0;
  progress_ = 0;
  reason_ = Reason::None;
  state_ = State::Driving;
  if (!path || path->points.size() < 2) {
    giveUp(Reason::NoPath);
    return;
  }
  line_ = PathLine(*path);
  plannedTime_ = planTime(line_);
  holding_ = false;
  goOnUntil_ = -1;
  holdPart_ = nullptr;
  holds_ = 0;
  holdSeconds_ = 0;
  longestHold_ = 0;
  longestHoldMeet_ = -1;
  fallbacks_ = 0;
  planTick_ = 0;
  forecast_.clear();
  if (readHazards)
    if (auto* v = gameObject()->getComponent<VehicleController>()) {
      forecast_.build(line_, laneVehicle(vehicleTuning(v->tuning()), deceleration),
                      World::current() ? World::current()->timePrecise() : 0);
    }
  PathLine::Spot s = line_.closest(transform().position(), 0, line_.size());
  segment_ = s.segment;
  progress_ = line_.length() > 0 ? s.along / line_.length() : 0;
}

void Autopilot::disengage() {
  if (auto* v = gameObject()->getComponent<VehicleController>()) v->clearInput(DriveSource::Autopilot);
  state_ = State::Off;
}

void Autopilot::onDisable() {
  if (state_ == State::Driving || state_ == State::Finished)
    if (auto* v = gameObject()->getComponent<VehicleController>()) v->clearInput(DriveSource::Autopilot);
}

void Autopilot::giveUp(Reason r) {
  state_ = State::GaveUp;
  reason_ = r;
  if (auto* v = gameObject()->getComponent<VehicleController>()) v->clearInput(DriveSource::Autopilot);
  log::info("autopilot on '{}' gave up ({}) at {:.0f}% after {:.1f} s", gameObject()->name(), reasonName(r),
            progress_ * 100, elapsed_);
}

void Autopilot::fixedUpdate() {
  if (state_ != State::Driving) return;
  auto* v = gameObject()->getComponent<VehicleController>();
  if (!v) {
    giveUp(Reason::NoVehicle);
    return;
  }
  float dt = World::kFixedStep;
  elapsed_ += dt;
  drive(*v, dt);
}

void Autopilot::drive(VehicleController& v, float dt) {
  const Transform& t = transform();
  Vec3 pos = t.position();
  PathLine::Spot spot = line_.closest(pos, segment_, kSearchWindow);
  segment_ = spot.segment;
  progress_ = std::max(progress_, line_.length() > 0 ? spot.along / line_.length() : 1.0f);

  if (line_.length() - spot.along <= arriveDistance || progress_ >= 1) {
    progress_ = 1;
    state_ = State::Finished;
    v.setInput(DriveSource::Autopilot, {0, 0, 1});
    log::info("autopilot on '{}' finished in {:.1f} s", gameObject()->name(), elapsed_);
    return;
  }
  if (spot.position.y - pos.y > fallDepth) {
    giveUp(Reason::Fell);
    return;
  }
  float limit = (timeoutSeconds > 0 ? timeoutSeconds : 2 * plannedTime_ + 20) + holdSeconds_;
  if (elapsed_ > limit) {
    giveUp(Reason::Timeout);
    return;
  }
  auto* rb = gameObject()->getComponent<RigidBody>();
  bool frozen = (rb && rb->isKinematic()) || !v.enabled();
  float speed = v.speed();
  // A frozen vehicle or one handed to a script is not stuck: it waits.
  if (!frozen && !holding_ && std::abs(speed) < kStuckSpeed) stuckFor_ += dt;
  else stuckFor_ = 0;
  if (stuckFor_ > stuckSeconds) {
    giveUp(Reason::Stuck);
    return;
  }

  const VehicleTuning& tuning = vehicleTuning(v.tuning());
  DriveInput in;
  if (v.grounded()) {
    // Pure pursuit: aim at the path a little ahead; the look-ahead grows with speed.
    float lookAhead = std::clamp(4.0f + 0.45f * std::abs(speed), 6.0f, 18.0f);
    Vec3 aim = t.inverseTransformPoint(line_.at(spot.along + lookAhead));
    // The transform's inverse includes its scale; only the direction matters here.
    float alpha = std::atan2(aim.x, aim.z);
    float curvature = 2 * std::sin(alpha) / lookAhead;
    float wanted = std::atan(tuning.wheelBase * curvature);
    float limitAngle = steerTarget(tuning, 1, speed);
    in.steer = limitAngle > 0 ? std::clamp(wanted / limitAngle, -1.0f, 1.0f) : 0;
  }
  float target = std::min(line_.speedLimit(spot.along, deceleration, 120), tuning.topSpeed);
  if (!frozen) target = hazardLimit(spot.along, speed, target, dt);
  float err = target - speed;
  if (holding_ && target < 0.5f) {
    // Waiting at the spot: standing on the brake, not creeping on at the idle throttle.
    in.throttle = 0;
    in.brake = 1;
  } else if (err >= 0) {
    in.throttle = std::clamp(0.3f + 0.35f * err, 0.0f, 1.0f);
  } else if (err > -1.5f) {
    in.throttle = std::clamp(0.3f + 0.35f * err, 0.0f, 1.0f);
  } else {
    in.brake = std::clamp(-0.25f * err, 0.0f, 1.0f);
  }
  v.setInput(DriveSource::Autopilot, in);
}

float Autopilot::hazardLimit(float along, float speed, float limit, float dt) {
  if (forecast_.partCount() == 0) return limit;
  if (holding_) holdSeconds_ += dt;
  if (holding_ || ++planTick_ >= kPlanEvery) {
    planTick_ = 0;
    const float horizon = std::max(kHazardHorizon, speed * speed / (2 * deceleration) + 25);
    const double now = World::current() ? World::current()->timePrecise() : 0;
    const float held = holding_ ? holdSeconds_ - holdStart_ : 0;
    // Only a spot it can still stop at: nearer than that, it is better to go on than to stop in
    // the sweep. A spot beyond a jump's gap is held for all the same: the braking waits for the
    // landing.
    auto canStopAt = [&](float spot) {
      const float room = spot - along;
      return room >= 0 &&
             (room >= speed * speed / (2 * 1.6f * deceleration) - 0.5f || forecast_.gapBetween(line_, along, spot));
    };
    // The spot to wait at for a hazard in the way. A vehicle that starts (or is revived) between
    // the waiting spot and the hazard waits where it stands, while it is out of the hazard's
    // reach. Braking for a spot beyond another hazard would pass that one later than the look
    // planned: it waits before that one instead, where it can, for a drive that clears both.
    auto spotFor = [&](const LaneForecast::Verdict& b) {
      const bool standing = std::abs(speed) < 3 && along < b.clearUntil;
      const float spot = b.holdAlong < along && standing ? along : b.holdAlong;
      const float before = forecast_.spotBefore(along, spot);
      return before < spot && canStopAt(before) ? before : spot;
    };
    // Gone from a hold, it does not stop again for that hazard; one whose spot lies beyond where
    // that hazard was met is another, and is waited for.
    auto goneFor = [&](float spot) { return !holding_ && along <= goOnUntil_ && spot <= goOnUntil_; };
    // A hazard it is driving through is left out of the look, so that the one after it is seen
    // while there is still room to stop for it: before a hold, one too close to stop for or just
    // gone for; during one, one whose spot is behind it and short of the hold's (the hold braking
    // to its spot goes on for any other).
    auto drivingThrough = [&](const LaneForecast::Verdict& b) {
      const float spot = spotFor(b);
      return holding_ ? b.part != holdPart_ && spot < along && spot < holdAlong_ - 1
                      : !canStopAt(spot) || goneFor(spot);
    };
    LaneForecast::Verdict v;
    passing_.clear();
    if (held <= 2 * kPatience)
      for (;;) {
        v = forecast_.check(line_, along, speed, now, horizon, held > kPatience ? 0.05f : 0.25f, passing_);
        if (!v.blocked || !drivingThrough(v)) break;
        if (passing_.size() >= kPassingLimit) {
          v = LaneForecast::Verdict{};
          break;
        }
        passing_.push_back(v.part);
      }
    if (!v.blocked) {
      if (held > 2 * kPatience)
        log::warning("autopilot on '{}' found no clear window in {:.0f} s; it goes", gameObject()->name(), held);
      // Gone from the spot, it keeps going: no new hold for the same hazard. A hold given up on
      // the way to the spot (the lane cleared in time) leaves the next look free to hold again.
      if (holding_ && (along >= holdAlong_ - 2 || std::abs(speed) < 1)) goOnUntil_ = holdPast_;
      if (holding_) {
        log::info("autopilot on '{}' goes from {:.0f} m after {:.1f} s", gameObject()->name(), along, held);
        if (held > kPatience) ++fallbacks_;
        if (held >= longestHold_) {
          longestHold_ = held;
          longestHoldMeet_ = holdPast_;
        }
      }
      holding_ = false;
    } else if (holding_) {
      // A nearer hazard in the way: it is the one waited for now, where it can still stop for
      // it. Too close for that, braking hard would stand it in the hazard's sweep: the braking
      // for the spot further on goes on.
      const float spot = spotFor(v);
      if (spot < holdAlong_ && canStopAt(spot)) {
        holdAlong_ = spot;
        holdPast_ = v.meetAlong;
        holdPart_ = v.part;
      }
    } else {
      holding_ = true;
      holdStart_ = holdSeconds_;
      holdAlong_ = spotFor(v);
      holdPast_ = v.meetAlong;
      holdPart_ = v.part;
      ++holds_;
      log::info("autopilot on '{}' waits at {:.0f} m for '{}' ({:.0f} m)", gameObject()->name(), holdAlong_,
                v.part ? v.part->name() : std::string("?"), v.meetAlong);
    }
  }
  if (!holding_) return limit;
  // Braking before a jump would lose it: the path's own speed until the vehicle has landed.
  if (++gapTick_ >= kPlanEvery) {
    gapTick_ = 0;
    gapAhead_ = forecast_.gapBetween(line_, along, holdAlong_);
  }
  if (gapAhead_) return limit;
  const float room = holdAlong_ - along;
  return room <= 0.3f ? 0.0f : std::min(limit, std::sqrt(2 * deceleration * room));
}

void Autopilot::describe(TypeBuilder<Autopilot>& t) {
  t.field("timeoutSeconds", &Autopilot::timeoutSeconds);
  t.field("stuckSeconds", &Autopilot::stuckSeconds);
  t.field("fallDepth", &Autopilot::fallDepth);
  t.field("arriveDistance", &Autopilot::arriveDistance);
  t.field("readHazards", &Autopilot::readHazards);
  t.property<int>("holds", [](Autopilot& a) { return a.holds(); });
  t.property<float>("holdSeconds", [](Autopilot& a) { return a.holdSeconds(); });
  t.property<float>("longestHold", [](Autopilot& a) { return a.longestHold(); });
  t.property<int>("fallbacks", [](Autopilot& a) { return a.fallbacks(); });
  t.property<float>("progress", [](Autopilot& a) { return a.progress(); });
  t.property<std::string>("status", [](Autopilot& a) { return a.status(); });
  t.op("Engage", &Autopilot::engageScenePath);
  t.op("Disengage", &Autopilot::disengage);
}

}  // namespace sw::rt
