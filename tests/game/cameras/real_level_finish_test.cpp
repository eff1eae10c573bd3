// The finish on the real level scene of the content: the autopilot drives level 1 to the
// finish-camera volume, where the camera takes over and the vehicle, its controller disabled,
// is carried over the finish.
#include <gtest/gtest.h>

#include "level/game_manager.h"
#include "level/level_complete_camera_rotation.h"
#include "platform/prefs.h"
#include "platform/vehicle.h"
#include "runtime/core/scene_manager_impl.h"
#include "runtime/vehicle/autopilot/autopilot.h"
#include "state/static_variables.h"
#include "support/game_fixture.h"

namespace cameras_test {
namespace {

using State = GameManager::GameState;

// The fixture adds nothing to EngineTest. Its one test loads the level scene, then steps it frame
// by frame in two phases: the autopilot drives until the finish camera raises its flag, then the
// scene runs on until the game state changes.
class RealLevelFinish : public sw::test::EngineTest {};

TEST_F(RealLevelFinish, TheSceneCameraGlidesAndTheVehicleReachesTheFinishWithoutItsController) {
  // These values are stored before the load, so the scene starts up with level 1 and vehicle 0
  // already selected.
  sw::Prefs::setInt("introdone", 1);
  StaticVariables::_iSelectedLevel(1);
  StaticVariables::_iSelectedVechicle(0);
  std::string error;
  ASSERT_TRUE(world().scenes().loadNow(2, &error)) << error;
  frames(2);
  sw::GameObject* cam = sw::GameObject::find("Main Camera");
  ASSERT_NE(cam, nullptr);
  auto* finish = cam->getComponent<LevelCompleteCameraRotation>();
  ASSERT_NE(finish, nullptr) << "the level scene's camera carries the finish camera";
  EXPECT_EQ(LevelCompleteCameraRotation::Instance, finish);
  GameManager& gm = *GameManager::Instance;
  auto* controller = gm.CurrentVehile->getComponent<sw::VehicleController>();
  gm.CurrentVehile->getComponent<sw::rt::Autopilot>()->engage();

  // The limit is 7200 frames, two minutes at 60 a second, so a vehicle that gets stuck fails the
  // assertion below instead of looping forever. The controller is checked before each frame, while
  // the flag is still down.
  for (int i = 0; i < 60 * 120 && !finish->_IsRccCameraRotate; ++i) {
    ASSERT_TRUE(controller->enabled());
    frames(1);
    ASSERT_EQ(gm.CurrentGameState, State::GamePlay);
  }
  ASSERT_TRUE(finish->_IsRccCameraRotate) << "the autopilot reached the finish-camera volume";
  EXPECT_FALSE(controller->enabled());
  ASSERT_GE(gm.CurrentLevel->CameraRotateObj.size(), 2u);
  sw::GameObject& w = *gm.CurrentLevel->CameraRotateObj[static_cast<std::size_t>(LevelCompleteCameraRotation::MyPos)];
  // Measured at the moment of the takeover, so the closing check is relative: the camera must have
  // covered more than half of this distance.
  const float far = sw::math::distance(cam->transform().position(), w.transform().position());

  for (int i = 0; i < 60 * 10 && gm.CurrentGameState == State::GamePlay; ++i) frames(1);
  EXPECT_EQ(gm.CurrentGameState, State::LevelComplete);
  EXPECT_FALSE(controller->enabled());
  EXPECT_LT(sw::math::distance(cam->transform().position(), w.transform().position()), far * 0.5f)
      << "the camera glides to its waypoint";
}

}  // namespace
}  // namespace cameras_test
