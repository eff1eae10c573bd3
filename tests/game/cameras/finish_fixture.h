#pragma once
// A small level scene for the finish: a wide floor, the finish-camera volume at z = 10, the
// finish volume at z = 20, the fail volume far below and two camera waypoints; one vehicle on
// the driving package's controller; the camera with the chase camera and the finish camera.
#include <string>

#include "level/game_manager.h"
#include "level/level_complete_camera_rotation.h"
#include "platform/vehicle.h"
#include "support/game_fixture.h"

namespace cameras_test {

// The waypoints' JSON objects and the level's CameraRotateObj list.
struct Waypoints {
  std::string objects;
  std::string refs;
};
Waypoints twoWaypoints();
std::string finishSceneJson(const Waypoints& w);

class FinishScene : public sw::test::EngineTest {
 protected:
  void SetUp() override;
  // Level 1, vehicle 0, no intro movie.
  void prepareProfile();
  // Loads the level scene and runs its first frame.
  void enter(const Waypoints& w = twoWaypoints());
  GameManager& gm() { return *GameManager::Instance; }
  sw::GameObject& car() { return *gm().CurrentVehile; }
  sw::GameObject& camera();
  LevelCompleteCameraRotation& finishCamera() { return *camera().getComponent<LevelCompleteCameraRotation>(); }
  sw::GameObject* waypoint(int i);
  // Puts the vehicle at rest in the finish-camera volume, heading `yawDegrees`, and runs frames
  // until the volume has fired.
  void enterCameraVolume(float yawDegrees = 0);
};

// Angle between two rotations, degrees.
float angleBetween(sw::Quat a, sw::Quat b);

}  // namespace cameras_test
