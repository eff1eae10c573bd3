// Tween stepping cost against tweeny: 10,000 simultaneous float tweens stepped once per 60 Hz
// frame, with the same curves, durations and loop modes on both sides. Our side steps the
// system the way the world's animate step does (TweenSystem::animate); tweeny's side steps a
// vector of tweeny::tween<float> and restarts or reverses them by hand for Loop and PingPong,
// which tweeny has no mode for. Allocations are counted by a replaced global operator new.
#include <benchmark/benchmark.h>

#include <cstdint>  // before tweeny, which uses the fixed-width types without including it
#include <tweeny/tweeny.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <new>
#include <set>
#include <string>
#include <vector>

#include "platform/registry.h"
#include "platform/scene.h"
#include "platform/tween.h"
#include "runtime/core/world.h"
#include "runtime/tween/tween_system.h"

namespace {

std::uint64_t g_allocations = 0;

// Out of line, so that the compiler does not pair the malloc and free across the replacement.
[[gnu::noinline]] void* countedAlloc(std::size_t n) {
  ++g_allocations;
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
[[gnu::noinline]] void release(void* p) noexcept { std::free(p); }

}  // namespace

void* operator new(std::size_t n) { return countedAlloc(n); }
void* operator new[](std::size_t n) { return countedAlloc(n); }
void operator delete(void* p) noexcept { release(p); }
void operator delete[](void* p) noexcept { release(p); }
void operator delete(void* p, std::size_t) noexcept { release(p); }
void operator delete[](void* p, std::size_t) noexcept { release(p); }

namespace {

constexpr int kTweens = 10000;
constexpr float kFrame = 1.f / 60.f;
constexpr std::int32_t kTweenyFrame = 167;  // tweeny counts integer time: units of 0.1 ms
constexpr float kTweenyUnitsPerSecond = 10000.f;

// The curves both libraries have (tweeny has no spring and no punch), by our index.
const int kSharedCurves[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15,
                             16, 17, 18, 19, 20, 21, 23, 24, 25, 26, 27, 28, 29, 30, 31};
constexpr int kSharedCurveCount = sizeof(kSharedCurves) / sizeof(kSharedCurves[0]);

struct TweenSetup {
  int ease;
  sw::LoopMode loop;
  float seconds;
};

// Linear: one long pass, no loop. Mix: every shared curve, alternately Loop and PingPong, with
// durations from 0.25 to 2 s so that passes end and restart throughout the run.
TweenSetup setupOf(bool mix, int i) {
  if (!mix) return {21, sw::LoopMode::None, 100000.f};
  return {kSharedCurves[i % kSharedCurveCount], i % 2 ? sw::LoopMode::Loop : sw::LoopMode::PingPong,
          0.25f + 0.25f * float(i % 8)};
}

// A cheap operation for the callback path.
class Sink : public sw::Component {
 public:
  Sink() = default;
  float last = 0;
  void Set(float v) { last = v; }
  static void describe(sw::TypeBuilder<Sink>& t) { t.op("Set", &Sink::Set); }
};

struct OurSide {
  sw::rt::World world{sw::rt::WorldConfig{}};
  sw::rt::TweenSystem tweens;
  std::vector<sw::GameObject*> owners;

  explicit OurSide(bool withSinks) {
    static const bool once = (sw::registry().add<Sink>("BenchTweenSink"), true);
    (void)once;
    world.addSystem(&tweens);
    owners.reserve(kTweens);
    for (int i = 0; i < kTweens; ++i) {
      owners.push_back(sw::GameObject::create("Element"));
      if (withSinks) owners.back()->addComponent<Sink>();
    }
    tweens.reserve(kTweens);
  }
  ~OurSide() { world.removeSystem(&tweens); }

