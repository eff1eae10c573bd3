/*
 * Converts between quaternions and Euler angles, builds orientations, and blends or steps numbers,
 * vectors, colours and angles. Angles cross the interface in degrees and become radians just
 * before the glm and trigonometric calls. Blend factors are clamped to [0, 1], so a factor of 1.5
 * gives the second end rather than going past it. The functions keep no state.
 */
#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "platform/math.h"

namespace sw::math {
namespace {
// fmod keeps the sign of its input, so -90 stays -90 and then becomes 270. A result within 1e-4 of
// 360 becomes 0, which stops rounding noise from turning a zero angle into 359.9999.
float wrap360(float a) {
  a = std::fmod(a, 360.0f);
  if (a < 0) a += 360.0f;
  if (a >= 360.0f - 1e-4f) a = 0;
  return a;
}
}  // namespace

Quat fromEuler(Vec3 d) {
  Vec3 r = glm::radians(d);
  Quat qy = glm::angleAxis(r.y, kUp);
  Quat qx = glm::angleAxis(r.x, kRight);
  Quat qz = glm::angleAxis(r.z, kForward);
  // The rightmost factor acts first: roll, then pitch, then yaw. toEuler depends on this order.
  return qy * qx * qz;
}

Vec3 toEuler(Quat q) {
  // Inverse of fromEuler (R = Ry * Rx * Rz): pitch from the forward axis' height.
  glm::mat3 m = glm::mat3_cast(glm::normalize(q));
  // m[col][row]; R(1,2) = -sin(pitch)
  float sp = -m[2][1];
  // Rounding can leave the sine just past 1, where asin returns NaN.
  sp = std::clamp(sp, -1.0f, 1.0f);
  float pitch = std::asin(sp);
  float yaw, roll;
  if (std::abs(sp) < 0.9999f) {
    yaw = std::atan2(m[2][0], m[2][2]);
    roll = std::atan2(m[0][1], m[1][1]);
  } else {
    // Near straight up or down, yaw and roll turn about the same axis and cannot be told apart, so
    // yaw takes both: pitch 90, yaw 30, roll 10 comes back as yaw 20, roll 0.
    yaw = std::atan2(-m[0][2], m[0][0]);
    roll = 0;
  }
  return {wrap360(glm::degrees(pitch)), wrap360(glm::degrees(yaw)), wrap360(glm::degrees(roll))};
}

Quat lookRotation(Vec3 forward, Vec3 up) {
  if (glm::length(forward) < 1e-6f) return Quat{1, 0, 0, 0};
  Vec3 f = glm::normalize(forward);
  Vec3 r = glm::cross(up, f);
  if (glm::length(r) < 1e-6f) r = glm::cross(Vec3{0, 0, 1} == f ? Vec3{1, 0, 0} : Vec3{0, 0, 1}, f);
  r = glm::normalize(r);
  Vec3 u = glm::cross(f, r);
  glm::mat3 m(r, u, f);  // columns: right, up, forward
  return glm::normalize(glm::quat_cast(m));
}

Quat angleAxis(float degrees, Vec3 axis) { return glm::angleAxis(glm::radians(degrees), glm::normalize(axis)); }

float lerp(float a, float b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }
Vec3 lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }
Vec2 lerp(Vec2 a, Vec2 b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }
Color lerp(Color a, Color b, float t) {
  return {lerp(a.r, b.r, t), lerp(a.g, b.g, t), lerp(a.b, b.b, t), lerp(a.a, b.a, t)};
}
Quat slerp(Quat a, Quat b, float t) { return glm::slerp(a, b, std::clamp(t, 0.0f, 1.0f)); }

float moveTowards(float current, float target, float maxDelta) {
  if (std::abs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}
Vec3 moveTowards(Vec3 current, Vec3 target, float maxDelta) {
  Vec3 d = target - current;
  float len = glm::length(d);
  if (len <= maxDelta || len == 0.0f) return target;
  return current + d / len * maxDelta;
}
float deltaAngle(float current, float target) {
  // Takes the shorter way round: from 350 to 10 the difference is -340, which becomes +20.
  float d = std::fmod(target - current, 360.0f);
  if (d > 180.0f) d -= 360.0f;
  if (d < -180.0f) d += 360.0f;
  return d;
}
// The result is not wrapped: halfway from 350 to 10 is 360, not 0.
float lerpAngle(float a, float b, float t) { return a + deltaAngle(a, b) * std::clamp(t, 0.0f, 1.0f); }
float clamp(float v, float lo, float hi) { return std::clamp(v, lo, hi); }
float distance(Vec3 a, Vec3 b) { return glm::length(a - b); }

}  // namespace sw::math
