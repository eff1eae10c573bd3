// A play of levels 1 to N on a fresh profile, recorded as `stuntway play` records every play,
// against `stuntway replay --verify` of that recording: the re-simulation of the whole game from
// its inputs, with the play's timeline watched and every frame's hash checked, must take no
// longer than the play (goal 1.0x). The file's size is a counter of the play.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

#include "game_boot.h"
#include "play/auto_player.h"
#include "play/timeline.h"
#include "replay/recorder.h"
#include "replay/replay_runner.h"
#include "runtime/boot/engine.h"
#include "runtime/core/log_capture.h"
#include "support/goal_reporter.h"

namespace {

std::optional<replay::File> g_recorded[101];  // by the last level played

struct Scratch {
  std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("stuntway-bench-replay-" + std::to_string(::getpid()));
  Scratch() { std::filesystem::remove_all(dir); }
  ~Scratch() {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
};

void BM_PlayRecorded(benchmark::State& state) {
  const int last = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    Scratch profile;
    sw::rt::setLogEcho(false, false);
    sw::rt::EngineOptions eo;
    eo.profileDir = profile.dir.string();
    eo.contentDir = STUNTWAY_CONTENT_DIR;
    std::string error;
    auto engine = bootGame(eo, &error);
    if (!engine) {
      state.SkipWithError(("engine not started: " + error).c_str());
      return;
    }
    std::FILE* sink = std::fopen("/dev/null", "w");
    PlayOptions o;
    o.first = 1;
    o.last = last;
    o.quiet = true;
    Timeline timeline(sink, false, false);
    state.ResumeTiming();
    {
      AutoPlayer player(*engine, o, timeline);
      replay::Recorder recorder(*engine, {.mode = "play", .program = "bench"});
      player.beforeLaunch = [&] {
        recorder.begin();
        recorder.launched();
      };
      timeline.tap = [&](const std::string& text) {
        if (!player.observing()) recorder.note(text);
      };
      if (!player.run()) state.SkipWithError(("the play stopped: " + player.stopReason()).c_str());
      timeline.tap = nullptr;
      recorder.finish(player.stopReason());
      state.PauseTiming();
      g_recorded[last] = recorder.file();
      state.counters["file_kB"] = static_cast<double>(replay::encode(*g_recorded[last]).size()) / 1024.0;
      state.counters["frames"] = static_cast<double>(g_recorded[last]->end.steps);
    }
    engine.reset();
    std::fclose(sink);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_PlayRecorded)->Arg(10)->Arg(100)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_Replay(benchmark::State& state) {
  const int last = static_cast<int>(state.range(0));
  if (!g_recorded[last]) {
    state.SkipWithError("no recording: BM_PlayRecorded runs first");
    return;
  }
  for (auto _ : state) {
    // The boot on the recording's start is left out, as the play's boot is.
    state.PauseTiming();
    std::FILE* sink = std::fopen("/dev/null", "w");
    Timeline timeline(sink, false, false);
    std::string error;
    auto runner = replay::ReplayRunner::open(*g_recorded[last], {.program = "bench"}, &error);
    if (!runner) {
      state.SkipWithError(error.c_str());
      return;
    }
    // As the replay command does: the play's timeline watched, every frame checked.
    AutoPlayer watcher(runner->engine(), PlayOptions{}, timeline);
    runner->beforeInput = [&](const replay::Event& e) {
      if (e.kind == replay::Event::Kind::Launch) watcher.watchFrom();
    };
    runner->onInput = [&](const replay::Event& e) {
      if (e.kind == replay::Event::Kind::Launch) watcher.watchLaunched();
    };
    runner->onStep = [&](const replay::StepInfo&) { watcher.watch(); };
    state.ResumeTiming();
    runner->runToEnd();
    if (!runner->verdict().same) state.SkipWithError(("the replay differs: " + runner->verdict().what).c_str());
    state.PauseTiming();
    runner.reset();
    std::fclose(sink);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_Replay)->Arg(10)->Arg(100)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  bench::GoalReporter reporter(
      {{"replay of levels 1-10 against the play", "BM_Replay/10", "BM_PlayRecorded/10", "", 1, "ms", 1.0},
       {"replay of levels 1-100 against the play", "BM_Replay/100", "BM_PlayRecorded/100", "", 1, "ms", 1.0}});
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
