// One frame of the busiest level (the most hazards, props and traffic) in play with the autopilot
// driving, against the same level with its hazards taken out of the level copy: the difference is
// what the hazards cost, to be held against a 16.7 ms frame.
#include <benchmark/benchmark.h>

#include "level/game_manager.h"
#include "runtime/core/content_json.h"
#include "runtime/core/scene_manager_impl.h"
#include "runtime/core/world.h"
#include "runtime/vehicle/autopilot/autopilot.h"
#include "state/static_variables.h"
#include "support/game_engine.h"

namespace {

bool isHazard(const sw::GameObject& o) { return o.name().rfind("Hazard_", 0) == 0; }

struct Bench : sw::bench::GameEngine {
  Bench() : GameEngine("stuntway-bench-hazards") { StaticVariables::_iSelectedVechicle(0); }
  // Starts the level with the autopilot driving; without hazards, the level copy loses them first.
  void enter(int level, bool hazards) {
    StaticVariables::_iSelectedLevel(level);
    engine->world().scenes().loadNow(2);
    engine->world().step();  // the level is built and the vehicle placed
    if (!hazards)
      for (sw::GameObject* c : GameManager::Instance->CurrentLevelObj->children())
        if (isHazard(*c)) sw::Component::destroy(c);
    engine->world().step();  // the removals are carried out at the end of the frame
    GameManager::Instance->CurrentVehile->getComponent<sw::rt::Autopilot>()->engage();
  }
  // The level whose template holds the most hazards, and how many.
  std::pair<int, int> busiest() {
    enter(1, true);
    std::pair<int, int> best{1, -1};
    const auto& levels = GameManager::Instance->ListOfLevels;
    for (std::size_t i = 0; i < levels.size(); ++i) {
      sw::rt::JsonRead t = sw::rt::readJsonFile(engine->world().config().contentDir + "/" + levels[i].source());
      if (!t.ok()) continue;
      int n = 0;
      for (const auto& c : t.doc["objects"][0].value("children", nlohmann::json::array()))
        n += c.value("name", "").rfind("Hazard_", 0) == 0;
      if (n > best.second) best = {int(i) + 1, n};
    }
    return best;
  }
};

void BM_BusiestLevelFrame(benchmark::State& state) {
  const bool hazards = state.range(0) != 0;
  Bench b;
  auto [level, count] = b.busiest();
  b.enter(level, hazards);
  b.engine->world().runFrames(60);
  for (auto _ : state) {
    b.engine->world().step();
    if (GameManager::Instance->CurrentGameState != GameManager::GameState::GamePlay) {
      state.PauseTiming();
      b.enter(level, hazards);
      state.ResumeTiming();
    }
  }
  state.counters["level"] = level;
  state.counters["hazards"] = hazards ? count : 0;
  state.SetLabel(hazards ? "with its hazards" : "hazards taken out");
}
BENCHMARK(BM_BusiestLevelFrame)->ArgName("hazards")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

}  // namespace
