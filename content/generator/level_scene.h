#pragma once
// The level scene "Scn_Levels_New": the level manager naming its 100 templates (each in its own
// file, read only when that level is played), the eleven vehicles, the start marker, the camera and the in-game interface.
#include <string>

#include <nlohmann/json.hpp>

#include "platform/math.h"

namespace levelgen {

struct SceneInputs {
  int levels = 100;
  int vehicles = 11;
  sw::Vec3 start;
  bool withUi = false;  // include ui/level_ui.json
};

std::string levelFileName(int level);  // "levels/level_007.json"
nlohmann::json levelScene(const SceneInputs& in);

}  // namespace levelgen
