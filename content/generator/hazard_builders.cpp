#include "hazard_builders.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>

#include "level/hazards/auto_rotate.h"
#include "level/hazards/concrete_handler.h"
#include "level/hazards/cube_move_to.h"
#include "level/hazards/cube_trigger_action.h"
#include "level/hazards/door_open_animation.h"
#include "level/hazards/floor_segment_rotation.h"
#include "level/hazards/heli_copter_movement.h"
#include "level/hazards/helicopter_wings_rotation.h"
#include "level/hazards/helix_model_roate.h"
#include "level/hazards/move_heli_copter.h"
#include "level/hazards/object_rotate_to.h"
#include "level/hazards/obstacle_movement.h"
#include "level/hazards/rotate_cube.h"
#include "level/hazards/rotate_cylinder.h"
#include "level/hazards/rotate_obstacle.h"
#include "level/hazards/rotate_propeller.h"
#include "level/hazards/round_tank_rotator.h"
#include "level/hazards/swing_rule.h"
#include "level/hazards/wheel_rotation.h"
#include "level/hazards/wind_turbine_rotator.h"
#include "level/traffic/ai_car_handler1.h"
#include "level/traffic/ai_car_move_horizontally.h"
#include "level/traffic/ai_handler.h"
#include "level/traffic/ai_plane_handler.h"
#include "level/traffic/waypoint_loop.h"
#include "platform/physics.h"
#include "runtime/core/world.h"

