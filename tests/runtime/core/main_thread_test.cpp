// The main-thread queue: where in the frame posted work runs, in what order, and what happens to
// work posted from other threads, during the drain, and with no world.
#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/main_thread.h"
#include "probe.h"
#include "runtime/core/engine_context.h"
#include "runtime/core/log_capture.h"
#include "runtime/core/main_thread_queue.h"
#include "runtime/core/system.h"
#include "runtime/core/world.h"

namespace sw::test {
namespace {

using V = std::vector<std::string>;

// Writes its input pass to the trace, so that the drain point can be seen against it.
class InputTrace : public rt::System {
 public:
  rt::SystemSlot slot() const override { return rt::SystemSlot::Input; }
  void input() override { trace().push_back("input"); }
};

class MainThreadQueue : public ::testing::Test {
 protected:
  void SetUp() override {
    registerProbeTypes();
    trace().clear();
    world_ = std::make_unique<rt::World>(rt::WorldConfig{});
    world_->addSystem(&input_);
  }
  void TearDown() override {
    if (world_) world_->removeSystem(&input_);
  }
  std::vector<std::string> take() {
    auto t = trace();
    trace().clear();
    return t;
  }
  static std::function<void()> note(std::string text) {
    return [text] { trace().push_back(text); };
  }
  InputTrace input_;
  std::unique_ptr<rt::World> world_;
};

TEST_F(MainThreadQueue, PostedWorkRunsInPostingOrderRightAfterInput) {
  Probe* p = GameObject::create("o")->addComponent<Probe>();
  p->label = "a";
  take();
  EXPECT_TRUE(MainThread::post(note("first")));
  EXPECT_TRUE(MainThread::post(note("second")));
  EXPECT_TRUE(take().empty()) << "posting runs nothing by itself";
  world_->step();
  // Before start and update: a service's answer is seen by this frame's behaviours.
  EXPECT_EQ(take(), (V{"input", "first", "second", "a.start", "a.update", "a.lateUpdate"}));
  world_->step();
  EXPECT_EQ(take(), (V{"input", "a.fixedUpdate", "a.update", "a.lateUpdate"})) << "each post runs once";
}

TEST_F(MainThreadQueue, WorkPostedWhileTheQueueRunsWaitsForTheNextFrame) {
  MainThread::post([] {
    trace().push_back("outer");
    MainThread::post(note("inner"));
  });
  world_->step();
  EXPECT_EQ(take(), (V{"input", "outer"}));
  world_->step();
  EXPECT_EQ(take(), (V{"input", "inner"}));
}

TEST_F(MainThreadQueue, AFailingCallIsLoggedAndTheRestStillRun) {
  std::size_t from = rt::logRecordCount();
  MainThread::post([] { throw std::runtime_error("answer lost"); });
  MainThread::post(note("after"));
  world_->step();
  EXPECT_EQ(take(), (V{"input", "after"}));
  bool logged = false;
  for (auto& r : rt::logRecordsSince(from))
    logged |= r.level == LogLevel::Error && r.message.find("answer lost") != std::string::npos;
  EXPECT_TRUE(logged);
}

TEST_F(MainThreadQueue, WithoutAWorldPostsAreDroppedAndPendingWorkGoesWithTheWorld) {
  MainThread::post(note("never"));
  world_->removeSystem(&input_);
  world_.reset();
  std::size_t from = rt::logRecordCount();
  EXPECT_FALSE(MainThread::post(note("late"))) << "no world runs: dropped";
  bool warned = false;
  for (auto& r : rt::logRecordsSince(from)) warned |= r.level == LogLevel::Warning;
  EXPECT_TRUE(warned);

  // A new world starts with an empty queue: nothing of the old one runs in it.
  rt::World next{rt::WorldConfig{}};
  next.addSystem(&input_);
  next.step();
  EXPECT_EQ(take(), (V{"input"}));
  next.removeSystem(&input_);
}

// Several threads post while the frames run; each thread's posts run in its own order, all of
// them exactly once. Run under the tsan preset too.
TEST_F(MainThreadQueue, PostsFromSeveralThreadsWhileFramesRunAllArriveInOrder) {
  world_->removeSystem(&input_);
  constexpr int kThreads = 4;
  constexpr int kPosts = 2000;
  std::vector<int> next(kThreads, 0);  // touched only on the game thread, by the posted work
  int outOfOrder = 0;
  std::atomic<int> running{kThreads};
  std::vector<std::thread> posters;
  for (int t = 0; t < kThreads; ++t)
    posters.emplace_back([&, t] {
      for (int i = 0; i < kPosts; ++i)
        MainThread::post([&next, &outOfOrder, t, i] {
          if (next[t] != i) ++outOfOrder;
          next[t] = i + 1;
        });
      running.fetch_sub(1);
    });
  // At least one frame runs while the posters may still be posting; how many overlap them is up
  // to the scheduler, so nothing is asserted about it.
  do {
    world_->step();
  } while (running.load() > 0);
  for (auto& p : posters) p.join();
  world_->step();  // what was posted after the last frame began
  EXPECT_EQ(outOfOrder, 0);
  for (int t = 0; t < kThreads; ++t) EXPECT_EQ(next[t], kPosts) << "thread " << t;
  EXPECT_EQ(rt::context().mainThread().pending(), 0u);
}

}  // namespace
}  // namespace sw::test
