// Per-frame dispatch of 10,000 update hooks through the world, against a bare loop of
// virtual calls over the same objects.
#include <benchmark/benchmark.h>

#include "alloc_counter.h"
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
};

void BM_WorldDispatch(benchmark::State& state) {
  Scene s;
  // A tenth of the objects are inactive: the enabled check is part of the cost.
  for (int i = 0; i < kCount; i += 10) s.spinners[i]->gameObject()->setActive(false);
  s.world.step();
  std::size_t before = allocationCount();
  long frames = 0;
  for (auto _ : state) {
    s.world.step();
    ++frames;
  }
  state.counters["allocs_per_frame"] = double(allocationCount() - before) / double(frames);
  state.counters["ns_per_behaviour"] =
      benchmark::Counter(double(kCount), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_WorldDispatch);

void BM_BareVirtualLoop(benchmark::State& state) {
  Scene s;
  std::vector<sw::Component*> list(s.spinners.begin(), s.spinners.end());
  for (auto _ : state) {
    for (sw::Component* c : list) c->update();
    benchmark::ClobberMemory();
  }
  state.counters["ns_per_behaviour"] =
      benchmark::Counter(double(kCount), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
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
