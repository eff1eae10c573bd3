// The lane hazards' forecasts: the pose a hazard says its part will have at a later game time is
// the pose its own time rule gives it then.
#include <ostream>
#include <vector>

#include "hazard_fixture.h"
#include "platform/lane_hazard.h"
#include "platform/time.h"
#include "runtime/core/world.h"

namespace hazard_test {
namespace {

struct ForecastCase {
  const char* name;
  const char* objects;  // the scene; the hazard's behaviour sits on an object named "Hazard"
  float after;          // s of game time to run on from the moment of the forecast
  // What a step of the rule's own clock can move it (physics steps of 0.02 s for the rules that
  // follow game time, frames for the rest; a loop's corners cost up to a frame's travel each).
  float metres;
  float degrees;
};
void PrintTo(const ForecastCase& c, std::ostream* os) { *os << c.name; }

const ForecastCase kCases[] = {
    // Under a turned parent, so the forecast must go through the parent's frame.
    {"sliding block", R"({"name": "Rail", "position": [5, 1, 0], "euler": [0, 90, 0], "children": [
        {"name": "Hazard", "position": [1, 0, 2],
         "components": [{"type": "ObstacleMovement", "Speed": 2.3, "Length": 3, "direction": [1, 0.5, 0]}]}]})",
     2.7f, 0.06f, 0.01f},
    {"swing", R"({"name": "Hazard", "euler": [0, 30, 0], "components": [
        {"type": "RotationCOntroller_Obstacle", "direction": [0, 1, 0], "Speed": 1.7, "AngleToRotate": 60}]})",
     1.9f, 1e-3f, 2.1f},
    {"continuous swing", R"({"name": "Hazard", "euler": [10, 0, 0], "components": [
        {"type": "RotationController", "direction": [0, 0, 3], "Speed": 0.5, "isConinues": true}]})",
     1.3f, 1e-3f, 1.6f},
    {"sweeper", R"({"name": "Base", "euler": [0, 45, 0], "children": [{"name": "Hazard", "euler": [0, 20, 0],
        "components": [{"type": "WheelRotation", "SpeedOfWheel": 115}]}]})",
     2.2f, 1e-3f, 0.05f},
    {"blade", R"({"name": "Hazard", "components": [{"type": "RotateObstacle", "SpeedOfObject": -140,
        "RotateObject": "/Hazard/Rotor"}], "children": [{"name": "Rotor", "position": [0, 3, 0]}]})",
     1.6f, 1e-3f, 0.05f},
    {"paddles", R"({"name": "Hazard", "components": [{"type": "RotateCylinder", "SpeedOfObject": 75,
        "RotateObject": "/Hazard/Drum"}], "children": [{"name": "Drum", "euler": [-30, 0, 0]}]})",
     3.1f, 1e-3f, 0.05f},
    // Round two corners of a 10 x 6 loop.
    {"loop car", R"({"name": "W1", "position": [-10, 0, 0]}, {"name": "W2", "position": [-10, 0, 6]},
        {"name": "W3", "position": [0, 0, 6]}, {"name": "W4", "position": [0, 0, 0]},
        {"name": "Hazard", "position": [-4, 0, 0], "components": [{"type": "AICarHandler1", "TargetObject1": "/W1",
         "TargetObject2": "/W2", "TargetObject3": "/W3", "TargetObject4": "/W4", "_IsBoolTargetObject1": true}]})",
     1.9f, 0.35f, 0.01f},
    {"crossing car on its way", R"({"name": "Hazard", "components": [{"type": "AICarMoveHorizontally",
        "_IsMove": true, "SourceObj": "/Car", "DestinationObj": "/End"}]},
        {"name": "Car", "position": [8, 0, 0]}, {"name": "End", "position": [-8, 0, 3]})",
     0.9f, 0.02f, 0.01f},
    {"crossing car not started", R"({"name": "Hazard", "components": [{"type": "AICarMoveHorizontally",
        "SourceObj": "/Car", "DestinationObj": "/End"}]},
        {"name": "Car", "position": [8, 0, 0]}, {"name": "End", "position": [-8, 0, 3]})",
     2.0f, 1e-4f, 0.01f},
};

