/*
 * Builds a level scene as JSON text and brings it to the moment the finish sequence starts. The
 * stored profile has to be written first, then enter() loads the scene and lets the vehicle
 * settle, and enterCameraVolume() places it in the trigger. The accessors look objects up in the
 * loaded scene on each call, so they work only after enter().
 */
#include "finish_fixture.h"

#include <fmt/format.h>

#include "platform/physics.h"
#include "platform/prefs.h"
#include "runtime/core/scene_manager_impl.h"
#include "state/static_variables.h"

namespace cameras_test {

Waypoints twoWaypoints() {
  // Both look along +x, away from the track, so a turn towards the vehicle is plain to see.
  return {R"({"name": "Cam0", "position": [14, 5, 28], "euler": [10, 90, 0]},
             {"name": "Cam1", "position": [-14, 5, 28], "euler": [20, 90, 0]})",
          R"(["./Cam0", "./Cam1"])"};
}

// The waypoint objects become children of Level_1, next to the component that holds the list,
// which is why the references start with "./". Doubled braces are literal ones for fmt. The camera
// volume spans z 9 to 11 and the finish volume 18.5 to 21.5, leaving 7.5 m for the push to cover.
std::string finishSceneJson(const Waypoints& w) {
  return fmt::format(R"({{"name": "Scn_Levels_New", "objects": [
    {{"name": "GameManager", "components": [{{"type": "GameManager", "PlayerPos": "/PlayerPos",
      "ListOfLevels": ["/Levels/Level_1"], "ListOfVehicle": ["/Vehicles/Car"]}}]}},
    {{"name": "PlayerPos", "position": [0, 0.3, 0]}},
    {{"name": "Main Camera", "tag": "MainCamera", "position": [0, 4, -8],
      "components": [{{"type": "Camera"}}, {{"type": "ChaseCamera"}}, {{"type": "LevelCompleteCameraRotation"}}]}},
    {{"name": "Levels", "children": [
      {{"name": "Level_1", "active": false,
        "components": [{{"type": "SavePointManager", "CameraRotateObj": {1}}}],
        "children": [
          {{"name": "Floor", "position": [0, -0.5, 90], "components": [{{"type": "BoxCollider", "size": [60, 1, 220]}}]}},
          {{"name": "FinishCameraVolume", "tag": "CameraTrigger", "position": [0, 2, 10],
            "components": [{{"type": "BoxCollider", "size": [40, 6, 2], "isTrigger": true}}]}},
          {{"name": "LC_Trigger", "position": [0, 2, 20],
            "components": [{{"type": "BoxCollider", "size": [40, 6, 3], "isTrigger": true}}]}},
          {{"name": "LF_Trigger", "position": [0, -30, 90],
            "components": [{{"type": "BoxCollider", "size": [400, 2, 400], "isTrigger": true}}]}},
          {0}]}}]}},
    {{"name": "Vehicles", "children": [
      {{"name": "Car", "tag": "Player", "active": false,
        "components": [{{"type": "VehicleController", "tuning": 0}},
                       {{"type": "CollisionHandler", "RayCastTarget": "./Probe"}}],
        "children": [{{"name": "Probe", "position": [0, 0.2, 0]}}]}}]}}]}})",
                     w.objects, w.refs);
}

void FinishScene::SetUp() {
  EngineTest::SetUp();
  prepareProfile();
}

// Levels are selected from 1 and vehicles from 0, so these values pick the single entry in each of
// the scene's lists.
void FinishScene::prepareProfile() {
  sw::Prefs::setInt("introdone", 1);
  StaticVariables::_iSelectedLevel(1);
  StaticVariables::_iSelectedVechicle(0);
}

void FinishScene::enter(const Waypoints& w) {
  // The source has to be registered before the load that reads it.
  world().scenes().setSource("Scn_Levels_New", finishSceneJson(w));
  std::string error;
  ASSERT_TRUE(world().scenes().loadNow(2, &error)) << error;
  frames(1);
  ASSERT_NE(GameManager::Instance, nullptr);
  ASSERT_TRUE(gm().CurrentVehile);
  frames(30);  // the vehicle settles on its wheels
}

sw::GameObject& FinishScene::camera() { return *sw::GameObject::find("Main Camera"); }

// Gives null for an index past the end of the list; expects i to be 0 or more.
sw::GameObject* FinishScene::waypoint(int i) {
  auto& list = gm().CurrentLevel->CameraRotateObj;
  return i < static_cast<int>(list.size()) ? list[static_cast<std::size_t>(i)].get() : nullptr;
}

void FinishScene::enterCameraVolume(float yawDegrees) {
  // At the height it settled at on the floor, so it does not drop.
  car().transform().setPosition({0, car().transform().position().y, 10});
  car().transform().setEulerAngles({0, yawDegrees, 0});
  // Clears any motion left from settling, which would otherwise add to the push the tests measure.
  if (auto* body = car().getComponent<sw::RigidBody>()) {
    body->setVelocity({0, 0, 0});
    body->setAngularVelocity({0, 0, 0});
  }
  // A trigger is noticed in a physics step and a frame may hold none, so a few frames are allowed.
  for (int i = 0; i < 5 && !finishCamera()._IsRccCameraRotate; ++i) frames(1);
  ASSERT_TRUE(finishCamera()._IsRccCameraRotate) << "the finish-camera volume did not fire";
}

float angleBetween(sw::Quat a, sw::Quat b) {
  // q and -q are the same rotation, so the sign of the dot product is dropped; the cap keeps acos
  // in its domain. The dot is the cosine of half the angle: 90 degrees apart gives 0.7071, acos
  // gives 45, doubled to 90.
  float d = std::min(1.0f, std::abs(glm::dot(glm::normalize(a), glm::normalize(b))));
  return glm::degrees(2.0f * std::acos(d));
}

}  // namespace cameras_test
