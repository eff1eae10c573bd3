#include "game_console.h"

#include <fmt/format.h>

#include "audio/stored_sound.h"
#include "frontend/loading/scene_table.h"
#include "level/game_manager.h"
#include "platform/movie.h"
#include "platform/scene_manager.h"
#include "runtime/core/console.h"
#include "runtime/core/console/words.h"
#include "runtime/core/world.h"
#include "platform/prefs.h"
#include "state/coin_ledger.h"
#include "state/static_variables.h"

namespace {

using sw::rt::CommandResult;

CommandResult levelCommand(sw::rt::Console& console, const std::vector<std::string>& a) {
  int n = 0;
  if (!sw::rt::console_words::parseInt(a[0], n))
    return CommandResult::unresolved(
        fmt::format("level {}: levels are 1 to {}", a[0], StaticVariables::kLevelCount));
  return enterLevel(console, n, false);
}

}  // namespace

CommandResult enterLevel(sw::rt::Console& console, int n, bool untilMovie) {
  if (n < 1 || n > StaticVariables::kLevelCount)
    return CommandResult::unresolved(fmt::format("level {}: levels are 1 to {}", n, StaticVariables::kLevelCount));
  StaticVariables::_iSelectedLevel(n);
  // The menu, where launch applies the player's sound switch, is skipped: applied here.
  sound::applyStoredSwitch();
  SceneTable::goThroughLoading(SceneTable::kLevelScene);
  // The loading screen waits, loads in the background and activates; the intro movie may hold
  // the frames on a first run. A minute of frames is plenty.
  for (int i = 0; i < 60 * 60; ++i) {
    console.world().step();
    if (untilMovie && sw::Movie::isPlaying()) return CommandResult::ok();
    GameManager* gm = GameManager::Instance;
    if (sw::SceneManager::activeSceneName() == SceneTable::kLevelScene && gm && gm->CurrentVehile) return CommandResult::ok();
  }
  return CommandResult::unmet("level " + std::to_string(n) + " did not start");
}

namespace {

// The runtime's `prefs set` and `prefs delete`, with a change of the coin balance saved together
// with its coin ledger entry (an edit by the console).
// The tables live for the process and a row may already be wrapped (by an earlier engine): its
// help says so.
void recordBalanceEdits(const char* name) {
  static const std::string kNote = "; the coin balance's change is a coin ledger edit";
  sw::rt::CommandFn original;
  std::string help;
  for (const sw::rt::ConsoleCommand* row : sw::rt::Console::commands())
    if (row->name == name) {
      original = row->run;
      help = row->help;
    }
  if (!original || help.ends_with(kNote)) return;
  auto wrapped = [original, name](sw::rt::Console& console, const std::vector<std::string>& a) {
    if (a.empty() || sw::rt::console_words::unquote(a[0]) != StaticVariables::_sTotalCoins) return original(console, a);
    sw::Prefs::Batch batch;
    const std::int32_t before = sw::Prefs::getInt(StaticVariables::_sTotalCoins, 0);
    CommandResult result = original(console, a);
    coinledger::noteEdit(before, sw::Prefs::getInt(StaticVariables::_sTotalCoins, 0), std::string("console ") + name);
    return result;
  };
  for (const sw::rt::ConsoleCommand* row : sw::rt::Console::commands())
    if (row->name == name) {
      sw::rt::ConsoleCommand replacement{row->name, row->args, help + kNote, wrapped};
      sw::rt::Console::addCommand(std::move(replacement));
      return;
    }
}

}  // namespace

void registerGameConsole() {
  recordBalanceEdits("prefs set");
  recordBalanceEdits("prefs delete");
  sw::rt::Console::addCommand({"level", "N",
                               "store N as the selected level and enter the level scene through the loading "
                               "screen; returns once the level is in play",
                               levelCommand});
}
