// Starting the game and changing scenes: `launch`, `scene NAME`.
#include "platform/scene_manager.h"
#include "runtime/core/console.h"
#include "runtime/core/console/groups.h"
#include "runtime/core/scene_manager_impl.h"
#include "runtime/core/world.h"

namespace sw::rt {

namespace {

// When `onLaunch` is set it replaces the default load of scene 0. Only the default load can report
// a failure, and then no frame is run.
CommandResult launch(Console& console, const std::vector<std::string>&) {
  World& w = console.world();
  std::string err;
  if (console.onLaunch) console.onLaunch();
  else if (!w.scenes().loadNow(0, &err)) return CommandResult::unresolved("launch: " + err);
  w.step();
  return CommandResult::ok();
}

CommandResult scene(Console& console, const std::vector<std::string>& a) {
  World& w = console.world();
  const std::string& name = a[0];
  // Checked before the load is requested, so an unknown name runs no frames and leaves the current
  // scene in place.
  if (w.scenes().indexOf(name) < 0) return CommandResult::unresolved("no scene " + name + " in the build list");
  SceneManager::loadScene(name);
  // Ten seconds of frames is plenty for a scene change that loads in the background.
  for (int i = 0; i < 600; ++i) {
    // Steps before testing, so at least one frame runs even if that scene is already active.
    // Leaving early takes both the right name and no background load in progress.
    w.step();
    if (SceneManager::activeSceneName() == name && !w.scenes().pendingAsync()) break;
  }
  // The loop may also end by running out of frames, so the name is tested again here.
  if (SceneManager::activeSceneName() != name) return CommandResult::unmet("scene " + name + " did not become active");
  w.step();
  return CommandResult::ok();
}

}  // namespace

void addSceneCommands() {
  Console::addCommand({"launch", "", "start the game as a process start does (the scene at build index 0)", launch});
  Console::addCommand({"scene", "NAME", "change to scene NAME directly and run until it is active", scene});
}

}  // namespace sw::rt
