// Per-frame dispatch of update hooks to 10,000 objects through the world, against a bare loop
// of virtual calls over the objects the world calls. One object in ten is inactive: the world
// checks and skips it, the bare loop never sees it, so both make the same 9,000 calls a frame and
// the world's check is its own cost. Both are reported per call made, counted from the calls
// that actually happened.
#include <benchmark/benchmark.h>

#include "alloc_counter.h"
#include "support/goal_reporter.h"
#include "platform/behaviour.h"
#include "runtime/core/world.h"

namespace {

class Spinner : public sw::Behaviour {
 public:
  float angle = 0;
  void update() override { angle += 1.0f; }
};

constexpr int kCount = 10000;

struct Scene {
  sw::rt::World world{sw::rt::WorldConfig{}};
  std::vector<Spinner*> spinners;
  Scene() {
    for (int i = 0; i < kCount; ++i) spinners.push_back(sw::GameObject::create("s")->addComponent<Spinner>());
    world.step();  // start() for all
  }
  // A tenth of the objects are inactive: the check is part of the cost on both sides.
  void deactivateOneInTen() {
    for (int i = 0; i < kCount; i += 10) spinners[i]->gameObject()->setActive(false);
    world.step();
  }
  double calls() const {
    double sum = 0;
    for (const Spinner* sp : spinners) sum += sp->angle;
    return sum;
  }
};

// Per call made: the calls counted over the timed frames.
void reportPerCall(benchmark::State& state, double calls) {
  state.counters["calls_per_frame"] = calls / double(state.iterations());
  state.counters["ns_per_call"] = benchmark::Counter(calls, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_WorldDispatch(benchmark::State& state) {
  Scene s;
  s.deactivateOneInTen();
  const double callsBefore = s.calls();
  std::size_t before = allocationCount();
  for (auto _ : state) s.world.step();
  state.counters["allocs_per_frame"] = double(allocationCount() - before) / double(state.iterations());
  reportPerCall(state, s.calls() - callsBefore);
}
BENCHMARK(BM_WorldDispatch);

void BM_BareVirtualLoop(benchmark::State& state) {
  Scene s;
  s.deactivateOneInTen();
  std::vector<sw::Component*> list;
  for (Spinner* sp : s.spinners)
    if (sp->isActiveAndEnabled()) list.push_back(sp);
  const double callsBefore = s.calls();
  for (auto _ : state) {
    for (sw::Component* c : list) c->update();
    benchmark::ClobberMemory();
  }
  reportPerCall(state, s.calls() - callsBefore);
}
BENCHMARK(BM_BareVirtualLoop);

// Removals in the middle of frames: every frame one object is destroyed and one created.
void BM_WorldDispatchWithChurn(benchmark::State& state) {
  Scene s;
  std::size_t next = 0;
  for (auto _ : state) {
    sw::Component::destroy(s.spinners[next]->gameObject());
    s.spinners[next] = sw::GameObject::create("s")->addComponent<Spinner>();
    next = (next + 1) % s.spinners.size();
    s.world.step();
  }
}
BENCHMARK(BM_WorldDispatchWithChurn);

}  // namespace

int main(int argc, char** argv) {
  std::vector<bench::Comparison> goals{
      {"dispatch, per call made", "BM_WorldDispatch", "BM_BareVirtualLoop", "ns_per_call", 1e9, "ns", 1.1}};
  for (const char* pending : {"100", "10000", "100000"})
    goals.push_back({std::string("delayed call, ") + pending + " pending",
                     std::string("BM_SchedulerScheduleAndFire/") + pending,
                     std::string("BM_BarePriorityQueue/") + pending, "", 1, "ns", 1.1});
  return bench::runWithGoals(argc, argv, std::move(goals));
}
