// The touch orbit camera on a rig built from scene text, driven by touches queued through the
// console's touch command as a device would deliver them.
#include <ostream>
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <cmath>
#include <vector>

#include "level/camera_touch_movement_control.h"
#include "platform/input.h"
#include "runtime/core/scene_manager_impl.h"
#include "support/game_fixture.h"

namespace cameras_test {
namespace {

class OrbitCamera : public sw::test::EngineTest {
 protected:
  // A pivot at `position` turned to `euler`, its camera 10 m behind it, under a parent at the
  // origin; `fields` are extra members of the rig's component.
  void load(const std::string& euler = "[45, 0, 0]", const std::string& fields = "",
            const std::string& position = "[0, 0, 0]") {
    world().scenes().setSource("Scn_Menu", fmt::format(R"({{"name": "Scn_Menu", "objects": [
      {{"name": "Stage", "children": [
        {{"name": "Pivot", "position": {2}, "euler": {0},
          "components": [{{"type": "CameraTouchMovementControl"{1}}}],
          "children": [{{"name": "Camera", "position": [0, 0, -10], "components": [{{"type": "Camera"}}]}}]}}]}}]}})",
                                                       euler, fields.empty() ? "" : ", " + fields, position));
    std::string error;
    ASSERT_TRUE(world().scenes().loadNow(1, &error)) << error;
    frames(1);
    ASSERT_NE(CameraTouchMovementControl::Instance, nullptr);
  }
  CameraTouchMovementControl& rig() { return *CameraTouchMovementControl::Instance; }
  sw::Transform& pivot() { return rig().transform(); }
  float yaw() { return pivot().eulerAngles().y; }
  float pitch() { return pivot().eulerAngles().x; }
  // Queues one touch event; the rig sees it in the next frame.
  void touch(int finger, float x, float y, const char* phase) {
    auto r = command(fmt::format("touch {} {} {} {}", finger, x, y, phase));
    ASSERT_EQ(r.code, sw::rt::CommandResult::Ok) << r.message;
  }
  // Yaw change over one frame, degrees, the short way round.
  float yawStep() {
    const float before = yaw();
    frames(1);
    return sw::math::deltaAngle(before, yaw());
  }
  float pitchStep() {
    const float before = pitch();
    frames(1);
    return pitch() - before;
  }
};

struct Drag {
  const char* name;
  float dx, dy;           // pixels in one frame
  float yawSpeed;         // degrees per frame set by the drag, before damping
  float pitchSpeed;
};
void PrintTo(const Drag& c, std::ostream* os) { *os << c.name; }


class OrbitDrag : public OrbitCamera, public ::testing::WithParamInterface<Drag> {};

TEST_P(OrbitDrag, SetsTheSpeedThenCoastsWithDamping) {
  const Drag& d = GetParam();
  load();
  touch(0, 900, 500, "began");
  EXPECT_FLOAT_EQ(yawStep(), 0) << "the first sample only records the finger";
  touch(0, 900 + d.dx, 500 + d.dy, "moved");
  const float startPitch = pitch();
  const float startYaw = yaw();
  frames(1);
  // The speed of the drag frame is already damped once: yaw by 0.95, pitch by 0.9 per frame.
  EXPECT_NEAR(rig().yawSpeed(), d.yawSpeed * 0.95f, 1e-4f);
  EXPECT_NEAR(rig().pitchSpeed(), d.pitchSpeed * 0.9f, 1e-4f);
  EXPECT_NEAR(sw::math::deltaAngle(startYaw, yaw()), d.yawSpeed * 0.95f, 2e-3f);
  EXPECT_NEAR(pitch() - startPitch, -d.pitchSpeed * 0.9f, 2e-3f) << "dragging up lowers the pitch";
  touch(0, 900 + d.dx, 500 + d.dy, "ended");
  for (int k = 2; k <= 8; ++k) {
    const float before = pitch();
    const float step = yawStep();
    EXPECT_NEAR(step, d.yawSpeed * std::pow(0.95f, float(k)), 2e-3f) << "frame " << k;
    EXPECT_NEAR(pitch() - before, -d.pitchSpeed * std::pow(0.9f, float(k)), 2e-3f) << "frame " << k;
  }
}

