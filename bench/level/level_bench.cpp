// The level scene: loading it and starting a level, against building that level's template
// alone (the goal: at most twice as long); and one frame of a level in play with the autopilot
// driving, with the heap allocations it makes (the goal: none in a frame where nothing happens
// but the drive).
#include <benchmark/benchmark.h>

#include <algorithm>

#include <fmt/format.h>

#include "core/alloc_counter.h"
#include "level/game_manager.h"
#include "platform/prefab.h"
#include "runtime/ads/local_ads.h"
#include "runtime/boot/engine.h"
#include "runtime/core/scene_manager_impl.h"
#include "runtime/physics/bullet_memory.h"
#include "runtime/vehicle/autopilot/autopilot.h"
#include "state/static_variables.h"
#include "support/game_engine.h"

namespace {

// How long the loading screen stays before a level (the play shows about two seconds).
constexpr float kLoadingScreenSeconds = 2.0f;

struct Bench : sw::bench::GameEngine {
  Bench() : GameEngine("stuntway-bench") {}
  void enter(int level) {
    StaticVariables::_iSelectedLevel(level);
    start();
  }
  // The level scene's load and its first frame, where start() builds the chosen level and
  // places the vehicle.
  void start() {
    engine->world().scenes().loadNow(2);
    engine->world().step();
  }
};

void BM_LoadLevelSceneAndStartLevel(benchmark::State& state) {
  Bench b;
  b.enter(50);  // warm the content cache: a running game parses each file once
  const int level = static_cast<int>(state.range(0));
  for (auto _ : state) {
    // Timed from the loading screen, as a player enters: the loading scene's teardown, the level
    // scene's load and the level's start. Leaving (the level's teardown) is not counted, nor is
    // what comes before: the level chosen in the menu, and the loading screen's seconds, in
    // which the ad loads asked for by the previous entry arrive (a loop of one frame per entry
    // would otherwise receive them in the timed frame).
    state.PauseTiming();
    b.engine->world().scenes().loadNow(0);
    StaticVariables::_iSelectedLevel(level);
    b.engine->ads().advance(kLoadingScreenSeconds);
    state.ResumeTiming();
    b.start();
  }
  state.SetLabel("level " + std::to_string(state.range(0)));
}
BENCHMARK(BM_LoadLevelSceneAndStartLevel)->Arg(1)->Arg(100)->Unit(benchmark::kMillisecond);

// The peer of a level entry: reading and building the one template (its teardown not counted).
void BM_InstantiateLevelTemplate(benchmark::State& state) {
  Bench b;
  b.enter(50);
  const sw::Prefab level(fmt::format("levels/level_{:03}.json", state.range(0)));
  for (auto _ : state) {
    sw::GameObject* copy = level.instantiate({0, 0, 0}, sw::Quat{1, 0, 0, 0});
    state.PauseTiming();
    sw::Component::destroy(copy);
    b.engine->world().flushDestroysNow();
    state.ResumeTiming();
  }
  state.SetLabel("level " + std::to_string(state.range(0)));
}
BENCHMARK(BM_InstantiateLevelTemplate)->Arg(1)->Arg(100)->Unit(benchmark::kMillisecond);

void BM_FrameInPlay(benchmark::State& state) {
  const int level = static_cast<int>(state.range(0));
  Bench b;
  auto drive = [&] {
    b.enter(level);
    GameManager::Instance->CurrentVehile->getComponent<sw::rt::Autopilot>()->engage();
    b.engine->world().runFrames(60);  // past the first frames' one-time work
  };
  drive();
  std::size_t allocations = 0;
  std::int64_t frames = 0, allocating = 0;
  std::size_t most = 0, bullet = 0;
  for (auto _ : state) {
    const std::size_t before = allocationCount();
    const std::size_t bulletBefore = sw::rt::bulletHeapRequests();
    b.engine->world().step();
    const std::size_t made = allocationCount() - before;
    allocations += made;
    allocating += made > 0;
    most = std::max(most, made);
    bullet += sw::rt::bulletHeapRequests() - bulletBefore;
    ++frames;
    if (GameManager::Instance->CurrentGameState != GameManager::GameState::GamePlay) {
      state.PauseTiming();
      drive();
      state.ResumeTiming();
    }
  }
  const auto perFrame = [&](double n) { return frames ? n / static_cast<double>(frames) : 0; };
  state.counters["allocs_per_frame"] = perFrame(static_cast<double>(allocations));
  // The share of frames that allocate at all: the ones where something happens once (a level
  // finishes, a trigger switches an object on, the autopilot logs a hold), not the driving.
  state.counters["allocating_frames"] = perFrame(static_cast<double>(allocating));
  state.counters["max_allocs_in_a_frame"] = static_cast<double>(most);
  // Bullet takes its memory through its own allocator, not operator new: what that pool asks of
  // the heap, counted apart.
  state.counters["bullet_allocs_per_frame"] = perFrame(static_cast<double>(bullet));
  state.SetLabel("level " + std::to_string(level));
}
BENCHMARK(BM_FrameInPlay)->Arg(1)->Arg(50)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace
