// Delayed calls and timed routines on scaled game time.
#include <gtest/gtest.h>

#include "probe.h"
#include "runtime/core/log_capture.h"
#include "runtime/core/scheduler.h"
#include "runtime/core/world.h"

namespace sw::test {
namespace {

// The fixture gives each test one probe labelled "p" that has already been through its first
// frame, and an empty trace, so what a test finds there comes from its own calls and later frames.
class Scheduling : public ::testing::Test {
 protected:
  void SetUp() override {
    registerProbeTypes();
    trace().clear();
    p = GameObject::create("o")->addComponent<Probe>();
    world.step();
    trace().clear();
  }
  // Compares whole entries, so counting "p.Ping" leaves out "p.PingInt 7".
  int count(const std::string& what) { return static_cast<int>(std::count(trace().begin(), trace().end(), what)); }
  // The game time at which the first `what` appears, frame by frame.
  float firstAt(const std::string& what, int maxFrames = 600) {
    // The limit keeps a call that never fires from hanging the test: 600 frames of 1/60 s are 10 s
    // of game time. The -1 then fails the caller's lower bound.
    for (int i = 0; i < maxFrames; ++i) {
      world.step();
      if (count(what)) return world.time();
    }
    return -1;
  }
  rt::World world{rt::WorldConfig{}};
  Probe* p = nullptr;
};

TEST_F(Scheduling, DelayedCallFiresInTheFirstFrameAtOrPastItsDueTime) {
  float start = world.time();
  p->invoke("Ping", 0.5f);
  EXPECT_TRUE(p->isInvoking("Ping"));
  float at = firstAt("p.Ping");
  // At 1/60 s a frame, 0.5 s is 30 frames. The call may not come early and may be at most one
  // frame late; 1e-5 allows for rounding in the summed float time.
  EXPECT_GE(at - start, 0.5f - 1e-5f);
  EXPECT_LT(at - start, 0.5f + 1.0f / 60 + 1e-5f);
  EXPECT_FALSE(p->isInvoking("Ping"));
}

TEST_F(Scheduling, ArgumentsAreDelivered) {
  p->invoke("PingInt", 0, Arg::ofInt(7));
  p->invoke("PingString", 0, Arg::ofString("x"));
  world.step();
  EXPECT_EQ(count("p.PingInt 7"), 1);
  EXPECT_EQ(count("p.PingString x"), 1);
}

TEST_F(Scheduling, CancelStopsOnlyTheNamedCall) {
  p->invoke("Ping", 0.1f);
  p->invoke("PingInt", 0.1f, Arg::ofInt(1));
  p->cancelInvoke("Ping");
  world.runSeconds(0.2f);
  EXPECT_EQ(count("p.Ping"), 0);
  EXPECT_EQ(count("p.PingInt 1"), 1);
  // The second round cancels without a name, which drops whatever the probe has pending. The trace
  // isn't cleared in between, so the final zero covers both rounds.
  p->invoke("Ping", 0.1f);
  p->cancelInvoke();
  world.runSeconds(0.2f);
  EXPECT_EQ(count("p.Ping"), 0);
}

// Fired calls give their places to later ones: every call still fires once, in the order of its
// due time (ties in the order scheduled), with its own argument, and a repetition keeps going
// beside them until it is cancelled.
TEST_F(Scheduling, CallsKeepTheirOrderAndArgumentsAsFiredOnesMakeRoom) {
  // Lists the arguments of the PingInt calls in firing order. The prefix "p.PingInt " is 10
  // characters long, so substr(10) leaves the number.
  auto fired = [&] {
    std::vector<std::string> out;
    for (const std::string& t : trace())
      if (t.rfind("p.PingInt ", 0) == 0) out.push_back(t.substr(10));
    return out;
  };
  p->invokeRepeating("Ping", 0.05f, 0.05f);
  for (int v : {1, 2, 3}) p->invoke("PingInt", 0.1f, Arg::ofInt(v));
  world.runSeconds(0.15f);
  EXPECT_EQ(fired(), (std::vector<std::string>{"1", "2", "3"}));
  trace().clear();
  // Due times differ from the order of scheduling: 7 comes at 0.05 s, then 4, 5 and 6 tie at 0.1
  // s, and 8 comes at 0.2 s, all within the 0.25 s run.
  for (int v : {4, 5, 6}) p->invoke("PingInt", 0.1f, Arg::ofInt(v));
  p->invoke("PingInt", 0.05f, Arg::ofInt(7));
  p->invoke("PingInt", 0.2f, Arg::ofInt(8));
  world.runSeconds(0.25f);
  EXPECT_EQ(fired(), (std::vector<std::string>{"7", "4", "5", "6", "8"}));
  // A period of 0.05 s fits about five times into 0.25 s; asking for four leaves room for frame
  // rounding.
  EXPECT_GE(count("p.Ping"), 4) << "the repetition fired all along";
  EXPECT_TRUE(p->isInvoking("Ping"));
  p->cancelInvoke("Ping");
  // Asked without a name, this covers any pending call. The single calls have fired by now, so the
  // cancelled repetition was the last one.
  EXPECT_FALSE(p->isInvoking());
  trace().clear();
  world.runSeconds(0.2f);
  EXPECT_EQ(count("p.Ping"), 0);
  EXPECT_EQ(world.scheduler().pendingCount(), 0u);
}

TEST_F(Scheduling, TimeScaleZeroFreezesCalls) {
  p->invoke("Ping", 0.1f);
  world.setTimeScale(0);
  // 120 frames would be 2 s at normal scale, far past the 0.1 s delay, but scaled time stands
  // still.
  world.runFrames(120);
  EXPECT_EQ(count("p.Ping"), 0);
  world.setTimeScale(1);
  world.runSeconds(0.11f);
  EXPECT_EQ(count("p.Ping"), 1);
}

TEST_F(Scheduling, DestroyedOwnerDropsItsCallsAndRoutines) {
  p->invoke("Ping", 0.1f);
  // The probe is passed as a parameter, not captured: a coroutine keeps copies of its parameters,
  // while captures live in the lambda object, which is gone after this statement.
  p->startRoutine([](Probe* self) -> Routine {
    for (;;) {
      co_await waitSeconds(0.05f);
      self->Ping();
    }
  }(p));
  // The probe goes with its object, so p must not be used from here on.
  Component::destroy(p->gameObject());
  world.step();
  trace().clear();
  world.runSeconds(0.5f);  // under ASan: no call into freed memory
  EXPECT_EQ(count("p.Ping"), 0);
  EXPECT_EQ(world.scheduler().routineCount(), 0u);
}

TEST_F(Scheduling, UnknownOperationLogsAndSchedulesNothing) {
  // Taken before the call, so that older log lines can't satisfy the search.
  auto from = rt::logRecordCount();
  p->invoke("NoSuchThing", 0.1f);
  EXPECT_FALSE(p->isInvoking());
  bool found = false;
  for (auto& r : rt::logRecordsSince(from)) found |= r.message.find("NoSuchThing") != std::string::npos;
  EXPECT_TRUE(found);
}

TEST_F(Scheduling, ZeroDelayCallScheduledByACallWaitsForTheNextFrame) {
  p->invokeRepeating("Ping", 0, 0);
  world.step();
  EXPECT_EQ(count("p.Ping"), 1) << "a repeat that is due again does not loop within one pass";
  world.step();
  EXPECT_EQ(count("p.Ping"), 2);
  p->cancelInvoke("Ping");
}

TEST_F(Scheduling, RoutinesWaitSecondsAndFrames) {
  std::vector<std::pair<std::string, long>> marks;
  p->startRoutine([](std::vector<std::pair<std::string, long>>* m) -> Routine {
    m->push_back({"begin", Time::frameCount()});
    co_await nextFrame();
    m->push_back({"frame", Time::frameCount()});
    co_await waitSeconds(0.1f);
    m->push_back({"seconds", Time::frameCount()});
  }(&marks));
  ASSERT_EQ(marks.size(), 1u) << "runs at once up to the first wait";
  long f0 = marks[0].second;
  // The routine needs 1 + 6 = 7 frames to finish; ten leave room, and the finished routine must
  // then be gone from the scheduler's count.
  world.runFrames(10);
  ASSERT_EQ(marks.size(), 3u);
  EXPECT_EQ(marks[1].second, f0 + 1);
  EXPECT_EQ(marks[2].second, f0 + 1 + 6);  // 0.1 s = 6 frames of 1/60 s
  EXPECT_EQ(world.scheduler().routineCount(), 0u);
}

TEST_F(Scheduling, DeactivationStopsRoutinesButNotDelayedCalls) {
  int ticks = 0;
  p->startRoutine([](int* t) -> Routine {
    for (;;) {
      ++*t;
      co_await nextFrame();
    }
  }(&ticks));
  p->invoke("Ping", 0.1f);
  p->gameObject()->setActive(false);
  // This is 1: the routine ran up to its first wait inside startRoutine, and no frame has passed
  // since.
  int before = ticks;
  world.runSeconds(0.2f);
  EXPECT_EQ(ticks, before);
  EXPECT_EQ(count("p.Ping"), 1);
}

TEST_F(Scheduling, DelayedDestroy) {
  GameObject* o = GameObject::create("doomed");
  // The Ref is what can be asked after the destruction, since it then tests false; the raw pointer
  // o can't tell.
  Ref<GameObject> r(o);
  Component::destroy(o, 0.5f);
  world.runSeconds(0.4f);
  EXPECT_TRUE(r);
  world.runSeconds(0.2f);
  EXPECT_FALSE(r);
}

}  // namespace
}  // namespace sw::test
