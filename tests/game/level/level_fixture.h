#pragma once
// A small level scene built from JSON: a game manager, three level templates (a floor with a
// save point, a start-particle zone, a finish-camera volume, a finish and a fail volume under
// everything) and three vehicles made of a body and a box, so each rule can be reached by
// moving the vehicle.
#include <string>

#include "level/collision_handler.h"
#include "level/game_manager.h"
#include "platform/physics.h"
#include "platform/prefs.h"
#include "platform/vehicle.h"
#include "support/game_fixture.h"

namespace level_test {

std::string levelSceneJson();

class LevelScene : public sw::test::EngineTest {
 protected:
  void SetUp() override;
  // Loads the level scene as the loading screen would, and runs its first frame.
  void enter();
  GameManager& gm() { return *GameManager::Instance; }
  sw::GameObject& car() { return *gm().CurrentVehile; }
  // Puts the vehicle at rest in a volume of the level copy, so its trigger fires next step.
  void driveInto(const std::string& volumeName);
  sw::GameObject* volume(const std::string& name);
  // Moves the vehicle well away from every volume (leaves them).
  void liftOut();
};

}  // namespace level_test
