// The engine context: what a reset drops (the run's world, systems, sky, volume and tables) and
// what it keeps (the process's tables and registered types), and parts made once however many
// threads ask first.
#include <atomic>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/behaviour.h"
#include "platform/main_thread.h"
#include "platform/registry.h"
#include "runtime/core/engine_context.h"
#include "runtime/core/main_thread_queue.h"
#include "runtime/core/world.h"

namespace sw {
namespace {

using rt::context;
using rt::PartLifetime;

// The context reads kLifetime to decide what a reset does with a part: Run parts are dropped and
// come back empty when next asked for.
struct RunTable {
  static constexpr PartLifetime kLifetime = PartLifetime::Run;
  std::vector<int> values;
};
class ContextProbe final : public Behaviour {};

// Differs from RunTable only in its lifetime, so any difference after a reset is due to that
// alone.
struct ProcessTable {
  static constexpr PartLifetime kLifetime = PartLifetime::Process;
  std::vector<int> values;
};

TEST(EngineContext, AResetStartsTheRunAfreshAndKeepsWhatBelongsToTheProcess) {
  registry().add<ContextProbe>("ContextProbe");
  rt::EngineContext& c = context();
  c.part<RunTable>().values = {1, 2};
  c.part<ProcessTable>().values = {3};
  c.skybox = "Sky_2";
  c.listenerVolume = 0.25f;
  auto* stray = reinterpret_cast<rt::PhysicsSystem*>(&c);  // only compared, never used
  c.physics = stray;

  c.reset();

  // The part is asked for again rather than kept by reference from before the reset, because a
  // reset drops the Run object.
  EXPECT_TRUE(c.part<RunTable>().values.empty());
  EXPECT_EQ(c.part<ProcessTable>().values, std::vector<int>{3});
  EXPECT_EQ(c.skybox, "");
  EXPECT_EQ(c.listenerVolume, 1.0f);
  EXPECT_EQ(c.physics, nullptr);
  EXPECT_NE(registry().find("ContextProbe"), nullptr) << "types are registered once per process";
}

TEST(EngineContext, AWorldIsCurrentWhileItLivesAndOpensTheQueueForThatTime) {
  // Needs every earlier world in this process to be gone, as a living one would still be current
  // and would accept the post below.
  EXPECT_EQ(rt::World::current(), nullptr);
  EXPECT_FALSE(MainThread::post([] {})) << "no world runs: posted work is refused";
  {
    // Constructing a world makes it current. The nested scope then ends inner first, which hands
    // the place back to outer, so worlds must end in the reverse of the order they were made.
    rt::World outer({});
    EXPECT_EQ(context().world, &outer);
    {
      rt::World inner({});
      EXPECT_EQ(rt::World::current(), &inner);
    }
    EXPECT_EQ(rt::World::current(), &outer) << "the world before is current again";
    int ran = 0;
    EXPECT_TRUE(MainThread::post([&] { ++ran; }));
    // Posting only queues the work; it runs on this step, once, which is why ran is checked
    // afterwards.
    outer.step();
    EXPECT_EQ(ran, 1);
  }
  EXPECT_EQ(rt::World::current(), nullptr);
  EXPECT_EQ(context().mainThread().pending(), 0u);
}

struct CountedPart {
  static constexpr PartLifetime kLifetime = PartLifetime::Run;
  // Atomic because several threads may be constructing a copy at the same moment.
  static inline std::atomic<int> made{0};
  CountedPart() { ++made; }
};

TEST(EngineContext, APartAskedForByManyThreadsAtOnceIsOneObject) {
  // Drops any part left from before, so that the threads really compete to make it. The count is
  // cleared afterwards and starts from zero for this race.
  context().reset();
  CountedPart::made = 0;
  // Holds the threads back until all eight have been started, so that their first requests come as
  // close together as possible.
  std::atomic<bool> go{false};
  std::vector<CountedPart*> seen(8);
  std::vector<std::thread> threads;
  for (std::size_t i = 0; i < seen.size(); ++i)
    threads.emplace_back([&, i] {
      while (!go) std::this_thread::yield();
      // Each thread writes only its own slot, and the vector has its full size beforehand, so no
      // lock is needed. The slots are read only after every join.
      seen[i] = &context().part<CountedPart>();
    });
  go = true;
  for (auto& t : threads) t.join();
  for (CountedPart* p : seen) EXPECT_EQ(p, seen[0]);
  EXPECT_EQ(&context().part<CountedPart>(), seen[0]);
  EXPECT_GE(CountedPart::made.load(), 1);  // a thread that lost the race drops its copy
}

}  // namespace
}  // namespace sw
