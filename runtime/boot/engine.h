#pragma once
// The reference runtime assembled: the world, the profile's preference store, the device, the
// clock and the random stream installed in sw::Services, and every runtime module's system, with
// all types registered. The program, the generator, the tests and the benchmarks all start an
// engine through bootEngine (the game's hosts through bootGame, which adds the game to it).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/services.h"
#include "runtime/ads/ads_settings.h"
#include "runtime/core/world.h"
#include "runtime/prefs/sqlite_pref_backend.h"

namespace sw::rt {

class Console;
class ManualClock;
class SystemClock;
class SeededRandom;
class AppServicesImpl;
class SqlitePrefBackend;
class LocalAnalytics;
class LocalAds;
class LocalRemoteConfig;
class LocalGameServices;

// What an engine is made from. Every field has its default here; bootEngine checks them all
// before anything is created.
struct EngineOptions {
  std::string profileDir;                 // the player's profile folder (created if missing); required
  std::string contentDir;                 // scenes and levels; empty: the build's content folder
  std::vector<std::string> buildList;     // empty: the content's build_list.json
  std::uint64_t seed = 1;                 // the one random stream
  float frameSeconds = 1.0f / 60.0f;      // simulated frame length, in (0, 1] s
  bool realClock = false;                 // false: a settable clock starting at 2026-01-01 12:00 local
  SqlitePrefOptions prefs;                // how the profile's store is opened (tests inject faults)
  std::string remoteConfigSource;         // the published values a remote fetch reads, a file or an http(s)
                                          // URL; empty: the content's setting, else <profile>/remote_published.json
  AdsSettings ads;                        // how the ads stand-in starts (fill rate, load and play times, thread)
  // Wall-clock seconds an exchange with an outside server may take in all, in (0, 3600]; 0: the
  // content's app_settings.json "serviceDeadlineSeconds", else 15.
  double serviceDeadlineSeconds = 0;
  // The game's entry points, given by the host (the runtime never links the game itself):
  // register its types, and put its process-lifetime statics back to their start values.
  std::function<void()> registerGameTypes;
  std::function<void()> resetGameProcessState;
};

// Where a remote fetch reads what the operators publish: the option, else the content's
// app_settings.json "remoteConfigSource" (an http(s) URL, or a file: absolute, or relative to
// the profile), else <profile>/remote_published.json. Reads no more than that setting.
std::string remoteConfigSourceFor(const EngineOptions& options);
// The deadline of an outside exchange: the option, else the content's setting, else 15 s.
double serviceDeadlineFor(const EngineOptions& options);
// What the operators publish by default, shipped with the content: a fetch reads it while the
// published file does not exist, and `remote set` starts a new published file from it.
std::string remoteConfigDefaultsFor(const EngineOptions& options);

// Empty when every option is valid; otherwise one line per invalid option, each naming it.
std::string validateEngineOptions(const EngineOptions& options);

class Engine {
  struct Key {};  // only bootEngine builds one, after the options are checked

 public:
  Engine(Key, EngineOptions options);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  World& world() { return *world_; }
  Console& console() { return *console_; }
  ManualClock& clock();
  AppServicesImpl& app() { return *app_; }
  SqlitePrefBackend& prefs() { return *prefs_; }
  LocalAds& ads() { return *ads_; }
  LocalRemoteConfig& remoteConfig() { return *remoteConfig_; }
  LocalGameServices& gameServices() { return *gameServices_; }
  const EngineOptions& options() const { return options_; }

  // Starts the game as a process start does: the scene at build index 0.
  void launch();

 private:
  friend std::unique_ptr<Engine> bootEngine(EngineOptions options, std::string* error);

  EngineOptions options_;
  ServiceSet previousServices_;
  std::unique_ptr<ManualClock> clock_;
  std::unique_ptr<SystemClock> systemClock_;
  std::unique_ptr<SeededRandom> random_;
  std::unique_ptr<AppServicesImpl> app_;
  std::unique_ptr<SqlitePrefBackend> prefs_;
  std::unique_ptr<LocalAnalytics> analytics_;
  std::unique_ptr<LocalAds> ads_;
  std::unique_ptr<LocalRemoteConfig> remoteConfig_;
  std::unique_ptr<LocalGameServices> gameServices_;
  std::unique_ptr<World> world_;
  std::unique_ptr<Console> console_;
  // Runtime modules' systems, created in engine.cpp (one block per module).
  std::vector<std::unique_ptr<System>> systems_;
};

// The one way to wire an engine. Fills the defaults, checks every option and returns null with
// the message in `error` (when given, and in the debug log) if one is invalid.
std::unique_ptr<Engine> bootEngine(EngineOptions options, std::string* error = nullptr);

// Registers the runtime's own component types (widgets, colliders...) once per process.
void registerRuntimeTypes();

}  // namespace sw::rt
