#pragma once
// The reference runtime assembled: the world, the profile's preference store, the
// application services and every runtime module's system, with all types registered.
// The program, the console and the tests start the game through one Engine.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "runtime/core/world.h"

namespace sw::rt {

class Console;
class ManualClock;
class AppServicesImpl;
class SqlitePrefBackend;
class LocalAnalytics;

struct EngineOptions {
  std::string profileDir;                 // the player's profile folder (created if missing)
  std::string contentDir;                 // scenes and levels; default: the build's content folder
  std::vector<std::string> buildList;     // empty: the game's own build list
  std::uint64_t seed = 1;                 // the one random generator
  bool realClock = false;                 // false: a settable clock starting at 2026-01-01 12:00 local
  // The game's entry points, given by the host (the runtime never links the game itself):
  // register its types, and put its process-lifetime statics back to their start values.
  std::function<void()> registerGameTypes;
  std::function<void()> resetGameProcessState;
};

class Engine {
 public:
  explicit Engine(EngineOptions options);
  ~Engine();

  World& world() { return *world_; }
  Console& console() { return *console_; }
  ManualClock& clock();
  AppServicesImpl& app() { return *app_; }
  SqlitePrefBackend& prefs() { return *prefs_; }
  const EngineOptions& options() const { return options_; }

  // Starts the game as a process start does: the scene at build index 0.
  void launch();

 private:
  EngineOptions options_;
  std::unique_ptr<ManualClock> clock_;
  std::unique_ptr<AppServicesImpl> app_;
  std::unique_ptr<SqlitePrefBackend> prefs_;
  std::unique_ptr<LocalAnalytics> analytics_;
  std::unique_ptr<World> world_;
  std::unique_ptr<Console> console_;
  // Runtime modules' systems, created in engine.cpp (one block per module).
  std::vector<std::unique_ptr<System>> systems_;
};

// Registers the runtime's own component types (widgets, colliders...) once per process.
void registerRuntimeTypes();

}  // namespace sw::rt
