// Routine frames from the free lists by size class.
#include <gtest/gtest.h>

#include <cstring>

#include "probe.h"
#include "runtime/core/routine_frames.h"
#include "runtime/core/world.h"

namespace sw::test {
namespace {

// Adds up the free blocks of the seven classes, 64 doubling to 4096, so a test can follow a
// routine's frame without knowing its size.
std::size_t freeFramesInAllClasses() {
  std::size_t n = 0;
  for (std::size_t size = 64; size <= 4096; size *= 2) n += rt::freeRoutineFrames(size);
  return n;
}

// A requested size and the block size expected for it, where 0 means that no class is large
// enough.
struct ClassCase {
  std::size_t bytes;
  std::size_t block;
};

TEST(RoutineFrames, EachFrameGoesToTheSmallestClassThatHoldsIt) {
  for (ClassCase c : {ClassCase{1, 64}, ClassCase{64, 64}, ClassCase{65, 128}, ClassCase{128, 128},
                      ClassCase{129, 256}, ClassCase{2049, 4096}, ClassCase{4096, 4096}, ClassCase{4097, 0}})
    EXPECT_EQ(rt::routineFrameClass(c.bytes), c.block) << c.bytes << " bytes";
}

TEST(RoutineFrames, AFreedFrameIsReusedWholeAndLiveOnesNeverShareMemory) {
  // Stocks the lists first, so both allocations below are taken from free blocks and the count
  // drops by exactly two.
  rt::reserveRoutineFrames(2);
  const std::size_t before = rt::freeRoutineFrames(129);
  void* a = allocateRoutineFrame(129);
  void* b = allocateRoutineFrame(256);  // the same class: the top of its size
  EXPECT_EQ(rt::freeRoutineFrames(129), before - 2);
  // Fills all 256 bytes although 129 were requested, since the whole block belongs to its holder.
  // An overlap with b would change the last byte checked below.
  std::memset(a, 0xA5, 256);
  std::memset(b, 0x5A, 256);
  EXPECT_EQ(static_cast<unsigned char*>(a)[255], 0xA5) << "the blocks overlap";
  releaseRoutineFrame(a, 129);
  EXPECT_EQ(rt::freeRoutineFrames(129), before - 1);
  void* again = allocateRoutineFrame(200);
  EXPECT_EQ(again, a) << "the frame just freed is the next one handed out";
  std::memset(again, 0, 256);  // all of the block is usable again (the sanitizer checks)
  EXPECT_EQ(static_cast<unsigned char*>(b)[0], 0x5A);
  releaseRoutineFrame(again, 200);
  releaseRoutineFrame(b, 256);
  EXPECT_EQ(rt::freeRoutineFrames(129), before);
  // The class next to it is its own list.
  void* small = allocateRoutineFrame(128);
  EXPECT_NE(small, a);
  EXPECT_NE(small, b);
  releaseRoutineFrame(small, 128);
}

// 10000 bytes is above the largest class of 4096, so the released block joins no list and the free
// count for that size stays 0.
TEST(RoutineFrames, TooLargeAFrameGoesToTheHeapAndBack) {
  void* big = allocateRoutineFrame(10000);
  std::memset(big, 1, 10000);
  releaseRoutineFrame(big, 10000);
  EXPECT_EQ(rt::freeRoutineFrames(10000), 0u);
}

TEST(RoutineFrames, ARoutineHoldsOneFrameWhileItRunsAndGivesItBackWhenItEnds) {
  registerProbeTypes();
  rt::World world{rt::WorldConfig{}};
  Probe* p = GameObject::create("o")->addComponent<Probe>();
  world.step();
  const std::size_t before = freeFramesInAllClasses();
  // The probe is passed as a parameter because parameters are copied into the coroutine frame. A
  // capture would live in the temporary lambda, which is gone before the routine resumes.
  p->startRoutine([](Probe* self) -> Routine {
    co_await waitSeconds(0.1f);
    self->Ping();
  }(p));
  EXPECT_EQ(freeFramesInAllClasses(), before - 1);
  world.runSeconds(0.2f);
  EXPECT_EQ(freeFramesInAllClasses(), before);
  // One stopped by its owner's end gives it back too.
  p->startRoutine([](Probe*) -> Routine {
    // This routine never finishes by itself, so its frame can come back only through the
    // destruction of its owner.
    for (;;) co_await nextFrame();
  }(p));
  EXPECT_EQ(freeFramesInAllClasses(), before - 1);
  Component::destroy(p->gameObject());
  world.runFrames(2);
  EXPECT_EQ(freeFramesInAllClasses(), before);
}

}  // namespace
}  // namespace sw::test
