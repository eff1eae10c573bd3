/*
 * Works out drag-free flight from a lip: the distance follows directly from the time in the air,
 * and the launch speed is found by bisecting that distance.
 */
#include "track/jump.h"

#include <cmath>

namespace sw::track {

namespace {
constexpr float kG = 9.81f;
}

float jumpDistance(float speed, float angleDegrees, float drop) {
  float a = angleDegrees * 0.017453292f;
  float vx = speed * std::cos(a), vy = speed * std::sin(a);
  float t = (vy + std::sqrt(vy * vy + 2 * kG * std::fmax(drop, 0.0f))) / kG;
  return vx * t;
}

float jumpLaunchSpeed(float distance, float angleDegrees, float drop) {
  float lo = 0, hi = 150;
  // Bisection works because distance grows with speed. If 150 m/s is still too slow, the answer
  // stays 150.
  for (int i = 0; i < 60; ++i) {
    float mid = 0.5f * (lo + hi);
    if (jumpDistance(mid, angleDegrees, drop) < distance) lo = mid;
    else hi = mid;
  }
  return hi;
}

}  // namespace sw::track
