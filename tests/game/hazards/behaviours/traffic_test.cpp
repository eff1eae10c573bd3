// The scripted traffic: waypoint loops, the crossing car and the appearing object.
#include <ostream>
#include <fmt/format.h>

#include "hazard_fixture.h"
#include "platform/time.h"

namespace hazard_test {
namespace {

// A 10 × 10 square: from (0, 0, 0) leg 1 runs to -x, leg 2 to +z, leg 3 to +x, leg 4 back to -z.
std::string squareLoop(const char* type, const char* flags, const char* extra = "") {
  // `flags` and `extra` are pasted after the last property of the component, so each must be empty
  // or begin with a comma. W4 lies at the mover's own start, which closes the loop. Both kinds get
  // a Wing child, though only the plane refers to it.
  return fmt::format(R"(
    {{"name": "W1", "position": [-10, 0, 0]}}, {{"name": "W2", "position": [-10, 0, 10]}},
    {{"name": "W3", "position": [0, 0, 10]}}, {{"name": "W4", "position": [0, 0, 0]}},
    {{"name": "Mover", "components": [{{"type": "{}", "TargetObject1": "/W1", "TargetObject2": "/W2",
       "TargetObject3": "/W3", "TargetObject4": "/W4"{}{}}}], "children": [{{"name": "Wing"}}]}})",
                     type, flags, extra);
}

// `headings` holds the Euler angles for legs 1 to 4 at indices 0 to 3, and `extra` the properties
// that only this kind needs.
struct LoopKind {
  const char* type;
  sw::Vec3 headings[4];
  const char* extra;
};
void PrintTo(const LoopKind& c, std::ostream* os) { *os << c.type; }


// The car simply faces along its leg: a yaw of -90 points it to -x. The plane's angles all include
// a pitch of -90, so its headings cannot be derived from the car's. PlaneWing takes the plane's
// row by index, so the order of the rows matters.
const LoopKind kLoops[] = {
    {"AICarHandler1", {{0, -90, 0}, {0, 0, 0}, {0, 90, 0}, {0, 180, 0}}, ""},
    {"AIPlaneHandler",
     {{-90, 0, -90}, {-90, 0, 0}, {-90, -90, -180}, {-90, 0, 180}},
     R"(, "AIWing": "/Mover/Wing", "SpeedOfWing": 90)"},
};

class WaypointLoop : public HazardScene, public ::testing::WithParamInterface<LoopKind> {
 protected:
  sw::Transform& mover() { return at("/Mover").transform(); }
};

TEST_P(WaypointLoop, DrivesTheSquareAtTenUnitsPerSecondWithEachLegsHeading) {
  const LoopKind& k = GetParam();
  load(squareLoop(k.type, R"(, "_IsBoolTargetObject1": true)", k.extra));
  // Frame by frame: 1/6 unit per frame at 60 frames per second.
  struct Sample {
    // Totals since the load, so the samples must be in ascending order: the loop below runs only
    // the difference from the previous one.
    int frame;  // frames run in total
    sw::Vec3 position;
    int leg;  // heading shown
  };
  // Leg 1 ends on frame 60; legs 2, 3 and 4 start on the frame that finds the car at their corner
  // (61, 121, 181) and move in it; leg 1 restarts on frame 241 and moves from 242.
  const Sample samples[] = {{1, {-1 / 6.0f, 0, 0}, 0},     {30, {-5, 0, 0}, 0},   {60, {-10, 0, 0}, 0},
                            {61, {-10, 0, 1 / 6.0f}, 1},   {90, {-10, 0, 5}, 1},  {120, {-10, 0, 10}, 1},
                            {121, {-59 / 6.0f, 0, 10}, 2}, {150, {-5, 0, 10}, 2}, {181, {0, 0, 59 / 6.0f}, 3},
                            {240, {0, 0, 0}, 3},           {241, {0, 0, 0}, 3},   {242, {-1 / 6.0f, 0, 0}, 0}};
  int ran = 0;
  for (const Sample& s : samples) {
    // At 1/6 unit a frame, a 10-unit leg takes 60 frames. Frame 121 already moves along leg 3,
    // from -10 to -59/6. Going from leg 4 to leg 1 costs a frame, so 240 and 241 show the same
    // place and heading.
    frames(s.frame - ran);
    ran = s.frame;
    EXPECT_LT(glm::distance(mover().position(), s.position), 1e-3f) << "frame " << s.frame;
    // Rotations are compared and not Euler angles, since different angles can describe the same
    // heading.
    EXPECT_LT(degreesBetween(mover().rotation(), sw::math::fromEuler(k.headings[s.leg])), 1e-3f) << "frame " << s.frame;
  }
}

TEST_P(WaypointLoop, StandsStillWhileTheTimeScaleIsZero) {
  const LoopKind& k = GetParam();
  // Starting with the second flag sends the mover straight from the origin towards W2, so the
  // pause is also checked away from leg 1.
  load(squareLoop(k.type, R"(, "_IsBoolTargetObject2": true)", k.extra));
  frames(10);
  sw::Time::setTimeScale(0);
  const sw::Vec3 p = mover().position();
  frames(20);
  EXPECT_EQ(mover().position(), p);
}

TEST_P(WaypointLoop, NeverMovesWhenNoLegIsSet) {
  const LoopKind& k = GetParam();
  load(squareLoop(k.type, "", k.extra));
  frames(120);
  EXPECT_EQ(mover().position(), sw::Vec3(0, 0, 0));
  EXPECT_LT(degreesBetween(mover().rotation(), sw::Quat{1, 0, 0, 0}), 1e-4f);
}

// Leg 1 takes the first 60 of the 120 frames. The other 60 check that the mover waits at W1 when
// the next waypoint is empty.
TEST_P(WaypointLoop, WaitsAtAMissingWaypointAndSaysSo) {
  const LoopKind& k = GetParam();
  load(fmt::format(R"({{"name": "W1", "position": [-10, 0, 0]}},
    {{"name": "Mover", "components": [{{"type": "{}", "TargetObject1": "/W1", "_IsBoolTargetObject1": true{}}}],
      "children": [{{"name": "Wing"}}]}})",
                   k.type, k.extra));
  frames(120);
  EXPECT_LT(glm::distance(mover().position(), sw::Vec3(-10, 0, 0)), 1e-4f);
  EXPECT_TRUE(sw::test::logged(sw::LogLevel::Warning, "waypoint 2, which is not set", logStart_));
}

