// A level's map read from its template: footprints and heights where the scene graph would put
// them, places, hazards with their sweep, routes of props and traffic.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>

#include <unistd.h>

#include <glm/geometric.hpp>

#include "pictures/level_map.h"

namespace {

using sw::pic::HazardRole;
using sw::pic::LevelMap;

// One level root at (100, 0, 0) turned 90 degrees about y: its children's x runs along -z and
// its z along +x.
const char* kTemplate = R"({"objects": [{"name": "Level_9", "position": [100, 0, 0], "euler": [0, 90, 0],
  "components": [{"type": "AutopilotPath", "points": [[0, 0, 0], [0, 0, 10]]}],
  "children": [
    {"name": "Straight_0", "tag": "Track", "position": [0, -0.5, 10],
     "components": [{"type": "BoxCollider", "size": [10, 1, 20]}]},
    {"name": "Ramp_1", "tag": "Track", "position": [0, 1, 30], "euler": [-30, 0, 0],
     "components": [{"type": "BoxCollider", "size": [10, 1, 20]}]},
    {"name": "SavePoint", "tag": "SavePoint", "position": [0, 0, 12],
     "components": [{"type": "BoxCollider", "isTrigger": true, "size": [10, 4, 2]}]},
    {"name": "LC_Trigger", "position": [0, 0, 38],
     "components": [{"type": "BoxCollider", "isTrigger": true, "size": [10, 6, 3]}]},
    {"name": "LF_Trigger", "position": [0, -10, 20],
     "components": [{"type": "BoxCollider", "isTrigger": true, "size": [80, 4, 80]}]},
    {"name": "Hazard_0_Pendulum", "tag": "Hazard", "position": [0, 0, 20], "children": [
      {"name": "Arm", "position": [3, 0, 0], "components": [{"type": "BoxCollider", "size": [2, 2, 2]}]},
      {"name": "Volume", "components": [{"type": "BoxCollider", "isTrigger": true, "size": [50, 4, 50]}]}]},
    {"name": "Hazard_1_LoopCar", "tag": "Hazard", "position": [0, 0, 5], "children": [
      {"name": "LoopCar", "components": [{"type": "AICarHandler1"}, {"type": "BoxCollider", "size": [2, 1, 4]}]},
      {"name": "W1", "position": [-10, 0, 0]}, {"name": "W2", "position": [-10, 0, 10]},
      {"name": "W3", "position": [-20, 0, 10]}, {"name": "W4", "position": [-20, 0, 0]}]},
    {"name": "Hazard_2_Helicopter", "tag": "Hazard", "children": [
      {"name": "Helicopter", "components": [{"type": "MoveHeliCopter", "HeliCopterStartPos": [1, 9, 2],
                                             "HeliCopterEndPos": [3, 9, 4]}]}]}
  ]}]})";

// Where a child's local point lands under that root.
glm::vec2 level(float x, float z) { return {100 + z, -x}; }

// The tolerance absorbs float rounding: the cosine of the root's 90 degree turn does not come out
// as exactly zero.
bool near(glm::vec2 a, glm::vec2 b) { return glm::length(a - b) < 1e-3f; }

// Whether p lies inside the convex outline (either winding).
bool inside(const sw::pic::Outline& o, glm::vec2 p) {
  // Holds the side of the first edge that p is clearly on, which makes the test work for either
  // winding. Once it is set, an edge with the opposite side proves p outside.
  int sign = 0;
  for (std::size_t i = 0; i < o.size(); ++i) {
    // The modulo joins the last corner to the first, so the closing edge is tested too.
    glm::vec2 a = o[i], b = o[(i + 1) % o.size()];
    float c = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
    // For the square (0,0), (2,0), (2,2), (0,2) and p = (3,1), the first edge gives c = 2 and the
    // second c = -2, so p is outside. Zero means p is on the edge's line and decides nothing, so a
    // point on the border counts as inside.
    int s = c > 0 ? 1 : c < 0 ? -1 : 0;
    if (s != 0 && sign != 0 && s != sign) return false;
    if (s != 0) sign = s;
  }
  return true;
}

