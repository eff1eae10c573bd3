// What one analytics record costs the caller: the JSON line, the flushed append to the profile's
// log, the debug-log line and the in-memory copy; and reading the log back at start.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "runtime/core/log_capture.h"
#include "runtime/services/local_analytics.h"

namespace {

std::string tempLog(const char* name) {
  auto p = std::filesystem::temp_directory_path() / (std::string("stuntway-bench-") + std::to_string(::getpid()) + name);
  std::filesystem::remove(p);
  return p.string();
}

void BM_LogEvent(benchmark::State& state) {
  const std::string path = tempLog("-events.jsonl");
  {
    sw::rt::LocalAnalytics log(path);
    for (auto _ : state) log.logEvent("Funnel_Pause", "Scene2", std::string("Pause"));
    state.SetItemsProcessed(state.iterations());
  }
  sw::rt::clearLogRecords();
  std::filesystem::remove(path);
}
BENCHMARK(BM_LogEvent);

void BM_ReadLogAtStart(benchmark::State& state) {
  const std::string path = tempLog("-read.jsonl");
  {
    sw::rt::LocalAnalytics log(path);
    for (int i = 0; i < state.range(0); ++i) log.logEvent("level_end", "level_name", "Level_" + std::to_string(i % 100));
  }
  for (auto _ : state) {
    sw::rt::LocalAnalytics log(path);
    benchmark::DoNotOptimize(log.count());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  sw::rt::clearLogRecords();
  std::filesystem::remove(path);
}
BENCHMARK(BM_ReadLogAtStart)->Arg(1000)->Arg(10000);

}  // namespace
