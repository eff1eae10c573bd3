// The frame-time rotators: each turns its object about the named local axis at its speed, and
// nothing turns while the time scale is 0.
#include <ostream>
#include <fmt/format.h>

#include "hazard_fixture.h"
#include "platform/time.h"

namespace hazard_test {
namespace {

// One row for one turning object: the JSON to attach, the path of the object to measure and the
// turn expected of it in a second.
struct RotatorCase {
  const char* name;
  const char* component;  // the component JSON, on "/Spinner"; the turning object is `turns`
  const char* turns;
  sw::Vec3 axis;  // local axis
  float degreesPerSecond;
};
void PrintTo(const RotatorCase& c, std::ostream* os) { *os << c.name; }


// The null entries in the propeller and floor lists check that a gap is skipped, whether it comes
// before or after the real object. The helicopter wings need two rows because a row measures one
// object, and the main and tail wings turn about different axes. AutoRotate takes a vector, so [0,
// 0, 40] is expected as 40 degrees per second about z.
const RotatorCase kRotators[] = {
    {"WheelRotation", R"({"type": "WheelRotation", "SpeedOfWheel": 45})", "/Spinner", {0, 1, 0}, 45},
    {"RotateCube",
     R"({"type": "RotateCube", "SpeedOfObject": 30, "RotateObject": "/Spinner/Part"})",
     "/Spinner/Part",
     {0, 1, 0},
     30},
    {"RotateCylinder",
     R"({"type": "RotateCylinder", "SpeedOfObject": 30, "RotateObject": "/Spinner/Part"})",
     "/Spinner/Part",
     {-1, 0, 0},
     30},
    {"RotateObstacle",
     R"({"type": "RotateObstacle", "SpeedOfObject": 60, "RotateObject": "/Spinner/Part"})",
     "/Spinner/Part",
     {0, 0, 1},
     60},
    {"RotatePropeller",
     R"({"type": "RotatePropeller", "Speed": 90, "ListOfRotatePropeller": [null, "/Spinner/Part"]})",
     "/Spinner/Part",
     {0, 0, 1},
     90},
    {"RoundTankRotator",
     R"({"type": "RoundTankRotator", "SpeedOfObject": 20, "NoOfRotateObj": ["/Spinner/Part"]})",
     "/Spinner/Part",
     {0, 1, 0},
     20},
    {"FloorSegmentRotation",
     R"({"type": "FloorSegmentRotation", "SpeedOfSegment": 25, "FloorSegment": ["/Spinner/Part", null]})",
     "/Spinner/Part",
     {0, 1, 0},
     25},
    {"HelicopterWingsMain",
     R"({"type": "HelicopterWingsRotation", "WingsSpeed": 120, "HelicopterWings": "/Spinner/Part", "BackSideWings": "/Spinner/Tail"})",
     "/Spinner/Part",
     {0, 1, 0},
     120},
    {"HelicopterWingsTail",
     R"({"type": "HelicopterWingsRotation", "WingsSpeed": 120, "HelicopterWings": "/Spinner/Part", "BackSideWings": "/Spinner/Tail"})",
     "/Spinner/Tail",
     {-1, 0, 0},
     120},
    {"HelixModelRoate", R"({"type": "HelixModelRoate", "HelixSpeed": 15})", "/Spinner", {0, 1, 0}, 15},
    {"AutoRotate", R"({"type": "AutoRotate", "RotateValues": [0, 0, 40]})", "/Spinner", {0, 0, 1}, 40},
};

class Rotators : public HazardScene, public ::testing::WithParamInterface<RotatorCase> {
 protected:
  // The base set-up runs before the load. The text goes through fmt, so literal braces are doubled
  // and the single pair receives the row's component. Part and Tail exist for every row, even
  // where the component turns Spinner itself.
  void SetUp() override {
    HazardScene::SetUp();
    // Tilted start poses, so a turn about a world axis would show as a wrong result.
    load(fmt::format(R"({{"name": "Spinner", "euler": [10, 20, 30], "components": [{}],
      "children": [{{"name": "Part", "euler": [-15, 40, 5]}}, {{"name": "Tail", "euler": [30, 0, -20]}}]}})",
                     GetParam().component));
  }
};

TEST_P(Rotators, TurnAboutTheirLocalAxisAtTheirSpeed) {
  const RotatorCase& c = GetParam();
  frames(1);  // first frame: started, one turn done
  sw::Quat before = at(c.turns).transform().localRotation();
  frames(60);  // one second of game time
  // A turn about a local axis multiplies on the right: after = before * turn. Multiplying by the
  // inverse of the earlier pose therefore leaves the turn alone, whatever the tilt. For
  // WheelRotation that is 45 degrees about y after 60 frames.
  sw::Quat turned = glm::inverse(before) * at(c.turns).transform().localRotation();
  EXPECT_LT(degreesBetween(turned, sw::math::angleAxis(c.degreesPerSecond, c.axis)), 0.05f);
}

TEST_P(Rotators, StopWhileTheTimeScaleIsZero) {
  const RotatorCase& c = GetParam();
  frames(2);
  sw::Time::setTimeScale(0);
  sw::Quat before = at(c.turns).transform().localRotation();
  frames(30);
  EXPECT_LT(degreesBetween(before, at(c.turns).transform().localRotation()), 1e-4f);
  sw::Time::setTimeScale(1);
  // One running frame proves that the component was halted and not simply idle. The slowest row,
  // 15 degrees per second, still turns 0.25 degrees in 1/60 s, which is above the 0.1 limit.
  frames(1);
  EXPECT_GT(degreesBetween(before, at(c.turns).transform().localRotation()), 0.1f);
}

// The row's name becomes part of the test's name, so it must be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Each, Rotators, ::testing::ValuesIn(kRotators),
                         [](const auto& info) { return std::string(info.param.name); });

using WindTurbines = HazardScene;

// T1 and T2 start with different poses, so the shared local -x axis points in different world
// directions. After 60 frames T0 must have turned 30 degrees and the other two 60.
TEST_F(WindTurbines, FirstTurnsAtTheSpeedAndTheOthersAtTwice) {
  load(R"({"name": "Farm", "components": [{"type": "WindTurbineRotator", "TurbineSpeed": 30,
      "NumberOfTurbines": ["/Farm/T0", "/Farm/T1", "/Farm/T2"]}],
      "children": [{"name": "T0"}, {"name": "T1", "euler": [0, 90, 0]}, {"name": "T2", "euler": [0, 0, 45]}]})");
  frames(1);
  sw::Quat before[3];
  for (int i = 0; i < 3; ++i) before[i] = at(fmt::format("/Farm/T{}", i)).transform().localRotation();
  frames(60);
  for (int i = 0; i < 3; ++i) {
    sw::Quat turned = glm::inverse(before[i]) * at(fmt::format("/Farm/T{}", i)).transform().localRotation();
    EXPECT_LT(degreesBetween(turned, sw::math::angleAxis(i == 0 ? 30.0f : 60.0f, {-1, 0, 0})), 0.05f)
        << "turbine " << i;
  }
}

}  // namespace
}  // namespace hazard_test