// Looks at the corners in no particular order, so tests do not depend on where an outline starts
// or which way it winds.
bool hasCorner(const sw::pic::Outline& o, glm::vec2 p) {
  for (glm::vec2 q : o)
    if (near(q, p)) return true;
  return false;
}

TEST(LevelMapRead, PlacesEverythingInTheLevelFrame) {
  std::string error;
  auto map = sw::pic::parseLevelMap(kTemplate, 9, std::nullopt, &error);
  ASSERT_TRUE(map) << error;
  ASSERT_EQ(map->track.size(), 2u);
  const auto& deck = map->track[0];
  // The deck's box is centred at z = 10 and is 10 by 20, so it spans x -5 to 5 and z 0 to 20. Its
  // corner level(5, 20) is (120, -5) on the map.
  for (glm::vec2 c : {level(-5, 0), level(5, 0), level(5, 20), level(-5, 20)})
    EXPECT_TRUE(hasCorner(deck.outline, c)) << c.x << "," << c.y;
  // The box is centred 0.5 below the root and is 1 high, which puts its top at 0.
  EXPECT_FLOAT_EQ(deck.backTop, 0);
  EXPECT_FLOAT_EQ(deck.frontTop, 0);
  // A nose-up ramp (negative pitch) rises along its length: 20 m at 30 degrees is 10 m of rise.
  const auto& ramp = map->track[1];
  EXPECT_NEAR(ramp.frontTop - ramp.backTop, 10, 1e-3);
  // The ramp holds both extremes. The middle of its top is at 1 + 0.5 * cos 30 = 1.43, and its
  // ends are 5 m above and below that: 6.43 in front and -3.57 at the back, under the deck's 0.
  EXPECT_NEAR(map->highestTop, ramp.frontTop, 1e-4);
  EXPECT_NEAR(map->lowestTop, ramp.backTop, 1e-4);

  // The top of the ramp's back edge (0.5 m up, 10 m back, turned 30 degrees nose up) lies
  // 30 - 0.25 - 8.66 m along: 1.09 m past the deck's end.
  ASSERT_EQ(map->gaps.size(), 1u);
  // Only the distance along the level counts. With the 3.57 m drop to the ramp's back edge
  // included, it would be about 3.73 m.
  EXPECT_NEAR(map->gaps[0].metres, 30 - 0.5 * 0.5 - 10 * std::sqrt(3.0) / 2 - 20, 1e-3);
  // The gap starts at the middle of the deck's front edge, between its corners at x = -5 and 5.
  EXPECT_TRUE(near(map->gaps[0].from, level(0, 20)));

  ASSERT_EQ(map->savePoints.size(), 1u);
  EXPECT_TRUE(near({map->savePoints[0].position.x, map->savePoints[0].position.z}, level(0, 12)));
  EXPECT_TRUE(near({map->finish.position.x, map->finish.position.z}, level(0, 38)));
  EXPECT_EQ(map->failVolume.size(), 4u);
  // Without a level scene the start is the path's first point.
  EXPECT_TRUE(near({map->start.position.x, map->start.position.z}, level(0, 0)));
  ASSERT_EQ(map->path.size(), 2u);
  // Path points are local to the root that carries the path, so (0, 0, 10) lands at (110, 0).
  EXPECT_TRUE(near({map->path[1].x, map->path[1].z}, level(0, 10)));
}

