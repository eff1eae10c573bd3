/*
 * Hands out memory for routine frames from size-class free lists shared by all threads behind one
 * mutex. A frame's byte count picks its class both when allocating and when releasing, so the two
 * calls must be given the same size. Frames too large for the last class go straight to operator
 * new and delete.
 */
#include "runtime/core/routine_frames.h"

#include <mutex>
#include <new>

#include "platform/routine.h"
#include "runtime/core/size_class_free_lists.h"

namespace sw {
namespace {

// 64 ... 4096 bytes.
using FrameLists = rt::SizeClassFreeLists<64, 7>;
constexpr std::size_t kClasses = FrameLists::kClasses;

// Routines may be started from any thread that runs a world (the tests run several).
struct Pools {
  std::mutex mutex;
  FrameLists free;
};

Pools& pools() {
  static Pools p;
  return p;
}

// Gives kClasses for a size beyond the largest block; the callers test for that before touching a
// list.
std::size_t classOf(std::size_t bytes) { return FrameLists::classOf(bytes); }
std::size_t blockSize(std::size_t c) { return FrameLists::blockSize(c); }

}  // namespace

void* allocateRoutineFrame(std::size_t bytes) {
  const std::size_t c = classOf(bytes);
  if (c == kClasses) return ::operator new(bytes);
  {
    // The lock ends with this block, so a miss goes to the heap without holding up other threads.
    Pools& p = pools();
    std::lock_guard lock(p.mutex);
    if (void* block = p.free.pop(c)) return block;
  }
  // Allocates the full class size, not `bytes`: a block made for a 100-byte frame is 128 bytes and
  // may later serve one of 128.
  return ::operator new(blockSize(c));
}

void releaseRoutineFrame(void* frame, std::size_t bytes) noexcept {
  if (!frame) return;
  const std::size_t c = classOf(bytes);
  if (c == kClasses) {
    ::operator delete(frame);
    return;
  }
  Pools& p = pools();
  std::lock_guard lock(p.mutex);
  p.free.push(c, frame);
}

namespace rt {

std::size_t routineFrameClass(std::size_t bytes) {
  const std::size_t c = classOf(bytes);
  return c == kClasses ? 0 : blockSize(c);
}

std::size_t freeRoutineFrames(std::size_t bytes) {
  const std::size_t c = classOf(bytes);
  if (c == kClasses) return 0;
  Pools& p = pools();
  std::lock_guard lock(p.mutex);
  return p.free.count(c);
}

void reserveRoutineFrames(std::size_t perClass) {
  Pools& p = pools();
  std::lock_guard lock(p.mutex);
  for (std::size_t c = 0; c < kClasses; ++c)
    while (p.free.count(c) < perClass) p.free.push(c, ::operator new(blockSize(c)));
}

}  // namespace rt
}  // namespace sw
