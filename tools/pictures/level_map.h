#pragma once
// What a map of a level shows, read straight from the level's template file: the track pieces'
// footprints and heights, the start, the save points, the finish, the fail volume, the hazards
// with the ground they sweep, the moving props' and the traffic's routes, and the autopilot path.
// Positions are in the level's frame, which is the world frame of a level in play. The map
// looks down the y axis: x to the right, z up the picture.
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace sw::pic {

using Outline = std::vector<glm::vec2>;  // (x, z) corners in order

struct TrackPiece {
  std::string name;
  Outline outline;      // the deck's footprint: back-left, back-right, front-right, front-left
  float backTop = 0;    // height of the deck's top at its back edge (m)
  float frontTop = 0;   // and at its front edge
};

// Open air between one piece's front edge and the next piece's back edge (a jump).
struct Gap {
  glm::vec2 from{0, 0}, to{0, 0};  // the middles of the two edges
  float metres = 0;                // across the ground
};

struct Place {
  std::string name;
  glm::vec3 position{0, 0, 0};
  Outline outline;  // footprint of its volume (empty when it has none)
};

enum class HazardRole {
  Hazard,      // stands on or over the deck and sweeps the ground around it
  MovingProp,  // flies over the track along a route
  Traffic,     // cars driving a loop or a crossing
};

struct Hazard {
  std::string name;
  std::string kind;  // "Flipper" of "Hazard_3_Flipper"
  HazardRole role = HazardRole::Hazard;
  glm::vec3 position{0, 0, 0};
  std::vector<Outline> parts;  // footprints of its colliders where the template puts them
  float sweepRadius = 0;       // m around `position` that its moving parts reach
  Outline route;               // props and traffic: the way they go
  bool routeClosed = false;    // a loop
  float window = 0;            // s: the narrowest clear window it leaves a vehicle (0: not known)
};

struct LevelMap {
  int level = 0;
  std::vector<TrackPiece> track;  // in the order the vehicle drives them
  std::vector<Gap> gaps;
  Place start;  // where the vehicle is placed, heading along the path
  std::vector<Place> savePoints;
  Place finish;
  Outline failVolume;  // footprint of the volume that ends a fall
  std::vector<Hazard> hazards;
  std::vector<glm::vec3> path;  // the autopilot's path
  float lowestTop = 0, highestTop = 0;  // range of the deck heights
  glm::vec2 boundsMin{0, 0}, boundsMax{0, 0};  // of everything drawn
  // From the generator's last sweep (content/levels/report.txt): % of the drives each driver
  // finished (-1: not swept).
  double carefulFinish = -1, recklessFinish = -1;
};

// Reads level `level` (1..100) from `contentDir`/levels/level_NNN.json; the start is the level
// scene's "PlayerPos" (content/scenes/Scn_Levels_New.json), else the path's first point.
// nullopt with `error` set when the file is missing or not a level template.
std::optional<LevelMap> loadLevelMap(const std::string& contentDir, int level, std::string* error = nullptr);

// The same from a template's text (the level's file) and the start position.
std::optional<LevelMap> parseLevelMap(const std::string& templateText, int level, std::optional<glm::vec3> start,
                                      std::string* error = nullptr);

std::string levelFileName(int level);  // "level_007.json"

// Per level, the % of its drives each driver finished in the generator's last sweep (-1: not
// swept), from `contentDir`/levels/report.txt: the campaign's difficulty curve.
struct LevelDifficulty {
  int level = 0;
  double careful = -1, reckless = -1;
};
std::vector<LevelDifficulty> campaignDifficulty(const std::string& contentDir);

}  // namespace sw::pic