TEST(LevelMapRead, HazardsSweepPropsAndTrafficTravel) {
  auto map = sw::pic::parseLevelMap(kTemplate, 9, glm::vec3(1, 2, 3));
  ASSERT_TRUE(map);
  // A start handed in is kept as it is, hence the exact comparison. Put through the root's
  // transform it would be (103, 2, -1).
  EXPECT_EQ(map->start.position, glm::vec3(1, 2, 3));
  ASSERT_EQ(map->hazards.size(), 3u);

  const auto& pendulum = map->hazards[0];
  EXPECT_EQ(pendulum.kind, "Pendulum");
  EXPECT_EQ(pendulum.role, HazardRole::Hazard);
  // The arm's far corners reach sqrt(4^2 + 1^2) from the hazard; its trigger volume does not count.
  EXPECT_NEAR(pendulum.sweepRadius, std::sqrt(17.0f), 1e-3);
  ASSERT_EQ(pendulum.parts.size(), 1u);

  const auto& loop = map->hazards[1];
  EXPECT_EQ(loop.role, HazardRole::Traffic);
  EXPECT_TRUE(loop.routeClosed);
  ASSERT_EQ(loop.route.size(), 4u);
  // Waypoints are local to their hazard, which stands at z = 5: W1 at (-10, 0, 0) becomes
  // level(-10, 5), which is (105, 10) on the map.
  EXPECT_TRUE(near(loop.route[0], level(-10, 5)));
  EXPECT_TRUE(near(loop.route[2], level(-20, 15)));
  EXPECT_EQ(loop.sweepRadius, 0) << "traffic shows its route, not a sweep";

  const auto& heli = map->hazards[2];
  EXPECT_EQ(heli.role, HazardRole::MovingProp);
  EXPECT_FALSE(heli.routeClosed);
  ASSERT_EQ(heli.route.size(), 2u);
  // The height of 9 is dropped and x and z are kept. Placed under the root, the first point would
  // be (102, -1) instead.
  EXPECT_TRUE(near(heli.route[0], {1, 2})) << "a helicopter's flight is in level coordinates";
  EXPECT_TRUE(near(heli.route[1], {3, 4}));
}

TEST(LevelMapRead, BoundsHoldTheFailVolumeAndTheRoutes) {
  auto map = sw::pic::parseLevelMap(kTemplate, 9, std::nullopt);
  ASSERT_TRUE(map);
  // The fail volume alone would begin at 100 + 20 - 40 = 80.
  EXPECT_NEAR(map->boundsMin.x, 1, 1e-3) << "the helicopter's route";
  EXPECT_NEAR(map->boundsMax.x, 100 + 20 + 40, 1e-3);
  // The y of the bounds is the world's z. The fail volume is 80 wide in the level's x, which runs
  // along -z, so it reaches from -40 to 40.
  EXPECT_NEAR(map->boundsMax.y, 40, 1e-3);
  EXPECT_LE(map->boundsMin.y, -40);
}

struct BadTemplate {
  // Becomes the end of the test's name, so it must be unique and hold only letters, digits and
  // underscores.
  const char* name;
  const char* text;
  // A part of the expected message, not the whole of it.
  const char* error;
};
// gtest finds this through the argument's namespace, so it has to stay beside BadTemplate. Without
// it a failure would print the struct in gtest's generic form.
void PrintTo(const BadTemplate& c, std::ostream* os) { *os << c.name; }

class LevelMapRejects : public ::testing::TestWithParam<BadTemplate> {};

TEST_P(LevelMapRejects, WithAReason) {
  std::string error;
  EXPECT_FALSE(sw::pic::parseLevelMap(GetParam().text, 1, std::nullopt, &error));
  EXPECT_NE(error.find(GetParam().error), std::string::npos) << error;
}

// The first two texts are refused as templates; the last two are read but yield no track. In
// broken_vectors the malformed position gets no message of its own.
INSTANTIATE_TEST_SUITE_P(
    Templates, LevelMapRejects,
    ::testing::Values(BadTemplate{"not_json", "{objects", "not a level template"},
                      BadTemplate{"no_objects", R"({"things": []})", "not a level template"},
                      BadTemplate{"empty_level", R"({"objects": [{"name": "Level_1"}]})", "no track pieces"},
                      BadTemplate{"broken_vectors",
                                  R"({"objects": [{"name": "L", "children": [{"name": "S", "tag": "Track",
                                     "position": ["a", 1], "components": [{"type": "SphereCollider"}]}]}]})",
                                  "no track pieces"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LevelMapLoad, NamesTheMissingFileAndTheLevelRange) {
  std::string error;
  EXPECT_FALSE(sw::pic::loadLevelMap("/nonexistent", 3, &error));
  // The level number is padded to three digits in the file name.
  EXPECT_NE(error.find("/nonexistent/levels/level_003.json"), std::string::npos) << error;
  // The real content folder is used here, so that the number is the only thing wrong.
  EXPECT_FALSE(sw::pic::loadLevelMap(STUNTWAY_CONTENT_DIR, 101, &error));
  EXPECT_NE(error.find("1 to 100"), std::string::npos);
}