  void startAll(bool mix, bool callbacks) {
    for (int i = 0; i < kTweens; ++i) {
      const TweenSetup s = setupOf(mix, i);
      sw::TweenParams p;
      p.ease = static_cast<sw::Ease>(s.ease);
      p.loop = s.loop;
      if (callbacks) p.onUpdate = "Set";
      sw::Tween::value(*owners[i], 0.f, 1.f, s.seconds, p);
    }
  }
};

tweeny::tween<float> makeTweeny(int ease, float seconds) {
  auto t = tweeny::from(0.f).to(1.f).during(static_cast<std::uint32_t>(seconds * kTweenyUnitsPerSecond));
  using e = tweeny::easing;
  switch (ease) {
    case 0: t.via(e::quadraticIn); break;
    case 1: t.via(e::quadraticOut); break;
    case 2: t.via(e::quadraticInOut); break;
    case 3: t.via(e::cubicIn); break;
    case 4: t.via(e::cubicOut); break;
    case 5: t.via(e::cubicInOut); break;
    case 6: t.via(e::quarticIn); break;
    case 7: t.via(e::quarticOut); break;
    case 8: t.via(e::quarticInOut); break;
    case 9: t.via(e::quinticIn); break;
    case 10: t.via(e::quinticOut); break;
    case 11: t.via(e::quinticInOut); break;
    case 12: t.via(e::sinusoidalIn); break;
    case 13: t.via(e::sinusoidalOut); break;
    case 14: t.via(e::sinusoidalInOut); break;
    case 15: t.via(e::exponentialIn); break;
    case 16: t.via(e::exponentialOut); break;
    case 17: t.via(e::exponentialInOut); break;
    case 18: t.via(e::circularIn); break;
    case 19: t.via(e::circularOut); break;
    case 20: t.via(e::circularInOut); break;
    case 23: t.via(e::bounceIn); break;
    case 24: t.via(e::bounceOut); break;
    case 25: t.via(e::bounceInOut); break;
    case 26: t.via(e::backIn); break;
    case 27: t.via(e::backOut); break;
    case 28: t.via(e::backInOut); break;
    case 29: t.via(e::elasticIn); break;
    case 30: t.via(e::elasticOut); break;
    case 31: t.via(e::elasticInOut); break;
    default: t.via(e::linear); break;
  }
  return t;
}

struct TweenySide {
  std::vector<tweeny::tween<float>> tweens;
  std::vector<sw::LoopMode> loops;
  std::vector<float> sinks;

  TweenySide(bool mix, bool callbacks) : sinks(kTweens) {
    tweens.reserve(kTweens);
    for (int i = 0; i < kTweens; ++i) {
      const TweenSetup s = setupOf(mix, i);
      tweens.push_back(makeTweeny(s.ease, s.seconds));
      loops.push_back(s.loop);
      if (callbacks) {
        float* sink = &sinks[i];
        tweens.back().onStep([sink](tweeny::tween<float>&, float v) {
          *sink = v;
          return false;
        });
      }
    }
  }

