// The level scene: loading it with its 100 templates and starting a level, and one frame of a
// level in play with the autopilot driving.
#include <benchmark/benchmark.h>

#include "level/game_manager.h"
#include "runtime/core/scene_manager_impl.h"
#include "runtime/vehicle/autopilot/autopilot.h"
#include "state/static_variables.h"
#include "support/game_engine.h"

namespace {

struct Bench : sw::bench::GameEngine {
  Bench() : GameEngine("stuntway-bench") {}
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
