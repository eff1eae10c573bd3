/*
 * Builds the JSON of the one scene that levels are played in: the manager, vehicles, camera, sky,
 * light and start marker. Level files enter only as paths, while the vehicles are written out
 * whole. Objects refer to each other through path strings, so a name given in one place and a
 * reference written in another have to agree. The withUi flag decides whether the interface file
 * is included and whether the paths under /OurCanvas are written.
 */
#include "level_scene.h"

#include <fmt/format.h>

#include "frontend/loading/scene_table.h"

namespace levelgen {

using nlohmann::json;

std::string levelFileName(int level) { return fmt::format("levels/level_{:03}.json", level); }

namespace {

json vec(sw::Vec3 v) { return json::array({v.x, v.y, v.z}); }

// The index i is both the name's suffix and the tuning number, so a vehicle's place in the list
// fixes its tuning.
json vehicle(int i, bool withUi) {
  json probe = {{"name", "Probe"}, {"position", json::array({0, 0.2, 0})}};
  json fall = {{"type", "PlayerFall"}};
  if (withUi) fall["_pauseButton"] = "/OurCanvas/HUD/PauseButton";
  // Placed inactive: only the vehicle the level manager picks wakes up and simulates.
  return {{"name", fmt::format("Vehicle_{}", i)},
          {"tag", "Player"},
          {"active", false},
          {"components",
           json::array({{{"type", "AudioSource"}, {"clip", "engine_loop"}, {"loop", true}, {"playOnAwake", true}},
                        {{"type", "VehicleController"}, {"tuning", i}},
                        {{"type", "CollisionHandler"}, {"RayCastTarget", "./Probe"}},
                        fall,
                        {{"type", "Autopilot"}}})},
          {"children", json::array({probe})}};
}

}  // namespace

json levelScene(const SceneInputs& in) {
  // The templates stay in their files: the level manager builds only the one selected.
  json levelRefs = json::array();
  // Levels count from 1 and vehicles from 0: the defaults give level_001 to level_100 and
  // Vehicle_0 to Vehicle_10.
  for (int n = 1; n <= in.levels; ++n) levelRefs.push_back(levelFileName(n));
  json vehicles = json::array(), vehicleRefs = json::array();
  for (int i = 0; i < in.vehicles; ++i) {
    vehicles.push_back(vehicle(i, in.withUi));
    // Repeats the parent name Vehicles used below and the name vehicle() gives; renaming only one
    // of them leaves the manager with a path to nothing.
    vehicleRefs.push_back(fmt::format("/Vehicles/Vehicle_{}", i));
  }
  json manager = {{"type", "GameManager"},
                  {"PlayerPos", "/PlayerPos"},
                  {"ListOfLevels", levelRefs},
                  {"ListOfVehicle", vehicleRefs},
                  {"ListOfMaterials", json::array({"Sky_Day", "Sky_Sunset", "Sky_Dusk"})}};
  if (in.withUi) manager["_adLoading"] = "/OurCanvas/AdLoading";
  json objects = json::array({
      {{"name", "GameManager"}, {"components", json::array({manager})}},
      {{"name", "PlayerPos"}, {"position", vec(in.start)}},
      {{"name", "Main Camera"},
       {"position", json::array({0, 4, -8})},
       {"components", json::array({{{"type", "Camera"}, {"fieldOfView", 60}},
                                   {{"type", "ChaseCamera"}},
                                   {{"type", "LevelCompleteCameraRotation"}}})}},
      // The level number decides the sky (the second one above level 50) and, up to level 50, the sun.
      {{"name", "Sky"},
       {"components", json::array({{{"type", "SkyBoxDynamic"}, {"sb1", "Sky_Day"}, {"sb2", "Sky_Night"}},
                                   {{"type", "SkyboxChange"}, {"_sb2", "Sky_Night"}, {"_directionLight", "/Directional Light"}}})}},
      {{"name", "Directional Light"}, {"active", false}, {"euler", json::array({50, -30, 0})}},
      {{"name", "Vehicles"}, {"children", vehicles}},
  });
  if (in.withUi) objects.push_back({{"include", "ui/level_ui.json"}});
  return {{"name", SceneTable::kLevelScene}, {"settings", {{"sky", "Sky_Day"}}}, {"objects", objects}};
}

}  // namespace levelgen
