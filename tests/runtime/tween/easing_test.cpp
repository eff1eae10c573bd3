// The 33 easing curves against values worked out by hand from their definitions.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/tween.h"
#include "runtime/tween/easing.h"

namespace {

using sw::rt::ease;

struct CurveCase {
  int index;
  const char* name;
  float atHalf;    // value at t = 0.5
  bool monotone;   // never decreases on [0, 1]
};

// At t = 0 every curve is 0; at t = 1 every curve is 1, except punch (0).
const CurveCase kCurves[] = {
    {0, "InQuad", 0.25f, true},
    {1, "OutQuad", 0.75f, true},
    {2, "InOutQuad", 0.5f, true},
    {3, "InCubic", 0.125f, true},
    {4, "OutCubic", 0.875f, true},
    {5, "InOutCubic", 0.5f, true},
    {6, "InQuart", 0.0625f, true},
    {7, "OutQuart", 0.9375f, true},
    {8, "InOutQuart", 0.5f, true},
    {9, "InQuint", 0.03125f, true},
    {10, "OutQuint", 0.96875f, true},
    {11, "InOutQuint", 0.5f, true},
    {12, "InSine", 0.29289322f, true},   // 1 - cos(pi/4)
    {13, "OutSine", 0.70710678f, true},  // sin(pi/4)
    {14, "InOutSine", 0.5f, true},
    {15, "InExpo", 0.03125f, true},      // 2^-5
    {16, "OutExpo", 0.96875f, true},
    {17, "InOutExpo", 0.5f, true},
    {18, "InCirc", 0.13397460f, true},   // 1 - sqrt(3/4)
    {19, "OutCirc", 0.86602540f, true},
    {20, "InOutCirc", 0.5f, true},
    {21, "Linear", 0.5f, true},
    {22, "Spring", 1.0f, false},         // cos(1.5 pi) = 0: crosses the end value mid-way
    {23, "InBounce", 0.234375f, false},  // 1 - out(0.5)
    {24, "OutBounce", 0.765625f, false}, // second arc: 7.5625 (0.5 - 1.5/2.75)^2 + 0.75
    {25, "InOutBounce", 0.5f, false},
    {26, "InBack", -0.0876975f, false},  // 2.70158/8 - 1.70158/4
    {27, "OutBack", 1.0876975f, false},
    {28, "InOutBack", 0.5f, false},
    {29, "InElastic", -0.015625f, false},  // -2^-5 sin(-pi/6 - 4 pi)
    {30, "OutElastic", 1.015625f, false},
    {31, "InOutElastic", 0.5f, false},
    {32, "Punch", 0.0f, false},          // sin(2 pi) = 0
};

TEST(Easing, EveryCurveStartsEndsAndPassesHalfWayAsDefined) {
  ASSERT_EQ(std::size(kCurves), static_cast<std::size_t>(sw::kEaseCount));
  for (const CurveCase& c : kCurves) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ease(c.index, 0.f), 0.f);
    EXPECT_NEAR(ease(c.index, 0.5f), c.atHalf, 2e-6f);
    EXPECT_EQ(ease(c.index, 1.f), c.index == 32 ? 0.f : 1.f);
    // The public entry point is the same curve.
    EXPECT_FLOAT_EQ(sw::Tween::evaluate(static_cast<sw::Ease>(c.index), 0.37f), ease(c.index, 0.37f));
    if (c.monotone) {
      float last = 0.f;
      for (int i = 1; i <= 1000; ++i) {
        const float v = ease(c.index, i / 1000.f);
        ASSERT_GE(v, last) << "decreases at t = " << i / 1000.f;
        last = v;
      }
    }
  }
}

TEST(Easing, ProgressOutsideTheUnitRangeIsClamped) {
  for (const CurveCase& c : kCurves) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ease(c.index, -0.5f), 0.f);
    EXPECT_EQ(ease(c.index, 3.f), ease(c.index, 1.f));
  }
  EXPECT_EQ(ease(99, 0.3f), 0.3f);  // unknown curves run linear
}

float peak(int index, float lo, float hi, bool highest) {
  float best = ease(index, lo);
  for (int i = 0; i <= 10000; ++i) {
    const float v = ease(index, lo + (hi - lo) * i / 10000.f);
    best = highest ? std::max(best, v) : std::min(best, v);
  }
  return best;
}

TEST(Easing, SpringOvershootsOnceAndSettlesOnTheEnd) {
  EXPECT_NEAR(peak(22, 0.f, 0.5f, true), 1.157f, 0.005f);
  EXPECT_GT(peak(22, 0.45f, 1.f, false), 0.98f);  // the dip after the overshoot is small
  EXPECT_NEAR(ease(22, 0.999f), 1.f, 1e-4f);       // no jump at the end
}

TEST(Easing, PunchSwingsToTheEndValueAndBackPastTheStart) {
  EXPECT_NEAR(peak(32, 0.f, 0.25f, true), 1.f, 1e-4f);
  EXPECT_LT(peak(32, 0.25f, 0.5f, false), -0.4f);
  // Each swing is smaller than the one before, and the shake dies out at the end.
  EXPECT_LT(peak(32, 0.5f, 0.75f, true), 0.3f);
  EXPECT_NEAR(ease(32, 0.999f), 0.f, 1e-4f);
}

TEST(Easing, OvershootingCurvesLeaveTheUnitRange) {
  EXPECT_LT(peak(26, 0.f, 1.f, false), -0.09f);  // back pulls back about 10 %
  EXPECT_GT(peak(27, 0.f, 1.f, true), 1.09f);
  EXPECT_GT(peak(30, 0.f, 1.f, true), 1.3f);     // elastic's first swing past the end
  EXPECT_LE(peak(24, 0.f, 1.f, true), 1.f);      // bounce touches the end but never passes it
  EXPECT_NEAR(ease(24, 1.f / 2.75f), 1.f, 1e-5f);
}

}  // namespace
