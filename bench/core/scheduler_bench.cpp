// Schedule-and-fire of delayed calls with N pending, against a bare std::priority_queue of
// the same entries. Each iteration schedules one call and fires the one that is due.
#include <queue>

#include <benchmark/benchmark.h>

#include "alloc_counter.h"
#include "platform/behaviour.h"
#include "runtime/core/scheduler.h"
#include "runtime/core/world.h"

namespace {

// The component whose method the scheduled calls reach. hits grows by one per call, and passing it
// to DoNotOptimize at the end keeps the calls observable.
class Target : public sw::Behaviour {
 public:
  long hits = 0;
  void Hit() { ++hits; }
  // Gives Hit the string name under which op("Hit") later finds it, so both benchmarks call it
  // through the same OpInfo.
  static void describe(sw::TypeBuilder<Target>& t) { t.op("Hit", &Target::Hit); }
};

void BM_SchedulerScheduleAndFire(benchmark::State& state) {
  sw::rt::World world{sw::rt::WorldConfig{}};
  sw::registry().add<Target>("BenchTarget");
  Target* t = sw::GameObject::create("t")->addComponent<Target>();
  const sw::OpInfo* op = sw::registry().find("BenchTarget")->op("Hit");
  sw::rt::Scheduler sched;
  const long n = state.range(0);
  double now = 0;
  // Each entry is due n steps after it is scheduled, so n stay pending.
  for (long i = 0; i < n; ++i) sched.schedule(*t, *op, now, float(i + 1) * 1e-3f, -1, nullptr);
  // Read after the queue is filled, so the counter covers only the steady schedule-and-fire loop.
  std::size_t before = allocationCount();
  for (auto _ : state) {
    // The world is not stepped here; time is this local clock, moved 1 ms per iteration. With n =
    // 100 the first pass schedules a call for 0.101 s and fires the one due at 0.001 s.
    now += 1e-3;
    sched.schedule(*t, *op, now, float(n) * 1e-3f, -1, nullptr);
    sched.fireDue(now);
  }
  state.counters["allocs_per_op"] = double(allocationCount() - before) / double(state.iterations());
  benchmark::DoNotOptimize(t->hits);
}
BENCHMARK(BM_SchedulerScheduleAndFire)->Arg(100)->Arg(10000)->Arg(100000);

void BM_BarePriorityQueue(benchmark::State& state) {
  sw::rt::World world{sw::rt::WorldConfig{}};
  sw::registry().add<Target>("BenchTarget");
  Target* t = sw::GameObject::create("t")->addComponent<Target>();
  const sw::OpInfo* op = sw::registry().find("BenchTarget")->op("Hit");
  using Call = sw::rt::Scheduler::Call;
  // std::priority_queue keeps its greatest element on top, so the comparison is reversed: the
  // earliest due comes first, and equal times go by the lower seq, the call pushed first.
  auto later = [](const Call& a, const Call& b) { return a.due > b.due || (a.due == b.due && a.seq > b.seq); };
  std::priority_queue<Call, std::vector<Call>, decltype(later)> q(later);
  const long n = state.range(0);
  double now = 0;
  std::uint64_t seq = 0;
  static const sw::Arg noArg;
  for (long i = 0; i < n; ++i) q.push(Call{now + (i + 1) * 1e-3, seq++, t->handle(), t, op});
  for (auto _ : state) {
    now += 1e-3;
    q.push(Call{now + double(n) * 1e-3, seq++, t->handle(), t, op});
    while (!q.empty() && q.top().due <= now) {
      // Copied before pop, which destroys the element that top() refers to.
      Call c = q.top();
      q.pop();
      c.op->call(c.target, noArg);
    }
  }
  benchmark::DoNotOptimize(t->hits);
}
BENCHMARK(BM_BarePriorityQueue)->Arg(100)->Arg(10000)->Arg(100000);

}  // namespace
