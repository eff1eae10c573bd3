// The level scene: loading it with its 100 templates and starting a level, and one frame of a
// level in play with the autopilot driving.
#include <filesystem>

#include <benchmark/benchmark.h>
#include <unistd.h>

#include "game_types.h"
#include "level/game_manager.h"
#include "platform/prefs.h"
#include "runtime/boot/engine.h"
#include "runtime/core/log_capture.h"
#include "runtime/core/scene_manager_impl.h"
#include "runtime/vehicle/autopilot/autopilot.h"
#include "state/static_variables.h"

namespace {

struct Bench {
  std::filesystem::path profile =
      std::filesystem::temp_directory_path() / ("stuntway-bench-" + std::to_string(::getpid()));
  std::unique_ptr<sw::rt::Engine> engine;
  Bench() {
    sw::rt::setLogEcho(false, false);
    sw::rt::EngineOptions o;
    o.profileDir = profile.string();
    o.contentDir = STUNTWAY_CONTENT_DIR;
    o.registerGameTypes = registerGameTypes;
    o.resetGameProcessState = resetGameProcessState;
    engine = std::make_unique<sw::rt::Engine>(o);
    sw::Prefs::setInt("introdone", 1);
  }
  ~Bench() {
    engine.reset();
    std::error_code ec;
    std::filesystem::remove_all(profile, ec);
  }
  void enter(int level) {
    StaticVariables::_iSelectedLevel(level);
    engine->world().scenes().loadNow(2);
    engine->world().step();  // start(): the level is built and the vehicle placed
  }
};

void BM_LoadLevelSceneAndStartLevel(benchmark::State& state) {
  Bench b;
  b.enter(50);  // warm the content cache: a running game parses each file once
  for (auto _ : state) {
    b.engine->world().scenes().loadNow(0);  // leave, as the loading screen does
    b.enter(static_cast<int>(state.range(0)));
  }
  state.SetLabel("level " + std::to_string(state.range(0)));
}
BENCHMARK(BM_LoadLevelSceneAndStartLevel)->Arg(1)->Arg(100)->Unit(benchmark::kMillisecond);

void BM_FrameInPlay(benchmark::State& state) {
  Bench b;
  b.enter(static_cast<int>(state.range(0)));
  auto* pilot = GameManager::Instance->CurrentVehile->getComponent<sw::rt::Autopilot>();
  pilot->engage();
  b.engine->world().runFrames(60);
  for (auto _ : state) {
    b.engine->world().step();
    if (GameManager::Instance->CurrentGameState != GameManager::GameState::GamePlay) {
      state.PauseTiming();
      b.enter(static_cast<int>(state.range(0)));
      GameManager::Instance->CurrentVehile->getComponent<sw::rt::Autopilot>()->engage();
      state.ResumeTiming();
    }
  }
  state.SetLabel("level " + std::to_string(state.range(0)));
}
BENCHMARK(BM_FrameInPlay)->Arg(1)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace
