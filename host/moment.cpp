#include "moment.h"

#include "ingame_ui/in_game_ui_handler.h"
#include "level/game_manager.h"
#include "runtime/boot/engine.h"
#include "runtime/core/scene_manager_impl.h"
#include "runtime/vehicle/autopilot/autopilot.h"
#include "state/pref_keys.h"
#include "state/static_variables.h"

namespace {

void answerHelp() {
  InGameUIHandler* ui = InGameUIHandler::Instance;
  if (!ui) return;
  if (ui->Help && ui->Help->activeSelf()) ui->Help_Continue();
  if (ui->SavepointHelp && ui->SavepointHelp->activeSelf()) ui->Hide_SavepointHelp();
}

}  // namespace

bool driveToMoment(sw::rt::Engine& engine, int level, int vehicle, double seconds, std::string* error) {
  Keys::IntroDone.set(1);
  StaticVariables::_iSelectedLevel(level);
  StaticVariables::_iSelectedVechicle(vehicle);
  auto& world = engine.world();
  if (!world.scenes().loadNow(2, error)) return false;
  world.runFrames(2);  // the level manager builds the level copy and places the vehicle
  GameManager* gm = GameManager::Instance;
  if (!gm || !gm->CurrentVehile) {
    if (error) *error = "level " + std::to_string(level) + " did not start";
    return false;
  }
  if (auto* pilot = gm->CurrentVehile->getComponent<sw::rt::Autopilot>()) pilot->engage();
  const double end = world.timePrecise() + seconds;
  // A page that stops game time would hold the drive for ever: the real frames are counted too.
  for (long frame = 0; world.timePrecise() + 1e-6 < end && frame < long(seconds * 60) + 600; ++frame) {
    world.step();
    answerHelp();
  }
  return true;
}
