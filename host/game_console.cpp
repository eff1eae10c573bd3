#include "game_console.h"

#include <fmt/format.h>

#include "frontend/loading/scene_table.h"
#include "level/game_manager.h"
#include "platform/scene_manager.h"
#include "runtime/core/console.h"
#include "runtime/core/console/words.h"
#include "runtime/core/world.h"
#include "state/static_variables.h"

namespace {

using sw::rt::CommandResult;

CommandResult levelCommand(sw::rt::Console& console, const std::vector<std::string>& a) {
  int n = 0;
  if (!sw::rt::console_words::parseInt(a[0], n) || n < 1 || n > StaticVariables::kLevelCount)
    return CommandResult::unresolved(
        fmt::format("level {}: levels are 1 to {}", a[0], StaticVariables::kLevelCount));
  StaticVariables::_iSelectedLevel(n);
  SceneTable::goThroughLoading(SceneTable::kLevelScene);
  // The loading screen waits, loads in the background and activates; the intro movie may hold
  // the frames on a first run. A minute of frames is plenty.
  for (int i = 0; i < 60 * 60; ++i) {
    console.world().step();
    GameManager* gm = GameManager::Instance;
    if (sw::SceneManager::activeSceneName() == SceneTable::kLevelScene && gm && gm->CurrentVehile) return CommandResult::ok();
  }
  return CommandResult::unmet("level " + a[0] + " did not start");
}

}  // namespace

void registerGameConsole() {
  sw::rt::Console::addCommand({"level", "N",
                               "store N as the selected level and enter the level scene through the loading "
                               "screen; returns once the level is in play",
                               levelCommand});
}
