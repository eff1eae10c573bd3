#include "game_console.h"

#include <charconv>

#include "frontend/loading/loading_manager.h"
#include "level/game_manager.h"
#include "platform/scene_manager.h"
#include "runtime/core/console.h"
#include "runtime/core/world.h"
#include "state/static_variables.h"

namespace {

using sw::rt::CommandResult;

CommandResult levelCommand(sw::rt::Console& console, const std::vector<std::string>& a) {
  int n = 0;
  if (a.size() < 2 || std::from_chars(a[1].data(), a[1].data() + a[1].size(), n).ec != std::errc())
    return CommandResult::unresolved("usage: level N");
  StaticVariables::_iSelectedLevel(n);
  LoadingManager::SceneName = "Scn_Levels_New";
  sw::SceneManager::loadScene("LoadingScene");
  // The loading screen waits, loads in the background and activates; the intro movie may hold
  // the frames on a first run. A minute of frames is plenty.
  for (int i = 0; i < 60 * 60; ++i) {
    console.world().step();
    GameManager* gm = GameManager::Instance;
    if (sw::SceneManager::activeSceneName() == "Scn_Levels_New" && gm && gm->CurrentVehile) return CommandResult::ok();
  }
  return CommandResult::unmet("level " + a[1] + " did not start");
}

}  // namespace

void registerGameConsole() { sw::rt::Console::addCommand("level", levelCommand); }
