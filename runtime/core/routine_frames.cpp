#include "runtime/core/routine_frames.h"

#include <array>
#include <mutex>
#include <new>

#include "platform/routine.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define SW_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define SW_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define SW_POISON(p, n) ((void)(p), (void)(n))
#define SW_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace sw {
namespace {

constexpr std::size_t kSmallest = 64;
constexpr std::size_t kClasses = 7;  // 64 ... 4096 bytes

struct FreeBlock {
  FreeBlock* next;
};

// Routines may be started from any thread that runs a world (the tests run several).
struct Pools {
  std::mutex mutex;
  std::array<FreeBlock*, kClasses> head{};
  std::array<std::size_t, kClasses> count{};
};

Pools& pools() {
  static Pools p;
  return p;
}

// The class index of a frame of `bytes`, or kClasses when it is too large.
std::size_t classOf(std::size_t bytes) {
  std::size_t c = 0;
  for (std::size_t size = kSmallest; size < bytes && c < kClasses; size *= 2) ++c;
  return c;
}

std::size_t blockSize(std::size_t c) { return kSmallest << c; }

// Under the lock. A free block is poisoned for the address sanitizer, but for its link: a routine
// frame used after its routine ended is reported as it would be without the pool, and the leak
// checker still sees the chain of free blocks.
void push(Pools& p, std::size_t c, void* block) {
  auto* b = static_cast<FreeBlock*>(block);
  b->next = p.head[c];
  p.head[c] = b;
  ++p.count[c];
  SW_POISON(b + 1, blockSize(c) - sizeof(FreeBlock));
}

void* pop(Pools& p, std::size_t c) {
  FreeBlock* b = p.head[c];
  if (!b) return nullptr;
  SW_UNPOISON(b + 1, blockSize(c) - sizeof(FreeBlock));
  p.head[c] = b->next;
  --p.count[c];
  return b;
}

}  // namespace

void* allocateRoutineFrame(std::size_t bytes) {
  const std::size_t c = classOf(bytes);
  if (c == kClasses) return ::operator new(bytes);
  {
    Pools& p = pools();
    std::lock_guard lock(p.mutex);
    if (void* block = pop(p, c)) return block;
  }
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
  push(p, c, frame);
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
  return p.count[c];
}

void reserveRoutineFrames(std::size_t perClass) {
  Pools& p = pools();
  std::lock_guard lock(p.mutex);
  for (std::size_t c = 0; c < kClasses; ++c)
    while (p.count[c] < perClass) push(p, c, ::operator new(blockSize(c)));
}

}  // namespace rt
}  // namespace sw
