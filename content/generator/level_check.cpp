#include "level_check.h"

#include "ingame_ui/in_game_ui_handler.h"
#include "level/game_manager.h"
#include "platform/prefs.h"
#include "runtime/boot/engine.h"
#include "runtime/core/scene_manager_impl.h"
#include "runtime/vehicle/autopilot/autopilot.h"
#include "state/static_variables.h"

namespace levelgen {

void answerHelp() {
  // The help overlays wait for the player (the save-point help even freezes the game).
  InGameUIHandler* ui = InGameUIHandler::Instance;
  if (!ui) return;
  if (ui->Help && ui->Help->activeSelf()) ui->Help_Continue();
  if (ui->SavepointHelp && ui->SavepointHelp->activeSelf()) ui->Hide_SavepointHelp();
}

CheckResult checkLevel(sw::rt::Engine& engine, int level) {
  sw::Prefs::setInt("introdone", 1);
  StaticVariables::_iSelectedLevel(level);
  StaticVariables::_iSelectedVechicle(0);
  auto& world = engine.world();
  std::string error;
  if (!world.scenes().loadNow(2, &error)) return {false, 0, error};
  world.runFrames(2);
  GameManager* gm = GameManager::Instance;
  if (!gm || !gm->CurrentVehile) return {false, 0, "no level in play"};
  auto* pilot = gm->CurrentVehile->getComponent<sw::rt::Autopilot>();
  if (!pilot) return {false, 0, "the vehicle has no autopilot"};
  pilot->engage();
  const float start = world.time();
  for (int frame = 0; frame < 60 * 400; ++frame) {
    world.step();
    answerHelp();
    float t = world.time() - start;
    if (gm->CurrentGameState == GameManager::GameState::LevelComplete) return {true, t, ""};
    if (gm->CurrentGameState != GameManager::GameState::GamePlay)
      return {false, t, "fell at " + std::to_string(int(pilot->progress() * 100)) + "% of the path"};
    if (pilot->state() == sw::rt::Autopilot::State::GaveUp)
      return {false, t, pilot->status() + " at " + std::to_string(int(pilot->progress() * 100)) + "%"};
  }
  return {false, world.time() - start, "still driving after 400 s"};
}

}  // namespace levelgen