  float step() {
    float sum = 0;
    for (std::size_t i = 0; i < tweens.size(); ++i) {
      tweeny::tween<float>& t = tweens[i];
      sum += t.step(kTweenyFrame);
      switch (loops[i]) {
        case sw::LoopMode::Loop:
          if (t.progress() >= 1.f) t.seek(0.f, true);
          break;
        case sw::LoopMode::PingPong:
          if (t.direction() > 0 && t.progress() >= 1.f) t.backward();
          else if (t.direction() < 0 && t.progress() <= 0.f) t.forward();
          break;
        default: break;
      }
    }
    return sum;
  }
};

void setCounters(benchmark::State& state, std::uint64_t allocations) {
  const double steps = double(state.iterations());
  state.counters["ns_per_tween"] =
      benchmark::Counter(steps * kTweens, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["allocs_per_step"] = double(allocations) / steps;
}

void ours(benchmark::State& state, bool mix, bool callbacks) {
  OurSide side(callbacks);
  side.startAll(mix, callbacks);
  side.tweens.animate(kFrame, kFrame);  // every tween has begun
  const std::uint64_t before = g_allocations;
  for (auto _ : state) side.tweens.animate(kFrame, kFrame);
  setCounters(state, g_allocations - before);
  if (side.tweens.count() != kTweens) state.SkipWithError("tweens ended during the run");
}

void theirs(benchmark::State& state, bool mix, bool callbacks) {
  TweenySide side(mix, callbacks);
  const std::uint64_t before = g_allocations;
  for (auto _ : state) benchmark::DoNotOptimize(side.step());
  setCounters(state, g_allocations - before);
}

void BM_Ours_Linear(benchmark::State& s) { ours(s, false, false); }
void BM_Tweeny_Linear(benchmark::State& s) { theirs(s, false, false); }
void BM_Ours_Mix(benchmark::State& s) { ours(s, true, false); }
void BM_Tweeny_Mix(benchmark::State& s) { theirs(s, true, false); }
void BM_Ours_MixCallbacks(benchmark::State& s) { ours(s, true, true); }
void BM_Tweeny_MixCallbacks(benchmark::State& s) { theirs(s, true, true); }
BENCHMARK(BM_Ours_Linear);
BENCHMARK(BM_Tweeny_Linear);
BENCHMARK(BM_Ours_Mix);
BENCHMARK(BM_Tweeny_Mix);
BENCHMARK(BM_Ours_MixCallbacks);
BENCHMARK(BM_Tweeny_MixCallbacks);

// Starting 10,000 tweens on a warm pool (one that has held 10,000 before), with callback names
// resolved at each start; the pool is emptied between rounds outside the timing.
void BM_Ours_StartWarm(benchmark::State& state) {
  OurSide side(true);
  side.startAll(true, true);
  for (sw::GameObject* o : side.owners) side.tweens.stopAll(*o);
  side.tweens.animate(0, 0);
  std::uint64_t allocations = 0;
  for (auto _ : state) {
    const std::uint64_t before = g_allocations;
    side.startAll(true, true);
    allocations += g_allocations - before;
    state.PauseTiming();
    for (sw::GameObject* o : side.owners) side.tweens.stopAll(*o);
    side.tweens.animate(0, 0);
    state.ResumeTiming();
  }
  const double starts = double(state.iterations()) * kTweens;
  state.counters["ns_per_start"] =
      benchmark::Counter(starts, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["allocs_per_start"] = double(allocations) / starts;
}
BENCHMARK(BM_Ours_StartWarm)->Unit(benchmark::kMillisecond);

// Prints the console table, then ours against tweeny per case.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  RatioReporter() : ConsoleReporter(OO_Tabular) {}
  void ReportRuns(const std::vector<Run>& runs) override {
    // With --benchmark_repetitions the median stands for the case.
    for (const Run& r : runs) {
      auto it = r.counters.find("ns_per_tween");
      if (it == r.counters.end()) continue;
      const bool median = r.run_type == Run::RT_Aggregate && r.aggregate_name == "median";
      if (r.run_type == Run::RT_Aggregate && !median) continue;
      const std::string& name = r.run_name.function_name;
      if (median || !medians_.count(name)) nsPerTween_[name] = it->second.value * 1e9;
      if (median) medians_.insert(name);
    }
    ConsoleReporter::ReportRuns(runs);
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    std::printf("\n%-14s %14s %14s %8s %8s\n", "case", "ours ns/tween", "tweeny ns/tw", "ratio", "goal");
    // The largest ratio that meets the goal; 0 where there is none.
    const struct { const char* name; double goal; } cases[] = {{"Linear", 0.2}, {"Mix", 0.25}, {"MixCallbacks", 0}};
    for (const auto& c : cases) {
      const auto a = nsPerTween_.find(std::string("BM_Ours_") + c.name);
      const auto b = nsPerTween_.find(std::string("BM_Tweeny_") + c.name);
      if (a == nsPerTween_.end() || b == nsPerTween_.end()) continue;
      const double ratio = a->second / b->second;
      std::printf("%-14s %14.2f %14.2f %7.3fx", c.name, a->second, b->second, ratio);
      if (c.goal > 0) {
        std::printf(" <=%5.2fx %s\n", c.goal, ratio <= c.goal ? "met" : "not met");
      } else {
        std::printf("        -\n");
      }
    }
  }

 private:
  std::map<std::string, double> nsPerTween_;
  std::set<std::string> medians_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