// The same square deep in a level far from the origin, under a turned parent: the rider's world
// position, read back through the parent, lands on each corner only to the float precision of
// the coordinates there. It goes on round the loop all the same, lap after lap.
TEST_P(WaypointLoop, GoesOnRoundALoopFarFromTheOrigin) {
  const LoopKind& k = GetParam();
  load(fmt::format(R"({{"name": "Far", "position": [612.37, 41.3, -1234.56], "euler": [0, 33.3, 0], "children": [
    {{"name": "W1", "position": [-10, 0, 0]}}, {{"name": "W2", "position": [-10, 0, 10]}},
    {{"name": "W3", "position": [0, 0, 10]}}, {{"name": "W4", "position": [0, 0, 0]}},
    {{"name": "Mover", "components": [{{"type": "{}", "TargetObject1": "/Far/W1", "TargetObject2": "/Far/W2",
       "TargetObject3": "/Far/W3", "TargetObject4": "/Far/W4", "_IsBoolTargetObject1": true{}}}],
     "children": [{{"name": "Wing"}}]}}]}})",
                   k.type, std::string_view(k.extra).empty() ? "" : R"(, "AIWing": "/Far/Mover/Wing", "SpeedOfWing": 90)"));
  sw::Transform& rider = at("/Far/Mover").transform();
  const char* corners[] = {"/Far/W1", "/Far/W2", "/Far/W3", "/Far/W4"};
  // Three laps of 4 s: every corner is reached in turn, and the rider never stands still for
  // a second.
  int corner = 0, reached = 0;
  sw::Vec3 last = rider.position();
  for (int frame = 1; frame <= 3 * 240; ++frame) {
    frames(1);
    if (glm::distance(rider.position(), at(corners[corner]).transform().position()) < 0.05f) {  // within a third of a frame's travel
      ++reached;
      corner = (corner + 1) % 4;
    }
    if (frame % 60 == 0) {
      EXPECT_GT(glm::distance(rider.position(), last), 5.0f) << "second " << frame / 60;
      last = rider.position();
    }
  }
  EXPECT_GE(reached, 11);
}

INSTANTIATE_TEST_SUITE_P(CarAndPlane, WaypointLoop, ::testing::ValuesIn(kLoops),
                         [](const auto& info) { return std::string(info.param.type); });

using PlaneWing = HazardScene;