namespace levelgen::hz {

namespace {

using sw::GameObject;
using sw::Quat;
using sw::Vec3;

constexpr float kPi = 3.14159265f;
constexpr float kLaneHalfWidth = 1.45f;  // m: the vehicle's half width and a margin, about the path
constexpr float kChassisAhead = 2.8f;    // m from the vehicle's origin to where its body meets a volume
constexpr float kTrafficSpeed = 10;      // m/s, as the traffic behaviours drive
constexpr float kLoopFarExtra = 10;      // m a loop car's far leg lies beyond its near one's distance
// m: a loop car is long, so that the lane closes while it crosses for as long as it takes a
// driver setting off from the waiting spot briskly or gently to get there; a shorter one leaves
// a sliver of an opening between the two that nobody can use.
constexpr float kLoopCarLength = 6.4f;

Quat yaw(float degrees) { return sw::math::fromEuler({0, degrees, 0}); }

// "Blade" and 2 -> "Blade2". Appended rather than concatenated from the literal: g++ 12 sees a
// false overlap in `"literal" + std::to_string(n)` under -O3 (-Werror=restrict).
std::string numbered(const char* stem, int n) {
  std::string name(stem);
  name += std::to_string(n);
  return name;
}

float wrap(float v, float period) {
  float r = std::fmod(v, period);
  return r < 0 ? r + period : r;
}

GameObject* node(GameObject* parent, std::string name, Vec3 local, Vec3 euler = {0, 0, 0}) {
  GameObject* o = GameObject::create(std::move(name), parent);
  o->transform().setLocalPosition(local);
  o->transform().setLocalRotation(sw::math::fromEuler(euler));
  return o;
}

void solid(GameObject* o, Vec3 size, Vec3 center = {0, 0, 0}) {
  auto* c = o->addComponent<sw::BoxCollider>();
  c->setSize(size);
  c->setCenter(center);
}

// A regular prism about the object's up axis, from `bottom` to `top`.
void prism(GameObject* o, float radius, float bottom, float top, int sides) {
  std::vector<Vec3> points;
  for (int i = 0; i < sides; ++i) {
    float a = 2 * kPi * float(i) / float(sides);
    for (float y : {bottom, top}) points.push_back({radius * std::cos(a), y, radius * std::sin(a)});
  }
  o->addComponent<sw::ConvexCollider>()->setPoints(points);
}

void kinematic(GameObject* o, float mass = 800) {
  auto* b = o->addComponent<sw::RigidBody>();
  b->setMass(mass);
  b->setUseGravity(false);
  b->setKinematic(true);
}

GameObject* siteRoot(const BuildContext& ctx, const Site& s) {
  GameObject* r = GameObject::create(ctx.name, ctx.level);
  r->setTag("Hazard");
  r->transform().setLocalPosition(s.origin);
  r->transform().setLocalRotation(yaw(s.heading));
  return r;
}

Vec3 levelPoint(const Site& s, Vec3 local) { return s.origin + yaw(s.heading) * local; }

// Posts beside the deck and a beam across it at `height`, holding what hangs over the track.
void gantry(GameObject* root, const Site& s, float height, float z = 0) {
  for (int side : {-1, 1})
    solid(node(root, side < 0 ? "PostL" : "PostR", {side * (s.width / 2 + 0.45f), 0, z}), {0.5f, height + 4, 0.5f},
          {0, (height - 4) / 2, 0});
  solid(node(root, "Beam", {0, height, z}), {s.width + 1.4f, 0.5f, 0.5f}, {0, 0.25f, 0});
}

// The place on the path `metres` along, and the heading there.
struct PathSpot {
  Vec3 position;
  float heading;
};
PathSpot spotAt(const sw::rt::PathLine& path, float metres) {
  Vec3 a = path.at(metres - 1), b = path.at(metres + 1);
  return {path.at(metres), std::atan2(b.x - a.x, b.z - a.z) / kPi * 180};
}

// A trigger volume across the path that the vehicle's body meets when it is `metres` along.
GameObject* volumeAhead(GameObject* root, const BuildContext& ctx, float metres, float width) {
  PathSpot spot = spotAt(*ctx.timing.path, std::max(8.0f, metres + kChassisAhead));
  GameObject* v = GameObject::create("Volume", root);
  v->transform().setPosition(spot.position);
  v->transform().setRotation(yaw(spot.heading));
  auto* c = v->addComponent<sw::BoxCollider>();
  c->setSize({width, 6, 2});
  c->setCenter({0, 3, 0});
  c->setIsTrigger(true);
  return v;
}

// Where the vehicle is `lead` seconds before it passes `along` (28 m before, untimed).
float leadPoint(const Timing& t, float along, float lead) {
  if (!t.known()) return along - 28;
  const float at = t.passTime(along);
  float s = along;
  while (s > 8 && at - t.passTime(s) < lead) s -= 0.5f;
  return s;
}

// A speed near `speed` with which `speed × time` lands on `target` modulo `period`, kept within
// [0.6, 1.6] × speed where a whole number of periods allows.
float retimed(float speed, float time, float target, float period) {
  if (time < 0.5f) return speed;
  float k = std::round((speed * time - target) / period);
  float best = speed;
  float bestErr = INFINITY;
  for (float dk : {0.0f, 1.0f, -1.0f, 2.0f, -2.0f}) {
    float s = (target + (k + dk) * period) / time;
    if (s < 0.6f * speed || s > 1.6f * speed) continue;
    if (std::abs(s - speed) < bestErr) {
      best = s;
      bestErr = std::abs(s - speed);
    }
  }
  return best;
}

// Turbines beside the deck: rotor discs in the plane along the track, just outside the edge on
// the first levels, over the edge strip later.
Built turbines(const Site& s, BuildContext& c) {
  GameObject* root = siteRoot(c, s);
  const int side = c.rng->sign();
  const float inset = -0.8f + 2.2f * c.difficulty;  // rotor plane inside the edge, m
  const float hub = 5.8f - 1.4f * c.difficulty;
  auto* farm = root->addComponent<WindTurbineRotator>();
  farm->TurbineSpeed = (35 + 70 * c.difficulty) * c.rng->uniform(0.8f, 1.2f);
  for (int i = 0; i < 3; ++i) {
    const float z = float(i - 1) * 9;
    solid(node(root, numbered("Tower", i), {side * (s.width / 2 + 1.6f), 0, z}), {0.8f, 9, 0.8f},
          {0, hub - 4.5f, 0});
    GameObject* rotor =
        node(root, numbered("Rotor", i), {side * (s.width / 2 - inset), hub, z}, {c.rng->uniform(0, 120), 0, 0});
    kinematic(rotor);
    for (int b = 0; b < 3; ++b)
      solid(node(rotor, numbered("Blade", b), {0, 0, 0}, {120.0f * float(b), 0, 0}), {0.3f, 3.9f, 0.7f},
            {0, 2.2f, 0});
    farm->NumberOfTurbines.push_back(rotor);
  }
  return {root, s.origin, 14, false};
}

Built helix(const Site& s, BuildContext& c) {
  GameObject* root = siteRoot(c, s);
  GameObject* h = node(root, "Helix", {s.outer * (s.width / 2 + 3.5f), 0, 0});
  kinematic(h);
  h->addComponent<HelixModelRoate>()->HelixSpeed = (40 + 60 * c.difficulty) * float(c.rng->sign());
  solid(h, {0.6f, 9, 0.6f}, {0, 4.5f, 0});
  for (int k = 0; k < 8; ++k)
    solid(node(h, numbered("Step", k), {0, 0.9f + 0.95f * float(k), 0}, {0, 45.0f * float(k), 0}),
          {2.6f, 0.3f, 0.6f}, {1.1f, 0, 0});
  return {root, levelPoint(s, {s.outer * (s.width / 2 + 3.5f), 0, 0}), 3, false};
}

Built sign(const Site& s, BuildContext& c) {
  GameObject* root = siteRoot(c, s);
  const Vec3 at{s.outer * (s.width / 2 + 2.5f), 0, 0};
  solid(node(root, "Post", at), {0.3f, 4, 0.3f}, {0, 2, 0});
  GameObject* board = node(root, "Sign", at + Vec3(0, 4.8f, 0), {0, c.rng->uniform(0, 180), 0});
  kinematic(board);
  solid(board, {3, 1.5f, 0.2f});
  board->addComponent<AutoRotate>()->RotateValues = {0, 60 + 60 * c.difficulty, 0};
  return {root, levelPoint(s, at), 3, false};
}

// A prop hanging beside the track that spins on through a pause; no collider, it is scenery.
Built bullet(const Site& s, BuildContext& c) {
  GameObject* root = siteRoot(c, s);
  const Vec3 at{s.outer * (s.width / 2 + 4), 6, 0};
  GameObject* b = node(root, "Bullet", at);
  auto* swing = b->addComponent<RotationController>();
  swing->direction = {0, 0, 1};
  swing->Speed = 0.8f;
  swing->AngleToRotate = 12;
  swing->lastbullet = true;
  return {root, levelPoint(s, at), 2, false};
}

Built propellers(const Site& s, BuildContext& c) {
  GameObject* root = siteRoot(c, s);
  const float hub = 3.4f - 0.8f * c.difficulty, blade = 2.4f + 1.2f * c.difficulty;
  auto* spin = root->addComponent<RotatePropeller>();
  spin->Speed = (150 + 250 * c.difficulty) * float(c.rng->sign());
  for (int side : {-1, 1}) {
    // Where a full-width deck's edge would be, also beside a narrow section.
    const float x = side * (std::max(s.width, 10.0f) / 2 + 0.8f);
    solid(node(root, side < 0 ? "PostL" : "PostR", {x, 0, 0.5f}), {0.4f, hub + 3, 0.4f}, {0, (hub - 3) / 2, 0});
    GameObject* p = node(root, side < 0 ? "PropellerL" : "PropellerR", {x, hub, 0}, {0, 0, c.rng->uniform(0, 180)});
    kinematic(p);
    solid(p, {0.35f, 2 * blade, 0.2f});
    spin->ListOfRotatePropeller.push_back(p);
  }
  return {root, s.origin, std::max(s.width, 10.0f) / 2 + 0.8f + blade, false};
}

Built tanks(const Site& s, BuildContext& c) {
  GameObject* root = siteRoot(c, s);
  auto* spin = root->addComponent<RoundTankRotator>();
  spin->SpeedOfObject = (50 + 90 * c.difficulty) * float(c.rng->sign());
  for (int side : {-1, 1}) {
    GameObject* t = node(root, side < 0 ? "TankL" : "TankR", {side * (s.width / 2 - 1.2f), 0, side * 5.0f},
                         {0, c.rng->uniform(0, 360), 0});
    kinematic(t, 3000);
    prism(t, 1.0f, 0, 2.2f, 8);
    solid(node(t, "Fin", {0, 0, 0}), {1.0f, 1.0f, 0.3f}, {1.5f, 0.7f, 0});
    spin->NoOfRotateObj.push_back(t);
  }
  return {root, s.origin, 7.5f, false};
}

Built cube(const Site& s, BuildContext& c) {
  GameObject* root = siteRoot(c, s);
  const int side = c.rng->sign();
  const Vec3 at{side * (s.width / 2 - 1.6f), 0, 0};
  GameObject* block = node(root, "Cube", at, {0, c.rng->uniform(0, 90), 0});
  kinematic(block, 2000);
  solid(block, {2.2f, 2.2f, 2.2f}, {0, 1.1f, 0});
  auto* spin = root->addComponent<RotateCube>();
  spin->RotateObject = block;
  spin->SpeedOfObject = (40 + 90 * c.difficulty) * float(c.rng->sign());
  return {root, levelPoint(s, at), 2, false};
}

Built turntable(const Site& s, BuildContext& c) {
  GameObject* root = siteRoot(c, s);
  auto* spin = root->addComponent<FloorSegmentRotation>();
  spin->SpeedOfSegment = (15 + 35 * c.difficulty) * float(c.rng->sign());
  const int discs = c.difficulty < 0.5f ? 1 : 2;
  for (int i = 0; i < discs; ++i) {
    const float z = discs == 1 ? 0 : (i == 0 ? -4.5f : 4.5f);
    GameObject* disc = node(root, numbered("Disc", i), {0, 0, z}, {0, c.rng->uniform(0, 45), 0});
    kinematic(disc, 5000);
    prism(disc, 3.4f, -0.3f, 0.03f, 16);
    spin->FloorSegment.push_back(disc);
  }
  return {root, s.origin, discs == 1 ? 3.5f : 8, false};
}

// A rectangle of four waypoints in the level's axes around the site: `across` m out along the
// world axis most across the track, `along` m along the other. Legs run W4→W1 (-x), W1→W2 (+z),
// W2→W3 (+x), W3→W4 (-z).
struct Loop {
  std::array<Vec3, 4> w;  // W1..W4, level frame
  float perimeter;
  bool acrossIsX;
  float farMiddle = 0;  // metres round from W4 of the middle of the leg beside the track furthest from it
};
Loop loopAround(const Site& s, float reachOut, float halfAlong, float height) {
  const Vec3 f{std::sin(s.heading / 180 * kPi), 0, std::cos(s.heading / 180 * kPi)};
  const bool acrossIsX = std::abs(f.x) < std::abs(f.z);
  const float sinA = std::max(0.7f, acrossIsX ? std::abs(f.z) : std::abs(f.x));
  const float hA = reachOut / sinA, hB = halfAlong;
  const float hx = acrossIsX ? hA : hB, hz = acrossIsX ? hB : hA;
  const Vec3 o = s.origin + Vec3(0, height, 0);
  return {{o + Vec3(-hx, 0, -hz), o + Vec3(-hx, 0, hz), o + Vec3(hx, 0, hz), o + Vec3(hx, 0, -hz)},
          4 * (hx + hz),
          acrossIsX};
}

// The sine of the angle at which the track crosses a loop's legs across it.
float loopSin(const Site& s) {
  const float fx = std::sin(s.heading / 180 * kPi), fz = std::cos(s.heading / 180 * kPi);
  return std::max(0.7f, std::max(std::abs(fx), std::abs(fz)));
}

// A loop that crosses the track twice with most of it on one side: its near leg runs
// `nearOut` m beside the track in the direction the vehicle drives, its far leg `farOut` m out
// on the other side. A rider crosses the lane twice in quick succession, a few metres apart,
// and then leaves it open the whole way round the far side: one closure and one long opening
// per lap. A loop centred on the track opens the lane twice a lap, between crossings far apart
// along the path; a driver who sets off from the waiting spot meets each crossing at a moment
// that depends on how briskly it gets going, and the crossings' closures for a brisk and a
// gentle start leave slivers between them that count as openings too narrow to use.
Loop loopBeside(const Site& s, float nearOut, float farOut, float halfAlong, float height) {
  const Vec3 f{std::sin(s.heading / 180 * kPi), 0, std::cos(s.heading / 180 * kPi)};
  const bool acrossIsX = std::abs(f.x) < std::abs(f.z);
  const float sinA = loopSin(s);
  const float nearA = nearOut / sinA, farA = farOut / sinA, hA = 0.5f * (nearA + farA), hB = halfAlong;
  // Legs 2 (+z, at -x) and 4 (-z, at +x) run beside a track along z; legs 3 (+x, at +z) and
  // 1 (-x, at -z) beside a track along x. The near side is the one whose leg runs forward.
  const float forward = acrossIsX ? f.z : f.x;
  const float nearSide = acrossIsX ? (forward > 0 ? -1.0f : 1.0f) : (forward > 0 ? 1.0f : -1.0f);
  const float offset = nearSide * (nearA - hA);  // of the centre along the across axis
  const float hx = acrossIsX ? hA : hB, hz = acrossIsX ? hB : hA;
  const Vec3 o = s.origin + Vec3(acrossIsX ? offset : 0, height, acrossIsX ? 0 : offset);
  // Middles of legs 1..4, metres round from W4; the far leg is the one opposite the near one.
  const std::array<float, 4> middles = {hx, 2 * hx + hz, 3 * hx + 2 * hz, 4 * hx + 3 * hz};
  const int nearLeg = acrossIsX ? (forward > 0 ? 1 : 3) : (forward > 0 ? 2 : 0);
  return {{o + Vec3(-hx, 0, -hz), o + Vec3(-hx, 0, hz), o + Vec3(hx, 0, hz), o + Vec3(hx, 0, -hz)},
          4 * (hx + hz),
          acrossIsX,
          middles[std::size_t((nearLeg + 2) % 4)]};
}

// The place `metres` round the loop from W4 (the start of leg 1), and the leg it is on (0..3).
std::pair<Vec3, int> aroundLoop(const Loop& l, float metres) {
  metres = wrap(metres, l.perimeter);
  std::array<Vec3, 5> corners = {l.w[3], l.w[0], l.w[1], l.w[2], l.w[3]};
  for (int k = 0; k < 4; ++k) {
    float len = glm::distance(corners[k], corners[k + 1]);
    if (metres <= len || k == 3) return {corners[k] + (corners[k + 1] - corners[k]) * std::min(1.0f, metres / len), k};
    metres -= len;
  }
  return {l.w[3], 0};
}

// Where a loop rider that starts `metres` round from W4 is after `seconds` of frames, driving as
// the traffic behaviours do (straight at 10 m/s, corners taken exactly, leg 1 resumed a frame late).
float riderAfter(const Loop& l, float metres, float seconds) {
  auto [pos, leg] = aroundLoop(l, metres);
  std::array<bool, 4> legs{};
  legs[std::size_t(leg)] = true;
  const float dt = sw::rt::WorldConfig{}.frameSeconds;
  const long frames = std::lround(seconds / dt);
  for (long f = 0; f < frames; ++f)
    for (std::size_t k = 0; k < 4; ++k) {
      if (!legs[k]) continue;
      if (traffic::arrived(pos, l.w[k])) {
        for (std::size_t j = 0; j < 4; ++j) legs[j] = j == (k + 1) % 4;
        continue;
      }
      pos = sw::math::moveTowards(pos, l.w[k], kTrafficSpeed * dt);
    }
  // Back to metres round the loop from W4.
  std::array<Vec3, 5> corners = {l.w[3], l.w[0], l.w[1], l.w[2], l.w[3]};
  float best = 0, bestD = INFINITY, start = 0;
  for (int k = 0; k < 4; ++k) {
    Vec3 a = corners[k], b = corners[k + 1];
    float len = glm::distance(a, b);
    float t = std::clamp(glm::dot(pos - a, b - a) / (len * len), 0.0f, 1.0f);
    float d = glm::distance(pos, a + (b - a) * t);
    if (d < bestD) {
      bestD = d;
      best = start + t * len;
    }
    start += len;
  }
  return best;
}

template <class Handler>
void setLoop(Handler* h, GameObject* rider, GameObject* root, const Loop& l, float startMetres) {
  std::array<GameObject*, 4> w{};
  for (int k = 0; k < 4; ++k) {
    w[std::size_t(k)] = GameObject::create(numbered("W", k + 1), root);
    w[std::size_t(k)]->transform().setPosition(l.w[std::size_t(k)]);
  }
  h->TargetObject1 = w[0];
  h->TargetObject2 = w[1];
  h->TargetObject3 = w[2];
  h->TargetObject4 = w[3];
  auto [pos, leg] = aroundLoop(l, startMetres);
  h->_IsBoolTargetObject1 = leg == 0;
  h->_IsBoolTargetObject2 = leg == 1;
  h->_IsBoolTargetObject3 = leg == 2;
  h->_isBoolTargetObject4 = leg == 3;
  rider->transform().setPosition(pos);
}

// A start on the loop from which the rider is in the middle of its far leg when the vehicle
// passes.
float loopStart(const Loop& l, const Timing& t, float along, float fallback) {
  if (!t.known()) return fallback;
  const float seconds = t.framesTime(along);
  const float goal = l.farMiddle + t.shift(0.12f * l.perimeter);
  float start = wrap(goal - kTrafficSpeed * seconds, l.perimeter);
  for (int i = 0; i < 4; ++i) {
    float err = riderAfter(l, start, seconds) - goal;
    err = wrap(err + l.perimeter / 2, l.perimeter) - l.perimeter / 2;
    start = wrap(start - err, l.perimeter);
  }
  return start;
}

Built plane(const Site& s, BuildContext& c) {
  GameObject* root = siteRoot(c, s);
  const float height = 12 - 8.4f * c.difficulty;
  const Loop l = loopAround(s, s.width / 2 + 14, 6, height);
  GameObject* p = GameObject::create("Plane", root);
  kinematic(p, 1500);
  // The model: nose along -y, top along +z.
  solid(p, {1.2f, 6.5f, 1.2f});
  solid(node(p, "Wings", {0, -0.5f, 0}), {8.5f, 1.6f, 0.25f});
  solid(node(p, "Tail", {0, 2.8f, 0.3f}), {3, 0.8f, 0.2f});
  GameObject* prop = node(p, "Propeller", {0, -3.4f, 0}, {0, 0, 90});
  auto* h = p->addComponent<AIPlaneHandler>();
  h->AIWing = prop;
  h->SpeedOfWing = 900;
  setLoop(h, p, root, l, c.rng->uniform(0, l.perimeter));
  return {root, s.origin + Vec3(0, height, 0), glm::distance(l.w[0], l.w[2]) / 2 + 4.5f, false};
}

Built helicopter(const Site& s, BuildContext& c) {
  GameObject* root = siteRoot(c, s);
  const Vec3 forward = yaw(s.heading) * Vec3(0, 0, 1);
  const Vec3 start = s.origin + Vec3(0, 11, 0) + forward * 6.0f, end = start + forward * 70.0f + Vec3(0, 3, 0);
  GameObject* heli = GameObject::create("Helicopter", root);
  heli->transform().setPosition(start);
  heli->transform().setRotation(yaw(s.heading));
  kinematic(heli, 3000);
  solid(heli, {2.4f, 2.2f, 7});
  GameObject* rotor = node(heli, "MainRotor", {0, 1.5f, 0});
  GameObject* tail = node(heli, "TailRotor", {0.4f, 0.5f, -3.6f});
  auto* fly = heli->addComponent<MoveHeliCopter>();
  fly->HeliCopterStartPos = start;
  fly->HeliCopterEndPos = end;
  auto* wings = heli->addComponent<HelicopterWingsRotation>();
  wings->HelicopterWings = rotor;
  wings->BackSideWings = tail;
  wings->WingsSpeed = 720;
  volumeAhead(root, c, s.along - 12, s.width)->addComponent<HeliCopterMovement>();
  return {root, start, 5, false};
}

// Barrels that appear at the deck's edges as the vehicle arrives.
Built reveal(const Site& s, BuildContext& c) {
  GameObject* root = siteRoot(c, s);
  GameObject* barrels = node(root, "Barrels", {0, 0, 0});
  const float inset = 0.8f + 0.8f * c.difficulty;
  int n = 0;
  for (Vec3 at : {Vec3(-(s.width / 2 - inset), 0, 6), Vec3(s.width / 2 - inset, 0, 6),
                  Vec3(c.rng->sign() * (s.width / 2 - inset), 0, 9.5f)})
    solid(node(barrels, numbered("Barrel", n++), at), {1.1f, 1.4f, 1.1f}, {0, 0.7f, 0});
  volumeAhead(root, c, s.along - 14, s.width)->addComponent<AIHandler>()->AIObject = barrels;
  return {root, levelPoint(s, {0, 0, 7}), 6, false};
}

// Doors across the deck that open away from the vehicle when it is about 1.2 s off.
Built doors(const Site& s, BuildContext& c) {
  GameObject* root = siteRoot(c, s);
  for (int side : {-1, 1})
    solid(node(root, side < 0 ? "PostL" : "PostR", {side * (s.width / 2 + 0.35f), 0, 0}), {0.6f, 8, 0.6f});
  solid(node(root, "Lintel", {0, 4.3f, 0}), {s.width + 1.3f, 0.6f, 0.6f});
  // Turned round, so the leaves (which open towards their frame's -z) swing down the track.
  GameObject* frame = node(root, "Doors", {0, 0, 0}, {0, 180, 0});
  GameObject* left = node(frame, "LeftDoor", {-s.width / 2, 0, 0});
  GameObject* right = node(frame, "RightDoor", {s.width / 2, 0, 0});
  for (auto [leaf, dir] : {std::pair{left, 1.0f}, std::pair{right, -1.0f}}) {
    kinematic(leaf, 600);
    solid(leaf, {s.width / 2 - 0.05f, 3.2f, 0.25f}, {dir * s.width / 4, 1.6f, 0});
  }
  const float at = leadPoint(c.timing, s.along, 1.2f + 0.3f * float(c.timing.nudge));
  auto* open = volumeAhead(root, c, at, s.width)->addComponent<DoorOpenAnimation>();
  open->LeftDoor = left;
  open->RightDoor = right;
  return {root, s.origin, s.width / 2 + 0.5f, true};
}

// A boom across the deck that lifts, a block that slides in to the edge and a sign that lights up
// when the vehicle (tagged exactly "Player") is about 0.9 s off.
Built gate(const Site& s, BuildContext& c) {
  GameObject* root = siteRoot(c, s);
  solid(node(root, "Post", {-(s.width / 2 + 0.3f), 0, 0}), {0.4f, 1.3f, 0.4f}, {0, 0.65f, 0});
  GameObject* boom = node(root, "Boom", {-(s.width / 2 - 0.3f), 1.1f, 0});
  kinematic(boom, 300);
  solid(boom, {s.width - 0.6f, 0.35f, 0.35f}, {(s.width - 0.6f) / 2, 0, 0});
  auto* lift = boom->addComponent<ObjectRotateTo>();
  lift->TargetRot = {0, 0, 80};
  lift->AnimationType = sw::Ease::OutQuad;
  const int side = c.rng->sign();
  const float blockY = 0.8f + 7 * s.slope;
  GameObject* block = node(root, "Block", {side * (s.width / 2 + 3), blockY, 7});
  block->setActive(false);
  kinematic(block, 2000);
  solid(block, {2, 1.6f, 2.4f});
  auto* slide = block->addComponent<CubeMoveTo>();
  slide->TargetPos = {side * (s.width / 2 - 1.1f - 0.6f * c.difficulty), blockY, 7};
  slide->AnimationType = sw::Ease::OutQuad;
  GameObject* signBoard = node(root, "Sign", {0, 5.6f + 3 * s.slope, 3});
  signBoard->setActive(false);
  solid(signBoard, {4, 1.2f, 0.2f});
  const float at = leadPoint(c.timing, s.along, 0.9f + 0.3f * float(c.timing.nudge));
  auto* action = volumeAhead(root, c, at, s.width)->addComponent<CubeTriggerAction>();
  action->TargetScript = slide;
  action->TargetRotScript = lift;
  action->SetActiveTarget = signBoard;
  return {root, levelPoint(s, {0, 0, 3.5f}), 5.5f, true};
}

// The edges of a narrow section, as slabs that drop when anything comes onto them: the deck looks
// full width until a wheel strays.
Built crumble(const Site& s, BuildContext& c) {
  GameObject* root = siteRoot(c, s);
  const float edge = (10 - s.width) / 2 - 0.1f, length = 2 * s.halfLength - 0.6f;
  for (int side : {-1, 1}) {
    GameObject* slab = node(root, side < 0 ? "EdgeL" : "EdgeR", {side * (s.width / 2 + 0.1f + edge / 2), -0.5f, 0});
    kinematic(slab, 3000);
    solid(slab, {edge, 1, length});
    GameObject* touch = node(slab, "Touch", {0, 1.65f, 0});
    auto* v = touch->addComponent<sw::BoxCollider>();
    v->setSize({edge - 0.3f, 2, length - 0.4f});
    v->setIsTrigger(true);
    touch->addComponent<ConcreteHandler>();
  }
  (void)c;
  return {root, s.origin, std::sqrt(s.halfLength * s.halfLength + 25), false};
}

// A car that crosses on a road over the deck, timed to clear the lane before the vehicle comes.
Built crossing(const Site& s, BuildContext& c) {
  GameObject* root = siteRoot(c, s);
  const int from = c.rng->sign();
  const float out = s.width / 2 + 6;
  solid(node(root, "Road", {0, 0, 0}), {s.width + 2 * out - 8, 1, 5}, {0, -0.5f, 0});
  GameObject* car = node(root, "CrossCar", {from * out, 0, 0});
  kinematic(car, 1200);
  solid(car, {4.2f, 1.4f, 1.9f}, {0, 0.75f, 0});
  GameObject* end = node(root, "CrossEnd", {-from * out, 0, 0});
  // From its start to past the far side of the lane, car length included.
  const float clear = (out + kLaneHalfWidth + 2.1f + 0.5f) / kTrafficSpeed;
  const float margin = 0.7f - 0.35f * c.difficulty + 0.25f * float(c.timing.nudge);
  const float at = leadPoint(c.timing, s.along, clear + margin);
  auto* go = volumeAhead(root, c, at, s.width)->addComponent<AICarMoveHorizontally>();
  go->SourceObj = car;
  go->DestinationObj = end;
  return {root, s.origin, out + 2.5f, true};
}

// A flipper on the deck's edge that swings into the lane and out, about its post.
Built flipper(const Site& s, BuildContext& c) {
  GameObject* root = siteRoot(c, s);
  const int side = c.rng->sign();
  const float length = 4.3f;
  GameObject* arm = node(root, "Flipper", {side * (s.width / 2 - 0.3f), 0, -2});
  kinematic(arm, 1500);
  solid(arm, {0.4f, 1.0f, length}, {0, 0.6f, length / 2});
  auto* swing = arm->addComponent<RotationCOntroller_Obstacle>();
  swing->direction = {0, float(-side), 0};  // positive swings go inwards
  swing->AngleToRotate = 35 + 50 * c.difficulty;
  const float speed = (1.1f + 0.9f * c.difficulty) * c.rng->uniform(0.9f, 1.1f) * c.timing.calm;
  // Swung fully out (sine -1) as the vehicle passes.
  swing->Speed = c.timing.known()
                     ? retimed(speed, c.timing.passTime(s.along), 1.5f * kPi + c.timing.shift(0.35f), 2 * kPi)
                     : speed;
  const bool reaches = s.width / 2 - 0.3f - length * std::sin(swing->AngleToRotate / 180 * kPi) - 0.2f < kLaneHalfWidth;
  return {root, levelPoint(s, {side * (s.width / 2 - 1.5f), 0, 0}), 5, reaches};
}

// A bar spinning flat on the deck about a hub at the edge.
Built sweeper(const Site& s, BuildContext& c) {
  GameObject* root = siteRoot(c, s);
  const int side = c.rng->sign();
  const float r = 2.4f + 1.9f * c.difficulty;
  const float speed = (50 + 70 * c.difficulty) * float(c.rng->sign()) * c.timing.calm;
  // Lying along the track (yaw 90) as the vehicle passes; the bar is the same either way round.
  const float start = c.timing.known() ? wrap(90 - speed * c.timing.framesTime(s.along) + c.timing.shift(30), 180)
                                       : c.rng->uniform(0, 180);
  GameObject* hub = node(root, "Hub", {side * (s.width / 2 - 0.3f), 0, 0}, {0, start, 0});
  kinematic(hub, 2000);
  solid(hub, {2 * r, 0.8f, 0.4f}, {0, 0.6f, 0});
  solid(hub, {0.6f, 1.4f, 0.6f}, {0, 0.7f, 0});
  hub->addComponent<WheelRotation>()->SpeedOfWheel = speed;
  const bool reaches = s.width / 2 - 0.3f - r - 0.2f < kLaneHalfWidth;
  return {root, levelPoint(s, {side * (s.width / 2 - 0.3f), 0, 0}), r + 0.3f, reaches};
}

// A hammer on a rod that swings across the track under a gantry.
Built pendulum(const Site& s, BuildContext& c) {
  GameObject* root = siteRoot(c, s);
  gantry(root, s, 8.6f);
  GameObject* pivot = node(root, "Pendulum", {0, 8.4f, 0});
  kinematic(pivot, 2500);
  solid(node(pivot, "Rod", {0, -3.2f, 0}), {0.25f, 6.3f, 0.25f});
  solid(node(pivot, "Head", {0, -7.25f, 0}), {1.6f, 1.5f, 1.4f});
  auto* swing = pivot->addComponent<RotationController>();
  swing->direction = {0, 0, 1};
  swing->AngleToRotate = 32 + 26 * c.difficulty;
  const float speed = (1.2f + 0.9f * c.difficulty) * c.rng->uniform(0.9f, 1.1f) * c.timing.calm;
  // At one end of its swing (sine ±1) as the vehicle passes.
  swing->Speed =
      c.timing.known() ? retimed(speed, c.timing.passTime(s.along), 0.5f * kPi + c.timing.shift(0.3f), kPi) : speed;
  return {root, levelPoint(s, {0, 4, 0}), 8.5f, true};
}

// A blade turning across the track about a hub over the deck: one arm on the first levels, a bar
// through the hub later.
Built blade(const Site& s, BuildContext& c) {
  GameObject* root = siteRoot(c, s);
  const bool bar = c.difficulty > 0.55f;
  const float hub = 3.7f, arm = 3.35f;
  gantry(root, s, bar ? hub + arm + 0.5f : hub + 1.2f, -0.9f);
  const float speed = (bar ? 60 + 60 * c.difficulty : 70 + 90 * c.difficulty) * float(c.rng->sign()) * c.timing.calm;
  // Up (single arm) or level (bar) as the vehicle passes; the arm points down at 0 degrees.
  const float goal = bar ? 90 : 180;
  const float start =
      c.timing.known() ? wrap(goal - speed * c.timing.framesTime(s.along) + c.timing.shift(35), 360) : goal;
  GameObject* rotor = node(root, "Rotor", {0, hub, 0}, {0, 0, start});
  kinematic(rotor, 2000);
  if (bar)
    solid(rotor, {0.5f, 2 * arm, 0.6f});
  else
    solid(rotor, {0.5f, arm, 0.6f}, {0, -arm / 2, 0});
  auto* spin = root->addComponent<RotateObstacle>();
  spin->RotateObject = rotor;
  spin->SpeedOfObject = speed;
  return {root, levelPoint(s, {0, hub, 0}), arm + 0.5f, true};
}

// A block that slides back and forth across the deck.
Built slider(const Site& s, BuildContext& c) {
  GameObject* root = siteRoot(c, s);
  const int side = c.rng->sign();
  const float x0 = -side * (s.width / 2 - 1.1f);
  const float length = std::clamp(1.4f + (s.width - 3.6f) * c.difficulty * 1.1f, 1.4f, s.width - 2.2f);
  GameObject* block = node(root, "Slider", {x0, 0, 0});
  kinematic(block, 2500);
  solid(block, {1.8f, 1.4f, 1.8f}, {0, 0.7f, 0});
  auto* move = block->addComponent<ObstacleMovement>();
  move->direction = {float(side), 0, 0};
  move->Length = length;
  const float speed = (1.6f + 1.2f * c.difficulty) * c.rng->uniform(0.9f, 1.1f) * c.timing.calm;
  // Either end is out of the lane when the block's far end clears it; else only the start is.
  const float farEdge = std::abs(x0 + side * length) - 0.9f;
  const bool bothEnds = farEdge > kLaneHalfWidth + 0.3f;
  const float period = bothEnds ? length : 2 * length;
  move->Speed =
      c.timing.known() ? retimed(speed, c.timing.passTime(s.along), c.timing.shift(0.3f * length), period) : speed;
  const bool reaches = std::abs(x0) - length - 0.9f < kLaneHalfWidth || bothEnds;
  return {root, s.origin, s.width / 2, reaches};
}

// A car on a loop of roads that crosses the deck twice.
Built loopCar(const Site& s, BuildContext& c) {
  GameObject* root = siteRoot(c, s);
  // Its speed is the traffic's own: a calmer loop car goes further out on the far side, so the
  // lane stays open for longer each lap.
  // The near leg keeps the car's side 1.5 m off the deck's edge where the track runs across the
  // loop at a slant (its ends come closer to the track by the slant over the leg's half length).
  const float halfAlong = 2.2f, slant = std::sqrt(std::max(0.0f, 1 - loopSin(s) * loopSin(s)));
  const float nearOut = s.width / 2 + 2.4f + halfAlong * slant;
  const Loop l = loopBeside(s, nearOut, nearOut + kLoopFarExtra / c.timing.calm, halfAlong, 0);
  for (int k = 0; k < 4; ++k) {
    const Vec3 a = k == 0 ? l.w[3] : l.w[std::size_t(k - 1)], b = l.w[std::size_t(k)];
    GameObject* road = GameObject::create(numbered("Road", k + 1), root);
    road->transform().setPosition(0.5f * (a + b) - Vec3(0, 0.5f, 0));
    road->transform().setRotation({1, 0, 0, 0});
    const Vec3 span = glm::abs(b - a);
    solid(road, {span.x + 4.4f, 1, span.z + 4.4f});
  }
  GameObject* car = GameObject::create("LoopCar", root);
  kinematic(car, 1200);
  solid(car, {1.8f, 1.3f, kLoopCarLength}, {0, 0.75f, 0});
  auto* drive = car->addComponent<AICarHandler1>();
  setLoop(drive, car, root, l, loopStart(l, c.timing, s.along, c.rng->uniform(0, l.perimeter)));
  return {root, 0.5f * (l.w[0] + l.w[2]), glm::distance(l.w[0], l.w[2]) / 2 + 2.5f, true};
}

// Paddles on a drum across the track that sweep down to the deck.
Built paddles(const Site& s, BuildContext& c) {
  GameObject* root = siteRoot(c, s);
  const bool two = c.difficulty > 0.75f;
  const float hub = 4.3f;
  for (int side : {-1, 1})
    solid(node(root, side < 0 ? "PostL" : "PostR", {side * (s.width / 2 + 0.45f), 0, 0}), {0.5f, hub + 4, 0.5f},
          {0, hub / 2 - 2, 0});
  const float speed = (two ? 55 + 35 * c.difficulty : 55 + 60 * c.difficulty) * float(c.rng->sign()) * c.timing.calm;
  // Up (one paddle) or level (two) as the vehicle passes; a paddle points down at 0 degrees.
  const float goal = two ? 90 : 180;
  const float start =
      c.timing.known() ? wrap(goal - speed * c.timing.framesTime(s.along) + c.timing.shift(35), 360) : goal;
  // Turning about -x: the drum's start angle is a pitch of -start.
  GameObject* drum = node(root, "Drum", {0, hub, 0}, {-start, 0, 0});
  kinematic(drum, 3000);
  solid(drum, {s.width + 0.6f, 0.6f, 0.6f});
  for (int p = 0; p < (two ? 2 : 1); ++p)
    solid(node(drum, numbered("Paddle", p), {0, 0, 0}, {180.0f * float(p), 0, 0}), {s.width - 0.8f, 3.6f, 0.35f},
          {0, -2.0f, 0});
  auto* spin = root->addComponent<RotateCylinder>();
  spin->RotateObject = drum;
  spin->SpeedOfObject = speed;
  return {root, levelPoint(s, {0, hub, 0}), 4.5f, true};
}

// A slab over the deck that lowers onto it and lifts again.
Built crusher(const Site& s, BuildContext& c) {
  GameObject* root = siteRoot(c, s);
  gantry(root, s, 5.6f);
  const float length = 3.2f;
  GameObject* slab = node(root, "Crusher", {0, 0.05f, 0});
  kinematic(slab, 5000);
  solid(slab, {s.width - 1, 1.2f, 2.2f}, {0, 0.6f, 0});
  auto* move = slab->addComponent<ObstacleMovement>();
  move->direction = {0, 1, 0};
  move->Length = length;
  const float speed = (1.4f + 1.8f * c.difficulty) * c.rng->uniform(0.9f, 1.1f) * c.timing.calm;
  // At the top as the vehicle passes.
  move->Speed =
      c.timing.known() ? retimed(speed, c.timing.passTime(s.along), length + c.timing.shift(0.35f), 2 * length) : speed;
  return {root, levelPoint(s, {0, 2, 0}), s.width / 2 + 0.5f, true};
}

// One row per kind, in the order the placer draws them: the kinds that stand on the deck, the
// scenery beside the curves, then the air hazards the placer puts up by rules of its own.
constexpr KindRow kRows[] = {
    // On the first levels nothing stands in the lane; sweepers, flippers and sliders reach into it
    // as the levels go on.
    //  kind             name          builder     half  from  weights     where                                 timed
    {Kind::Sweeper,    "Sweeper",    sweeper,    5,    1,    3, 3,       OnDeck,                                true},
    {Kind::Turbines,   "Turbines",   turbines,   12,   1,    3, 1,       OnDeck,                                false},
    {Kind::Doors,      "Doors",      doors,      3,    1,    3, 1.5f,    OnDeck | OnCurve | OnRamp,             false},
    {Kind::Flipper,    "Flipper",    flipper,    5,    2,    3, 3,       OnDeck,                                true},
    {Kind::Gate,       "Gate",       gate,       8,    2,    3, 1.5f,    OnDeck | OnCurve | OnRamp,             false},
    {Kind::Slider,     "Slider",     slider,     3,    3,    2.5f, 24,   OnDeck,                                true},
    {Kind::Propellers, "Propellers", propellers, 3,    3,    2, 1.5f,    OnDeck | OnNarrow | OnCurve | OnRamp,  false},
    {Kind::Reveal,     "Reveal",     reveal,     10,   4,    2, 1,       OnDeck,                                false},
    {Kind::Cube,       "Cube",       cube,       3,    4,    2, 1,       OnDeck | OnCurve | OnRamp,             false},
    {Kind::Tanks,      "Tanks",      tanks,      7,    5,    2, 1,       OnDeck,                                false},
    {Kind::Crumble,    "Crumble",    crumble,    3,    5,    4, 4,       OnNarrow,                              false},
    {Kind::Crossing,   "Crossing",   crossing,   4,    6,    2, 2,       OnDeck,                                true},
    {Kind::Turntable,  "Turntable",  turntable,  8,    7,    1.5f, 1.5f, OnDeck,                                false},
    {Kind::Pendulum,   "Pendulum",   pendulum,   3,    8,    2, 6,       OnDeck | OnRamp,                       true},
    {Kind::Blade,      "Blade",      blade,      3,    10,   2, 3.5f,    OnDeck | OnRamp,                       true},
    {Kind::LoopCar,    "LoopCar",    loopCar,    9,    14,   1.5f, 2.5f, OnDeck,                                true},
    {Kind::Paddles,    "Paddles",    paddles,    3,    22,   1.5f, 2.5f, OnDeck,                                true},
    {Kind::Crusher,    "Crusher",    crusher,    3,    30,   1.5f, 2.5f, OnDeck | OnRamp,                       true},
    // Scenery beside the curves: it does not count towards a level's hazards.
    {Kind::Sign,       "Sign",       sign,       3,    1,    2, 1,       OnCurve,                               false, true},
    {Kind::Helix,      "Helix",      helix,      3,    2,    2, 1,       OnCurve,                               false, true},
    {Kind::Bullet,     "Bullet",     bullet,     3,    7,    1, 1,       OnCurve,                               false, true},
    // Over the track.
    {Kind::Plane,      "Plane",      plane,      9},
    {Kind::Helicopter, "Helicopter", helicopter, 3},
};

// Every kind has exactly one row.
constexpr bool oneRowEach() {
  for (std::size_t k = 0; k < kKindCount; ++k) {
    int n = 0;
    for (const KindRow& r : kRows) n += std::size_t(r.kind) == k;
    if (n != 1) return false;
  }
  return std::size(kRows) == kKindCount;
}
static_assert(oneRowEach(), "each kind of hazard needs exactly one row");

}  // namespace

std::span<const KindRow> kindRows() { return kRows; }

const KindRow& kindRow(Kind k) {
  for (const KindRow& r : kRows)
    if (r.kind == k) return r;
  return kRows[0];  // unreachable: every kind has a row
}

}  // namespace levelgen::hz
