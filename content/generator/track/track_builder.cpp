/*
 * Lays box-collider slabs under a root object, moving a cursor and heading to the end of each
 * piece and recording waypoints with target speeds on the way. Pieces must be added in track
 * order, and a trigger volume stands wherever the cursor is when it is asked for. The slabs'
 * bounds size the fail volume and attachPath copies the waypoints recorded so far, so both calls
 * belong after the last piece.
 */
#include "track/track_builder.h"

#include <algorithm>
#include <cmath>

#include "platform/physics.h"
#include "runtime/vehicle/autopilot/autopilot_path.h"
#include "track/jump.h"

namespace sw::track {

namespace {

constexpr float kOverlap = 0.05f;      // m each deck reaches into the next, so no ray falls between
constexpr float kJumpClearance = 5;    // m past the gap the vehicle's rear wheels must reach
constexpr float kCurveStep = 7.5f;     // degrees of turn per slab of a curve
constexpr float kFinishSpeed = 10;     // m/s through the finish volume
constexpr float kDegToRad = 0.017453292f;

// Heading 0 is +z and 90 is +x, so headings grow to the right; rightAt gives +x and -z for the
// same two.
Vec3 forwardAt(float headingDegrees) {
  float h = headingDegrees * kDegToRad;
  return {std::sin(h), 0, std::cos(h)};
}

Vec3 rightAt(float headingDegrees) {
  float h = headingDegrees * kDegToRad;
  return {std::cos(h), 0, -std::sin(h)};
}

Quat yaw(float headingDegrees) { return math::fromEuler({0, headingDegrees, 0}); }

}  // namespace

TrackBuilder::TrackBuilder(GameObject* root, TrackStyle style) : root_(root), style_(style) {}

Vec3 TrackBuilder::forward() const { return forwardAt(heading_); }
Vec3 TrackBuilder::right() const { return rightAt(heading_); }

// Takes the centre of the top surface, but a box is placed by its middle, so the object is moved
// down half its thickness along its own tilted up axis. The number in the name runs on across all
// kinds.
GameObject* TrackBuilder::slab(const std::string& kind, Vec3 topCentre, Quat rotation, Vec3 size) {
  GameObject* o = GameObject::create(kind + "_" + std::to_string(count_++), root_);
  o->setTag("Track");
  o->transform().setLocalPosition(topCentre - rotation * Vec3(0, 0.5f * size.y, 0));
  o->transform().setLocalRotation(rotation);
  o->addComponent<BoxCollider>()->setSize(size);
  // The bounds grow by the four rotated top corners, so tilted and turned slabs are covered too.
  for (float sx : {-0.5f, 0.5f})
    for (float sz : {-0.5f, 0.5f}) {
      Vec3 corner = topCentre + rotation * Vec3(sx * size.x, 0, sz * size.z);
      lo_ = glm::min(lo_, corner);
      hi_ = glm::max(hi_, corner);
    }
  pieces_.push_back(o);
  return o;
}

// Adjoining pieces share a point, so one within 5 cm of the last is merged and the lower speed
// wins. A join of a 22 m/s straight and an 11 m/s narrow section is passed at 11, whichever comes
// first.
void TrackBuilder::addPoint(Vec3 p, float speed) {
  if (!path_.empty() && glm::distance(path_.back().position, p) < 0.05f) {
    path_.back().speed = std::min(path_.back().speed, speed);
    return;
  }
  path_.push_back({p, speed});
}

void TrackBuilder::addLine(Vec3 from, Vec3 to, float speed) {
  // The first recorded point fixes the start pose, so heading_ must still be the piece's entry
  // heading here.
  if (path_.empty()) {
    start_ = from;
    startHeading_ = heading_;
  }
  // A slower piece is entered at its own speed: the waypoint where it begins takes it.
  addPoint(from, speed);
  // The spacing is stretched to fit whole steps: 40 m at 4 m gives 10, and a 1 m piece still gets
  // one.
  int n = std::max(1, static_cast<int>(std::lround(glm::distance(from, to) / style_.waypointSpacing)));
  for (int k = 1; k <= n; ++k) addPoint(from + (to - from) * (float(k) / float(n)), speed);
}

// The slab reaches kOverlap past both ends, but the cursor and path use the exact length, so
// overlaps don't add up. Without `record` the deck is solid but has no waypoints.
void TrackBuilder::deck(float length, float width, float speed, bool record) {
  Vec3 end = cursor_ + forward() * length;
  slab(width < style_.width ? "Narrow" : "Straight", 0.5f * (cursor_ + end), yaw(heading_),
       {width, style_.thickness, length + 2 * kOverlap});
  if (record) addLine(cursor_, end, speed);
  cursor_ = end;
}

TrackBuilder& TrackBuilder::straight(float length) {
  deck(length, style_.width, style_.cruiseSpeed, true);
  return *this;
}

TrackBuilder& TrackBuilder::narrow(float length, float width) {
  deck(length, std::min(width, style_.width), style_.narrowSpeed, true);
  return *this;
}

// A zero turn or a radius that is not positive adds nothing.
TrackBuilder& TrackBuilder::curve(float radius, float degrees) {
  if (degrees == 0 || radius <= 0) return *this;
  float side = degrees > 0 ? 1.0f : -1.0f;
  Vec3 centre = cursor_ + right() * (side * radius);
  float h0 = heading_;
  // `turned` is in degrees from the entry. For radius 30 turning right from the origin at heading
  // 0, the centre is (30, 0, 0) and 90 degrees gives (30, 0, 30).
  auto arcPoint = [&](float turned) { return centre - rightAt(h0 + turned) * (side * radius); };
  // 90 degrees at 7.5 per slab makes 12 slabs; even a slight turn gets 2.
  int slabs = std::max(2, static_cast<int>(std::ceil(std::abs(degrees) / kCurveStep)));
  float step = degrees / float(slabs);
  // Each slab is lengthened so that the outer edges of neighbours meet.
  float extra = style_.width * std::tan(0.5f * std::abs(step) * kDegToRad);
  for (int k = 0; k < slabs; ++k) {
    Vec3 a = arcPoint(step * float(k)), b = arcPoint(step * float(k + 1));
    // Each slab lies along a chord of the arc, turned to the heading halfway through its step.
    slab("Curve", 0.5f * (a + b), yaw(h0 + step * (float(k) + 0.5f)),
         {style_.width, style_.thickness, glm::distance(a, b) + extra + 2 * kOverlap});
  }
  // From v * v / radius = cornerGrip: radius 30 with grip 6 gives sqrt(180), about 13.4 m/s. Wide
  // curves are held to cruise speed.
  float speed = std::min(style_.cruiseSpeed, std::sqrt(style_.cornerGrip * radius));
  float arc = radius * std::abs(degrees) * kDegToRad;
  int n = std::max(2, static_cast<int>(std::ceil(arc / style_.waypointSpacing)));
  // On a track that begins with a curve, this zero-length line is what records the start pose; the
  // repeated points merge.
  if (path_.empty()) addLine(cursor_, cursor_, speed);
  addPoint(cursor_, speed);
  for (int j = 1; j <= n; ++j) addPoint(arcPoint(degrees * float(j) / float(n)), speed);
  cursor_ = arcPoint(degrees);
  heading_ = h0 + degrees;
  return *this;
}

TrackBuilder& TrackBuilder::ramp(float length, float rise) {
  if (length <= 0) return *this;
  Vec3 end = cursor_ + forward() * length + Vec3(0, rise, 0);
  // The pitch is negated below because a positive turn about x tips the front down. `length` is
  // measured along the ground, so the slab takes the longer sloping length.
  float pitch = std::atan2(rise, length) / kDegToRad;
  slab("Ramp", 0.5f * (cursor_ + end), math::fromEuler({-pitch, heading_, 0}),
       {style_.width, style_.thickness, std::sqrt(length * length + rise * rise) + 2 * kOverlap});
  addLine(cursor_, end, style_.rampSpeed);
  cursor_ = end;
  return *this;
}

TrackBuilder& TrackBuilder::gap(float length) {
  float kickAngle = std::atan2(style_.kickerRise, style_.kickerLength) / kDegToRad;
  // With the default style, an 8 m gap is planned as 13 m with a 1 m drop, which needs about 16.4
  // m/s, or 19.7 with the margin. A 12 m gap would come to about 23.4 and is capped at 22.
  float speed = std::min(style_.jumpSpeedCap,
                         style_.jumpMargin * jumpLaunchSpeed(length + kJumpClearance, kickAngle, style_.kickerRise));
  Vec3 lip = cursor_ + forward() * style_.kickerLength + Vec3(0, style_.kickerRise, 0);
  slab("Kicker", 0.5f * (cursor_ + lip), math::fromEuler({-kickAngle, heading_, 0}),
       {style_.width, style_.thickness,
        std::sqrt(style_.kickerLength * style_.kickerLength + style_.kickerRise * style_.kickerRise) + 2 * kOverlap});
  addLine(cursor_, lip, speed);
  // The kicker's rise is taken off again, so a gap leaves the track at the height where it began.
  Vec3 landing = lip + forward() * length - Vec3(0, style_.kickerRise, 0);
  // Waypoints continue straight through the air, so the path has no break. The landing point keeps
  // the lower of jump and cruise speed.
  addLine(lip, landing, speed);
  cursor_ = landing;
  Vec3 end = cursor_ + forward() * style_.landingLength;
  slab("Landing", 0.5f * (cursor_ + end), yaw(heading_),
       {style_.width, style_.thickness, style_.landingLength + 2 * kOverlap});
  addLine(cursor_, end, style_.cruiseSpeed);
  cursor_ = end;
  return *this;
}

// The object's origin stays on the deck and only the box is raised by half its height, so its
// transform can serve as a pose on the track. The cursor does not move.
GameObject* TrackBuilder::volume(const std::string& name, const std::string& tag, Vec3 size) {
  GameObject* o = GameObject::create(name, root_);
  o->setTag(tag);
  o->transform().setLocalPosition(cursor_);
  o->transform().setLocalRotation(yaw(heading_));
  auto* c = o->addComponent<BoxCollider>();
  c->setSize(size);
  c->setCenter({0, 0.5f * size.y, 0});
  c->setIsTrigger(true);
  return o;
}

GameObject* TrackBuilder::savePoint() {
  GameObject* v = volume("SavePoint", "SavePoint", {style_.width, 4, 2});
  GameObject::create("Marker", v)->transform().setLocalPosition({0, 4, 0});
  return v;
}

GameObject* TrackBuilder::particleZone(bool start) {
  return start ? volume("StartParticleZone", "StartParticle", {style_.width, 4, 6})
               : volume("EndParticleZone", "EndParticle", {style_.width, 4, 6});
}

GameObject* TrackBuilder::savePointHelp() { return volume("SavePointHelp", "SavePointHelp", {style_.width, 4, 2}); }

GameObject* TrackBuilder::finishCameraVolume() {
  return volume("FinishCameraVolume", "CameraTrigger", {style_.width, 6, 2});
}

GameObject* TrackBuilder::finishVolume() { return volume("LC_Trigger", "Untagged", {style_.width, 6, 3}); }

GameObject* TrackBuilder::finish(float runIn, float runOut) {
  // Placed before the run-in, so the vehicle meets it `runIn` metres ahead of the finish volume.
  finishCameraVolume();
  straight(runIn);
  GameObject* lc = finishVolume();
  Vec3 at = cursor_;
  for (float side : {1.0f, -1.0f}) {
    GameObject* p = GameObject::create("FinishCameraPoint" + std::to_string(cameraPoints_.size()), root_);
    // One point on each side of the finish, 14 m out, 8 m past it and 5 m up, turned to look back
    // at it.
    Vec3 pos = at + right() * (side * 14) + forward() * 8.0f + Vec3(0, 5, 0);
    p->transform().setLocalPosition(pos);
    p->transform().setLocalRotation(math::lookRotation(at - pos));
    cameraPoints_.push_back(p);
  }
  // With a run-out of 40, the first 10 m carry waypoints at finish speed and the other 30 are deck
  // alone. The shared point at the finish drops to that speed as well.
  float tail = std::min(10.0f, runOut);
  deck(tail, style_.width, kFinishSpeed, true);
  if (runOut > tail) deck(runOut - tail, style_.width, 0, false);
  return lc;
}

GameObject* TrackBuilder::failVolume(float depth, float margin) {
  // With no slabs the bounds still hold their inverted starting values, which would give a
  // negative size.
  if (pieces_.empty()) {
    lo_ = hi_ = cursor_;
  }
  GameObject* o = GameObject::create("LF_Trigger", root_);
  Vec3 size{hi_.x - lo_.x + 2 * margin, 4, hi_.z - lo_.z + 2 * margin};
  // The top face, not the centre, lies `depth` below the lowest deck: for a deck at 0 and depth 8,
  // the 4 m box is centred at -10.
  o->transform().setLocalPosition({0.5f * (lo_.x + hi_.x), lo_.y - depth - 0.5f * size.y, 0.5f * (lo_.z + hi_.z)});
  auto* c = o->addComponent<BoxCollider>();
  c->setSize(size);
  c->setIsTrigger(true);
  return o;
}

// Reuses a path component already on the root and refills it, so it can be called again after more
// pieces. points and speeds must stay the same length, index for index.
rt::AutopilotPath* TrackBuilder::attachPath() {
  auto* p = root_->getComponent<rt::AutopilotPath>();
  if (!p) p = root_->addComponent<rt::AutopilotPath>();
  p->points.clear();
  p->speeds.clear();
  for (const PathPoint& q : path_) {
    p->points.push_back(q.position);
    p->speeds.push_back(q.speed);
  }
  return p;
}

// 6 m in from the first recorded point and 0.3 m above it. Before any piece is recorded this
// starts from the root's origin at heading 0.
Vec3 TrackBuilder::startPosition() const {
  return root_->transform().transformPoint(start_ + forwardAt(startHeading_) * 6.0f + Vec3(0, 0.3f, 0));
}

Quat TrackBuilder::startRotation() const { return root_->transform().rotation() * yaw(startHeading_); }

}  // namespace sw::track
