#pragma once
// Vectors, rotations and colours as the game sees them. glm is the storage;
// the helpers below give the engine-style operations with angles in degrees.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace sw {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  friend bool operator==(const Color&, const Color&) = default;
};

// Coordinate frame: y is up, z is forward, x is right.
inline constexpr Vec3 kUp{0, 1, 0};
inline constexpr Vec3 kForward{0, 0, 1};
inline constexpr Vec3 kRight{1, 0, 0};

namespace math {

// Rotation from Euler angles in degrees, applied roll (z), then pitch (x), then yaw (y).
Quat fromEuler(Vec3 degrees);
// Euler angles in degrees, each in [0, 360), of a rotation built by fromEuler.
Vec3 toEuler(Quat q);
// Rotation that looks along `forward` with `up` as close to up as possible.
Quat lookRotation(Vec3 forward, Vec3 up = kUp);
Quat angleAxis(float degrees, Vec3 axis);

float lerp(float a, float b, float t);  // t clamped to [0, 1]
Vec3 lerp(Vec3 a, Vec3 b, float t);
Vec2 lerp(Vec2 a, Vec2 b, float t);
Color lerp(Color a, Color b, float t);
Quat slerp(Quat a, Quat b, float t);
float moveTowards(float current, float target, float maxDelta);
Vec3 moveTowards(Vec3 current, Vec3 target, float maxDelta);
// Moves each Euler angle the shortest way round, like an angle-aware lerp.
float lerpAngle(float a, float b, float t);
float deltaAngle(float current, float target);
float clamp(float v, float lo, float hi);
float distance(Vec3 a, Vec3 b);

}  // namespace math
}  // namespace sw