INSTANTIATE_TEST_SUITE_P(Drags, OrbitDrag,
                         ::testing::Values(Drag{"Right100", 100, 0, 10, 0}, Drag{"Left100", -100, 0, -10, 0},
                                           Drag{"Up50", 0, 50, 0, 5}, Drag{"Down50", 0, -50, 0, -5},
                                           Drag{"Diagonal", 40, -30, 4, -3}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(OrbitCamera, AHundredPixelDragRightTurnsTenNineAndAHalfNinePointZeroTwoFive) {
  load("[45, 30, 0]");
  touch(0, 900, 500, "began");
  frames(1);
  touch(0, 1000, 500, "moved");
  frames(1);
  // 10 degrees per frame set by the drag, damped at once and on every later frame.
  const std::vector<float> speeds{9.5f, 9.025f, 8.57375f, 8.1450625f, 7.737809f};
  EXPECT_NEAR(rig().yawSpeed(), speeds[0], 1e-4f);
  touch(0, 1000, 500, "ended");
  for (std::size_t i = 1; i < speeds.size(); ++i) {
    const float step = yawStep();
    EXPECT_NEAR(rig().yawSpeed(), speeds[i], 1e-4f);
    EXPECT_NEAR(step, speeds[i], 2e-3f);
  }
  EXPECT_NEAR(yaw(), 30 + 9.5f + 9.025f + 8.57375f + 8.1450625f + 7.737809f, 5e-3f);
}

struct PitchCase {
  const char* name;
  float startPitch;
  float dy;  // one-frame drag, pixels
  float first;  // pitch after the drag frame
};
void PrintTo(const PitchCase& c, std::ostream* os) { *os << c.name; }


class OrbitPitchLimits : public OrbitCamera, public ::testing::WithParamInterface<PitchCase> {};

TEST_P(OrbitPitchLimits, PitchStaysBetweenTenAndEighty) {
  const PitchCase& c = GetParam();
  load(fmt::format("[{}, 0, 0]", c.startPitch));
  EXPECT_GE(pitch(), 10 - 1e-3f);
  EXPECT_LE(pitch(), 80 + 1e-3f);
  touch(0, 900, 500, "began");
  frames(1);
  touch(0, 900, 500 + c.dy, "moved");
  frames(1);
  EXPECT_NEAR(pitch(), c.first, 2e-3f);
  touch(0, 900, 500 + c.dy, "ended");
  for (int i = 0; i < 40; ++i) {
    frames(1);
    ASSERT_GE(pitch(), 10 - 1e-3f) << "frame " << i;
    ASSERT_LE(pitch(), 80 + 1e-3f) << "frame " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OrbitPitchLimits,
    ::testing::Values(PitchCase{"UpPastTheTop", 45, 2000, 10}, PitchCase{"DownPastTheBottom", 45, -2000, 80},
                      PitchCase{"UpToTheLimit", 19, 100, 10}, PitchCase{"JustInside", 40, 100, 31},
                      PitchCase{"StartsBelowTheRange", 0, 0, 10}, PitchCase{"StartsAboveTheRange", 85, 0, 80}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(OrbitCamera, TwoFingersDoNotTurnTheRig) {
  load();
  const float startYaw = yaw(), startPitch = pitch();
  touch(0, 600, 400, "began");
  touch(1, 1200, 400, "began");
  frames(1);
  touch(0, 700, 500, "moved");
  touch(1, 1300, 500, "moved");
  frames(1);
  EXPECT_TRUE(rig().multiTouch()) << "recorded";
  EXPECT_FALSE(rig().singleTouch());
  EXPECT_FLOAT_EQ(yaw(), startYaw);
  EXPECT_NEAR(pitch(), startPitch, 1e-4f);
  // One finger leaves the band: the pair is no longer recorded.
  touch(1, 0, 500, "moved");
  frames(1);
  EXPECT_FALSE(rig().multiTouch());
}

TEST_F(OrbitCamera, ASecondFingerStopsAOneFingerDrag) {
  load();
  touch(0, 900, 500, "began");
  frames(1);
  touch(0, 950, 500, "moved");
  frames(1);
  EXPECT_NEAR(rig().yawSpeed(), 4.75f, 1e-4f);
  // The second finger lands in the frame the first moves another 100 pixels.
  touch(0, 1050, 500, "moved");
  touch(1, 300, 300, "began");
  frames(1);
  EXPECT_NEAR(rig().yawSpeed(), 4.75f * 0.95f, 1e-4f) << "only coasting";
  // The second finger lifts; the first carries on but no longer drives the rig.
  touch(1, 300, 300, "ended");
  touch(0, 1150, 500, "moved");
  frames(1);
  touch(0, 1250, 500, "moved");
  frames(1);
  EXPECT_FALSE(rig().singleTouch());
  EXPECT_NEAR(rig().yawSpeed(), 4.75f * std::pow(0.95f, 3.0f), 1e-4f);
  // A new touch drives it again.
  touch(0, 1250, 500, "ended");
  frames(1);
  touch(2, 500, 500, "began");
  frames(1);
  touch(2, 520, 500, "moved");
  frames(1);
  EXPECT_NEAR(rig().yawSpeed(), 2.0f * 0.95f, 1e-4f);
}

struct Threshold {
  const char* name;
  float dx;
  float speed;  // yaw speed after the frame
};
void PrintTo(const Threshold& c, std::ostream* os) { *os << c.name; }


class OrbitThreshold : public OrbitCamera, public ::testing::WithParamInterface<Threshold> {};

TEST_P(OrbitThreshold, MovementsOfAHundredthOfAPixelOrLessKeepTheSpeed) {
  const Threshold& c = GetParam();
  load();
  touch(0, 900, 500, "began");
  frames(1);
  touch(0, 1000, 500, "moved");
  frames(1);
  ASSERT_NEAR(rig().yawSpeed(), 9.5f, 1e-4f);
  touch(0, 1000 + c.dx, 500, c.dx == 0 ? "stationary" : "moved");
  frames(1);
  EXPECT_NEAR(rig().yawSpeed(), c.speed, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Cases, OrbitThreshold,
                         ::testing::Values(Threshold{"Still", 0, 9.025f}, Threshold{"HalfAHundredth", 0.005f, 9.025f},
                                           Threshold{"BackHalfAHundredth", -0.005f, 9.025f},
                                           Threshold{"TwoHundredths", 0.02f, 0.002f * 0.95f},
                                           Threshold{"BackOnePixel", -1, -0.1f * 0.95f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(OrbitCamera, TouchesOutsideTheScreenBandAreIgnored) {
  load();
  const float startYaw = yaw();
  touch(0, 0, 500, "began");  // the band is strictly between 0 and the screen width
  frames(1);
  touch(0, 100, 500, "moved");
  frames(1);
  EXPECT_FALSE(rig().singleTouch());
  EXPECT_FLOAT_EQ(yaw(), startYaw);
  // A drag that runs off the right edge stops there.
  touch(0, 100, 500, "ended");
  frames(1);
  touch(1, float(sw::Screen::width()) - 50, 500, "began");
  frames(1);
  touch(1, float(sw::Screen::width()) + 50, 500, "moved");
  frames(1);
  EXPECT_FALSE(rig().singleTouch());
  EXPECT_FLOAT_EQ(rig().yawSpeed(), 0);
}

TEST_F(OrbitCamera, RollIsZeroAndThePivotEasesToItsParentsOrigin) {
  load("[30, 40, 25]", "", "[0, 0, 10]");
  EXPECT_NEAR(pivot().eulerAngles().z, 0, 1e-3f);
  // The first frame already moved it by 2/60 of the way.
  EXPECT_NEAR(pivot().localPosition().z, 10 * (1 - 2.0f / 60), 1e-3f);
  frames(1);
  EXPECT_NEAR(pivot().localPosition().z, 10 * std::pow(1 - 2.0f / 60, 2.0f), 1e-3f);
  seconds(5);
  EXPECT_LT(glm::length(pivot().localPosition()), 0.02f);
  EXPECT_EQ(rig().cameraObject(), pivot().gameObject().child(0));
}

TEST_F(OrbitCamera, ResetRotationWheneverEnabledOnlyWhenAsked) {
  load("[30, 40, 0]", R"("Is_ResetRot": true)");
  EXPECT_NEAR(yaw(), 0, 1e-3f) << "zeroed when enabled, then the pitch is held at its minimum";
  EXPECT_NEAR(pitch(), 10, 1e-3f);
  pivot().setEulerAngles({50, 70, 0});
  rig().setEnabled(false);
  rig().setEnabled(true);
  frames(1);
  EXPECT_NEAR(yaw(), 0, 1e-3f);
  EXPECT_NEAR(pitch(), 10, 1e-3f);

  load("[30, 40, 0]");
  EXPECT_NEAR(yaw(), 40, 1e-3f);
  EXPECT_NEAR(pitch(), 30, 1e-3f);
  rig().setEnabled(false);
  rig().setEnabled(true);
  frames(1);
  EXPECT_NEAR(yaw(), 40, 1e-3f);
}

}  // namespace
}  // namespace cameras_test