class Forecast : public HazardScene, public ::testing::WithParamInterface<ForecastCase> {};

sw::LaneHazard* hazardIn(const std::vector<sw::GameObject*>& objects) {
  for (sw::GameObject* o : objects) {
    if (o->name() == "Hazard")
      for (const auto& c : o->components())
        if (auto* h = dynamic_cast<sw::LaneHazard*>(c.get())) return h;
    if (auto* h = hazardIn(o->children())) return h;
  }
  return nullptr;
}

sw::LaneHazard* hazardOn(sw::GameObject& o) { return hazardIn({&o}); }

TEST_P(Forecast, ThePoseForecastIsThePoseReached) {
  const ForecastCase& c = GetParam();
  load(c.objects);
  runUntil(0.8f);  // started, and moved a while
  sw::LaneHazard* hazard = nullptr;
  for (const char* root : {"/Hazard", "/Rail", "/Base"})
    if (!hazard && sw::GameObject::findPath(root)) hazard = hazardOn(*sw::GameObject::findPath(root));
  ASSERT_NE(hazard, nullptr);
  ASSERT_EQ(hazard->movingPartCount(), 1u);
  sw::GameObject* part = hazard->movingPart(0);
  ASSERT_NE(part, nullptr);
  const double now = sw::rt::World::current()->timePrecise();
  const sw::Pose expected = hazard->forecastPose(0, now + c.after);
  runUntil(static_cast<float>(now + c.after));
  const sw::Pose reached = sw::poseOf(*part);
  const double reachedAt = sw::rt::World::current()->timePrecise();
  ASSERT_NEAR(reachedAt, now + c.after, 1.0 / 60 + 1e-6);
  const sw::Pose late = hazard->forecastPose(0, reachedAt);  // asked for the frame reached
  EXPECT_LT(glm::distance(late.position, reached.position), c.metres) << "asked at the moment";
  EXPECT_LT(degreesBetween(late.rotation, reached.rotation), c.degrees) << "asked at the moment";
  // Asked ahead; the frames end within a frame of the moment asked about.
  const float frame = static_cast<float>(reachedAt - (now + c.after));
  const sw::Pose drift = hazard->forecastPose(0, now + c.after + 1.0 / 60);
  const float metresPerFrame = glm::distance(drift.position, expected.position) + 1e-4f;
  const float degreesPerFrame = degreesBetween(drift.rotation, expected.rotation) + 1e-3f;
  EXPECT_LT(glm::distance(expected.position, reached.position), c.metres + metresPerFrame * frame * 60)
      << "asked " << c.after << " s ahead";
  EXPECT_LT(degreesBetween(expected.rotation, reached.rotation), c.degrees + degreesPerFrame * frame * 60)
      << "asked " << c.after << " s ahead";
}

INSTANTIATE_TEST_SUITE_P(EveryLaneHazard, Forecast, ::testing::ValuesIn(kCases));

TEST_F(HazardScene, ASpinningBulletHasNoForecastableParts) {
  // Its spin follows real time, which goes on through a pause: no forecast can know it.
  load(R"({"name": "Hazard", "components": [{"type": "RotationController", "direction": [0, 0, 1],
      "Speed": 0.8, "AngleToRotate": 12, "lastbullet": true}]})");
  runUntil(0.2f);
  sw::LaneHazard* hazard = hazardOn(at("/Hazard"));
  ASSERT_NE(hazard, nullptr);
  EXPECT_EQ(hazard->movingPartCount(), 0u);
  EXPECT_EQ(hazard->movingPart(0), nullptr);
}

}  // namespace
}  // namespace hazard_test
