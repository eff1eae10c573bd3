#pragma once
// How each of the 100 levels is laid out: a deterministic plan per level number, longer and
// harder as the number grows (the first levels stay gentle).
#include <string>
#include <vector>

#include "hazards.h"
#include "platform/scene.h"

namespace levelgen {

struct Piece {
  enum Kind { Straight, Curve, Ramp, Gap, Narrow } kind;
  float a = 0, b = 0;  // length/radius and degrees/rise/width, by kind
  bool savePointAfter = false;
};

struct LevelPlan {
  int number = 1;
  float runUp = 30;  // metres of straight deck before the first piece
  std::vector<Piece> pieces;
  bool savePointHelp = false;  // the save-point help volume, once, early in the game
  HazardTuning hazards;        // what the generator's check asks of the hazards
};

// `attempt` > 0 gives another layout of the same level, a little gentler each time: the
// generator's answer to a layout the autopilot could not finish.
LevelPlan planLevel(int number, int attempt = 0);
// Builds level `number` under a new inactive root "Level_<n>" and returns it; `placed` receives
// the hazards placed on it.
sw::GameObject* buildLevel(const LevelPlan& plan, HazardLayout* placed = nullptr);
// Where every level's vehicle starts (all levels start at the origin, heading along +z).
sw::Vec3 startPosition();

}  // namespace levelgen
