/*
 * Builds the JSON text of a small level scene and moves its vehicle around in it. levelSceneJson()
 * joins three level templates and three vehicles with the path lists the game manager reads.
 * enter() registers that text, loads it and runs a frame; volume(), driveInto() and liftOut() then
 * act on the manager's current level and vehicle, so enter() has to come first.
 */
#include "level_fixture.h"

#include <fmt/format.h>

#include "runtime/core/scene_manager_impl.h"

namespace level_test {

namespace {

// One level template: a floor from z = -5 to 95, its volumes along it, the fail volume below.
std::string levelJson(int n) {
  // fmt::format needs literal braces doubled; {0} is the level number and changes nothing but the
  // root's name. Volumes are spaced so that a 4 m long vehicle touches one at a time: centred on
  // SavePoint1 at z = 20 it spans 18 to 22, while HelpPoint begins at 29. The null list entry puts
  // an empty slot among the start particles.
  return fmt::format(R"({{"name": "Level_{0}", "active": false,
    "components": [{{"type": "SavePointManager",
      "ListOfStartParticles": ["./StartZone/Blink", null], "ListOfEndParticles": ["./EndZone/Burst"],
      "CameraRotateObj": ["./Cam0", "./Cam1"]}}],
    "children": [
      {{"name": "Floor", "position": [0, -0.5, 45], "components": [{{"type": "BoxCollider", "size": [10, 1, 100]}}]}},
      {{"name": "SavePoint1", "tag": "SavePoint", "position": [0, 1, 20], "euler": [0, 90, 0],
        "components": [{{"type": "BoxCollider", "size": [10, 4, 2], "isTrigger": true}}],
        "children": [{{"name": "Marker", "components": [{{"type": "Renderer"}}]}}]}},
      {{"name": "HelpPoint", "tag": "SavePointHelp", "position": [0, 1, 30],
        "components": [{{"type": "BoxCollider", "size": [10, 4, 2], "isTrigger": true}}]}},
      {{"name": "StartZone", "tag": "StartParticle", "position": [0, 1, 40],
        "components": [{{"type": "BoxCollider", "size": [10, 4, 4], "isTrigger": true}}],
        "children": [{{"name": "Blink", "components": [{{"type": "ParticleSystem", "loop": true}}]}}]}},
      {{"name": "EndZone", "tag": "EndParticle", "position": [0, 1, 50],
        "components": [{{"type": "BoxCollider", "size": [10, 4, 2], "isTrigger": true}}],
        "children": [{{"name": "Burst", "components": [{{"type": "ParticleSystem"}}]}}]}},
      {{"name": "CameraVolume", "tag": "CameraTrigger", "position": [0, 1, 70],
        "components": [{{"type": "BoxCollider", "size": [10, 4, 2], "isTrigger": true}}]}},
      {{"name": "LC_Trigger", "position": [0, 1, 90],
        "components": [{{"type": "BoxCollider", "size": [10, 4, 2], "isTrigger": true}}]}},
      {{"name": "LF_Trigger", "position": [0, -20, 45],
        "components": [{{"type": "BoxCollider", "size": [400, 2, 400], "isTrigger": true}}]}},
      {{"name": "Cam0", "position": [12, 6, 80]}}, {{"name": "Cam1", "position": [-12, 6, 95]}}]}})",
                     n);
}

std::string vehicleJson(int i) {
  // The box is 1 m high, so at the PlayerPos height of 0.6 its underside is 0.1 m above the floor,
  // whose top is at y = 0.
  return fmt::format(R"({{"name": "Vehicle_{0}", "tag": "Player", "active": false,
    "components": [{{"type": "Rigidbody", "mass": 1200}}, {{"type": "BoxCollider", "size": [2, 1, 4]}},
                   {{"type": "CollisionHandler", "RayCastTarget": "./Probe"}},
                   {{"type": "PlayerFall", "_pauseButton": "/Canvas/PauseButton"}}],
    "children": [{{"name": "Probe", "position": [0, 0, 0]}}]}})",
                     i);
}

}  // namespace

std::string levelSceneJson() {
  std::string levels, vehicles, levelRefs, vehicleRefs;
  // Levels count from 1 and vehicles from 0, so the comma test differs between the two loops. The
  // quoted paths must match the parents named in the scene text below, as in
  // "/Levels/Level_1","/Levels/Level_2".
  for (int n = 1; n <= 3; ++n) {
    if (n > 1) levels += ',';
    levels += levelJson(n);
    levelRefs += fmt::format("{}\"/Levels/Level_{}\"", n > 1 ? "," : "", n);
  }
  for (int i = 0; i < 3; ++i) {
    if (i > 0) vehicles += ',';
    vehicles += vehicleJson(i);
    vehicleRefs += fmt::format("{}\"/Vehicles/Vehicle_{}\"", i > 0 ? "," : "", i);
  }
  // Slots {0} and {1} take the path lists and {2} and {3} the objects themselves, so the argument
  // order matters.
  return fmt::format(R"({{"name": "Scn_Levels_New", "objects": [
    {{"name": "GameManager", "components": [{{"type": "GameManager", "PlayerPos": "/PlayerPos",
      "ListOfLevels": [{0}], "ListOfVehicle": [{1}], "ListOfMaterials": ["Sky_A", "Sky_B"],
      "_adLoading": "/Canvas/AdLoading"}}]}},
    {{"name": "PlayerPos", "position": [0, 0.6, 0]}},
    {{"name": "Main Camera", "components": [{{"type": "Camera"}}, {{"type": "ChaseCamera"}}]}},
    {{"name": "Canvas", "children": [{{"name": "PauseButton"}}, {{"name": "AdLoading"}}]}},
    {{"name": "Levels", "children": [{2}]}},
    {{"name": "Vehicles", "children": [{3}]}}]}})",
                     levelRefs, vehicleRefs, levels, vehicles);
}

void LevelScene::SetUp() {
  EngineTest::SetUp();
  sw::Prefs::setInt("introdone", 1);  // tests of the movie set it back
}

void LevelScene::enter() {
  world().scenes().setSource("Scn_Levels_New", levelSceneJson());
  std::string error;
  // A failed ASSERT leaves just this function, not the test that called it.
  ASSERT_TRUE(world().scenes().loadNow(2, &error)) << error;
  frames(1);
  ASSERT_NE(GameManager::Instance, nullptr);
}

sw::GameObject* LevelScene::volume(const std::string& name) {
  // Null when no level has been built or it has no such child; driveInto() reports that as a
  // failure.
  return gm().CurrentLevelObj ? gm().CurrentLevelObj->findChild(name) : nullptr;
}

void LevelScene::driveInto(const std::string& volumeName) {
  sw::GameObject* v = volume(volumeName);
  ASSERT_NE(v, nullptr) << volumeName;
  car().transform().setPosition(v->transform().position());
  // Without this the vehicle would carry its earlier speed out of the volume during the frames
  // below.
  if (auto* body = car().getComponent<sw::RigidBody>()) body->setVelocity({0, 0, 0});
  frames(3);
}

void LevelScene::liftOut() {
  // At z = 5 the box reaches to z = 7, well short of the first volume, which begins at 19.
  car().transform().setPosition({0, 0.6f, 5});
  if (auto* body = car().getComponent<sw::RigidBody>()) body->setVelocity({0, 0, 0});
  frames(3);
}

}  // namespace level_test