TEST(LevelMapLoad, TakesEachLaneHazardsWindowAndTheFinishSharesFromTheReport) {
  // The process id keeps test programs running at the same time out of each other's folder.
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("stuntway-map-report-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir / "levels");
  // The temporary stream closes at the end of its statement, so the text is on disk before
  // loadLevelMap reads it.
  std::ofstream(dir / "levels" / "level_009.json") << kTemplate;
  // Levels 8 and 19 are decoys: one has a different window for the same hazard, the other a number
  // that also ends in 9.
  std::ofstream(dir / "levels" / "report.txt")
      << "level   9:   12.0 s  layout 0\n"
         "windows level    8: Hazard_0_Pendulum 9.00 s\n"
         "windows level    9: Hazard_0_Pendulum 1.35 s, Hazard_1_LoopCar 2.50 s\n"
         "sweep careful level    9: 100.0 % finished (44 of 44)  fallbacks 0\n"
         "sweep reckless level    9:  38.6 % finished (17 of 44)  fallbacks 0\n"
         "sweep reckless level   19:  11.0 % finished (5 of 44)  fallbacks 0\n";
  std::string error;
  auto map = sw::pic::loadLevelMap(dir.string(), 9, &error);
  ASSERT_TRUE(map) << error;
  std::map<std::string, float> windows;
  for (const auto& h : map->hazards) windows[h.kind] = h.window;
  EXPECT_FLOAT_EQ(windows["Pendulum"], 1.35f) << "level 9's line, not level 8's";
  EXPECT_FLOAT_EQ(windows["LoopCar"], 2.5f);
  // The report names no window for the helicopter, so it stays at 0.
  EXPECT_FLOAT_EQ(windows["Helicopter"], 0);
  EXPECT_DOUBLE_EQ(map->carefulFinish, 100);
  EXPECT_DOUBLE_EQ(map->recklessFinish, 38.6);
  const auto curve = sw::pic::campaignDifficulty(dir.string());
  ASSERT_EQ(curve.size(), 100u);
  // The curve is indexed from 0, so level 9 is entry 8 and level 19 is entry 18.
  EXPECT_DOUBLE_EQ(curve[8].reckless, 38.6);
  EXPECT_DOUBLE_EQ(curve[18].reckless, 11);
  // Level 19 has only a reckless line. The -1 keeps a missing sweep apart from a real result of 0
  // %.
  EXPECT_DOUBLE_EQ(curve[18].careful, -1) << "not swept";
  std::filesystem::remove_all(dir);
}

TEST(LevelMapLoad, EveryShippedLevelHasItsPlaces) {
  for (int n = 1; n <= 100; ++n) {
    std::string error;
    auto map = sw::pic::loadLevelMap(STUNTWAY_CONTENT_DIR, n, &error);
    // A level that fails to load ends the test here, since the checks below need a map; those go
    // on after a failure and print the level's number.
    ASSERT_TRUE(map) << error;
    EXPECT_FALSE(map->savePoints.empty()) << n;
    EXPECT_EQ(map->finish.name, "LC_Trigger") << n;
    EXPECT_EQ(map->failVolume.size(), 4u) << n;
    // The vehicle starts on the deck.
    glm::vec2 start{map->start.position.x, map->start.position.z};
    // One piece under the start is enough. The check is made in plan, from x and z, and ignores
    // height.
    bool onDeck = false;
    for (const auto& t : map->track) onDeck = onDeck || inside(t.outline, start);
    EXPECT_TRUE(onDeck) << n;
  }
}

}  // namespace
