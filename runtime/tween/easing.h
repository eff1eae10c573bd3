#pragma once
// The easing curves, by their stored index (sw::Ease). Each maps progress t in [0, 1] to an
// eased fraction of the way from the start value to the end value. Inline so that the tween
// step loop compiles to one switch.
#include <cmath>
#include <numbers>

namespace sw::rt {

namespace curve {

inline constexpr float kPi = std::numbers::pi_v<float>;

inline float pow2(float x) { return x * x; }
inline float pow3(float x) { return x * x * x; }
inline float pow4(float x) { return pow2(pow2(x)); }
inline float pow5(float x) { return pow4(x) * x; }

// Polynomial in, out and in-out of degree n: t^n, its mirror 1 - (1 - t)^n, and the two halves
// joined at t = 0.5 (each half scaled to cover half the way).
template <float (*P)(float)>
inline float polyIn(float t) { return P(t); }
template <float (*P)(float)>
inline float polyOut(float t) { return 1.f - P(1.f - t); }
// kHalfScale = 2^(n-1): the in-half is 2^(n-1) t^n, the out-half its mirror.
template <float (*P)(float), int kHalfScale>
inline float polyInOut(float t) {
  return t < 0.5f ? float(kHalfScale) * P(t) : 1.f - P(-2.f * t + 2.f) * 0.5f;
}

inline float sineIn(float t) { return 1.f - std::cos(t * kPi * 0.5f); }
inline float sineOut(float t) { return std::sin(t * kPi * 0.5f); }
inline float sineInOut(float t) { return -(std::cos(kPi * t) - 1.f) * 0.5f; }

// Exponential: 2^(10 (t - 1)), which is not exactly 0 at t = 0, so the ends are pinned.
inline float expoIn(float t) { return t <= 0.f ? 0.f : std::exp2(10.f * t - 10.f); }
inline float expoOut(float t) { return t >= 1.f ? 1.f : 1.f - std::exp2(-10.f * t); }
inline float expoInOut(float t) {
  if (t <= 0.f) return 0.f;
  if (t >= 1.f) return 1.f;
  return t < 0.5f ? std::exp2(20.f * t - 10.f) * 0.5f : (2.f - std::exp2(-20.f * t + 10.f)) * 0.5f;
}

// Circular: a quarter circle, 1 - sqrt(1 - t^2).
inline float circIn(float t) { return 1.f - std::sqrt(1.f - t * t); }
inline float circOut(float t) { return std::sqrt(1.f - pow2(t - 1.f)); }
inline float circInOut(float t) {
  return t < 0.5f ? (1.f - std::sqrt(1.f - pow2(2.f * t))) * 0.5f
                  : (std::sqrt(1.f - pow2(-2.f * t + 2.f)) + 1.f) * 0.5f;
}

// Spring: 1 - (1 - t) e^(-5t) cos(3 pi t). A damped oscillation around the end value whose
// envelope (1 - t) e^(-5t) closes at t = 1, so it starts at 0, overshoots the end value by about
// 16 % near t = 0.27, dips under it by under 2 % near t = 0.6 and lands exactly on 1.
inline float spring(float t) { return 1.f - (1.f - t) * std::exp(-5.f * t) * std::cos(3.f * kPi * t); }

// Bounce: four parabolic arcs of 7.5625 t^2 touching 1 at t = 1/2.75, 2/2.75, 2.5/2.75 and 1,
// with heights 1, 1/4, 1/16 and 1/64 of a drop.
[[gnu::always_inline]] inline float bounceOut(float t) {
  constexpr float n = 7.5625f;
  constexpr float d = 2.75f;
  if (t < 1.f / d) return n * t * t;
  if (t < 2.f / d) { t -= 1.5f / d; return n * t * t + 0.75f; }
  if (t < 2.5f / d) { t -= 2.25f / d; return n * t * t + 0.9375f; }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}
inline float bounceIn(float t) { return 1.f - bounceOut(1.f - t); }
inline float bounceInOut(float t) {
  return t < 0.5f ? (1.f - bounceOut(1.f - 2.f * t)) * 0.5f : (1.f + bounceOut(2.f * t - 1.f)) * 0.5f;
}

// Back: the cubic (s + 1) t^3 - s t^2, which first pulls back by about 10 % (s = 1.70158);
// the in-out form uses s * 1.525 for the same pull on each half.
inline constexpr float kBack = 1.70158f;
inline float backIn(float t) { return (kBack + 1.f) * t * t * t - kBack * t * t; }
inline float backOut(float t) {
  const float u = t - 1.f;
  return 1.f + (kBack + 1.f) * u * u * u + kBack * u * u;
}
inline float backInOut(float t) {
  constexpr float s = kBack * 1.525f;
  return t < 0.5f ? (pow2(2.f * t) * ((s + 1.f) * 2.f * t - s)) * 0.5f
                  : (pow2(2.f * t - 2.f) * ((s + 1.f) * (t * 2.f - 2.f) + s) + 2.f) * 0.5f;
}

// Elastic: a sine of period p under an exponential envelope 2^(10 (t - 1)), phase-shifted by p/4
// so the envelope's end meets the end value; p = 0.3 of the duration, 0.45 for the in-out form
// (whose halves each last half the duration).
inline float elasticIn(float t) {
  constexpr float p = 0.3f;
  constexpr float s = p / 4.f;
  const float u = t - 1.f;
  return -std::exp2(10.f * u) * std::sin((u - s) * (2.f * kPi) / p);
}
inline float elasticOut(float t) {
  constexpr float p = 0.3f;
  constexpr float s = p / 4.f;
  return std::exp2(-10.f * t) * std::sin((t - s) * (2.f * kPi) / p) + 1.f;
}
inline float elasticInOut(float t) {
  constexpr float p = 0.3f * 1.5f;
  constexpr float s = p / 4.f;
  const float u = 2.f * t - 1.f;
  if (t < 0.5f) return -0.5f * std::exp2(10.f * u) * std::sin((u - s) * (2.f * kPi) / p);
  return 0.5f * std::exp2(-10.f * u) * std::sin((u - s) * (2.f * kPi) / p) + 1.f;
}

// Punch: C (1 - t)^2 sin(4 pi t). Two full oscillations under a closing parabolic envelope: the
// value leaves the start towards the end value, swings back past the start, and settles on the
// start at t = 1. C = 1.2851448 normalises the first swing so that it just reaches the end value
// (its peak, near t = 0.111, is 1).
inline float punch(float t) { return 1.2851448f * pow2(1.f - t) * std::sin(4.f * kPi * t); }

}  // namespace curve

// Curve `index` at t in [0, 1], without pinning the ends; for steps inside a pass, whose t is
// never an end. An index outside 0..32 is linear.
[[gnu::always_inline]] inline float curveAt(int index, float t) {
  using namespace curve;
  switch (index) {
    case 0: return polyIn<pow2>(t);
    case 1: return polyOut<pow2>(t);
    case 2: return polyInOut<pow2, 2>(t);
    case 3: return polyIn<pow3>(t);
    case 4: return polyOut<pow3>(t);
    case 5: return polyInOut<pow3, 4>(t);
    case 6: return polyIn<pow4>(t);
    case 7: return polyOut<pow4>(t);
    case 8: return polyInOut<pow4, 8>(t);
    case 9: return polyIn<pow5>(t);
    case 10: return polyOut<pow5>(t);
    case 11: return polyInOut<pow5, 16>(t);
    case 12: return sineIn(t);
    case 13: return sineOut(t);
    case 14: return sineInOut(t);
    case 15: return expoIn(t);
    case 16: return expoOut(t);
    case 17: return expoInOut(t);
    case 18: return circIn(t);
    case 19: return circOut(t);
    case 20: return circInOut(t);
    case 22: return spring(t);
    case 23: return bounceIn(t);
    case 24: return bounceOut(t);
    case 25: return bounceInOut(t);
    case 26: return backIn(t);
    case 27: return backOut(t);
    case 28: return backInOut(t);
    case 29: return elasticIn(t);
    case 30: return elasticOut(t);
    case 31: return elasticInOut(t);
    case 32: return punch(t);
    default: return t;  // 21 linear, and anything unknown
  }
}

// The eased fraction of curve `index` at progress t. t is clamped to [0, 1] and the ends are
// exact: 0 at t = 0, 1 at t = 1 (Punch: 0 at both). An index outside 0..32 is linear.
[[gnu::always_inline]] inline float ease(int index, float t) {
  if (t <= 0.f) return 0.f;
  if (t >= 1.f) return index == 32 ? 0.f : 1.f;
  return curveAt(index, t);
}

}  // namespace sw::rt