TEST_F(PlaneWing, SpinsAboutItsLeftAxis) {
  load(squareLoop("AIPlaneHandler", R"(, "_IsBoolTargetObject1": true)", kLoops[1].extra));
  frames(1);
  const sw::Quat before = at("/Mover/Wing").transform().localRotation();
  frames(60);
  // The wing's local rotation leaves out the turning of the mover itself. At a speed of 90, 60
  // frames make a quarter turn about local -x.
  const sw::Quat turned = glm::inverse(before) * at("/Mover/Wing").transform().localRotation();
  EXPECT_LT(degreesBetween(turned, sw::math::angleAxis(90, {-1, 0, 0})), 0.05f);
}

class CrossingCar : public HazardScene {
 protected:
  // Car and Far are 30 units apart, a crossing of 3 s at 10 units per second. Both are at z = 30,
  // well outside the trigger volume at the origin.
  void SetUp() override {
    HazardScene::SetUp();
    load(R"({"name": "Crossing", "position": [0, 0, 0], "components": [
         {"type": "BoxCollider", "size": [10, 4, 4], "isTrigger": true},
         {"type": "AICarMoveHorizontally", "SourceObj": "/Car", "DestinationObj": "/Far"}]},
       {"name": "Car", "position": [-15, 0, 30]}, {"name": "Far", "position": [15, 0, 30]})");
    frames(2);
  }
  sw::Vec3 car() { return at("/Car").transform().position(); }
  // Returns the visitor so that a test can take it out of the volume again.
  sw::GameObject& arrive(const std::string& tag) {
    sw::GameObject& v = visitor(tag);
    frames(1);
    place(v, {0, 1, 0});
    frames(1);
    return v;
  }
};

TEST_F(CrossingCar, WaitsForATagThatContainsPlayer) {
  arrive("Untagged");
  seconds(1);
  EXPECT_EQ(car(), sw::Vec3(-15, 0, 30));
}

TEST_F(CrossingCar, CrossesAtTenUnitsPerSecondAndStaysAtItsDestination) {
  sw::GameObject& v = arrive("Vehicle_Player");
  const float t0 = sw::Time::time();
  runUntil(t0 + 1.5f);
  // The car already moved during the last frame of arrive(), before t0 was read, hence the extra
  // 10/60 unit. After 1.5 s the expected x is about -15 + 15 + 0.17.
  EXPECT_NEAR(car().x, -15 + 10 * (sw::Time::time() - t0) + 10 / 60.0f, 0.2f);
  place(v, {0, -500, 0});  // the vehicle is gone; the car carries on
  // With the 1.5 s before, this makes 3.5 s, more than the crossing needs. The following 2 s check
  // that the car neither goes on nor turns back.
  seconds(2);
  EXPECT_EQ(car(), sw::Vec3(15, 0, 30));
  seconds(2);
  EXPECT_EQ(car(), sw::Vec3(15, 0, 30));
}

class AppearingObject : public HazardScene {
 protected:
  void SetUp() override {
    HazardScene::SetUp();
    load(R"({"name": "Reveal", "components": [{"type": "BoxCollider", "size": [10, 4, 4], "isTrigger": true},
         {"type": "AIHandler", "AIObject": "/Barrel"}]},
       {"name": "Barrel", "position": [0, 0, 20]})");
  }
};

TEST_F(AppearingObject, IsHiddenOnTheFirstFrameShownOnAnyEntryAndStaysShown) {
  // The barrel is loaded active, so it is the component that hides it, on the first frame.
  EXPECT_TRUE(at("/Barrel").activeSelf());
  frames(1);
  EXPECT_FALSE(at("/Barrel").activeSelf());
  // This volume does not look at tags, so an untagged visitor is enough.
  sw::GameObject& v = visitor("Untagged");
  frames(1);
  place(v, {0, 1, 0});
  frames(2);
  EXPECT_TRUE(at("/Barrel").activeSelf());
  // Leaving must not hide the barrel again.
  place(v, {0, -500, 0});
  frames(3);
  EXPECT_TRUE(at("/Barrel").activeSelf());
}

using AppearingSelf = HazardScene;

// Hiding its own object would take away the volume that has to be entered to show it again. The
// component must refuse and log a warning.
TEST_F(AppearingSelf, DoesNotHideItsOwnVolume) {
  load(R"({"name": "Reveal", "components": [{"type": "BoxCollider", "size": [10, 4, 4], "isTrigger": true},
       {"type": "AIHandler", "AIObject": "/Reveal"}]})");
  frames(2);
  EXPECT_TRUE(at("/Reveal").activeSelf());
  EXPECT_TRUE(sw::test::logged(sw::LogLevel::Warning, "would hide its own volume", logStart_));
}

}  // namespace
}  // namespace hazard_test
