#include "runtime/physics/bullet_memory.h"

#include <LinearMath/btAlignedAllocator.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <new>
#include <thread>
#include <vector>

#include "runtime/core/size_class_free_lists.h"

namespace sw::rt {
namespace {

// 16 ... 2048 bytes.
using BlockLists = SizeClassFreeLists<16, 8>;
constexpr std::size_t kClasses = BlockLists::kClasses;
constexpr std::size_t kSlabBytes = 64 * 1024;

struct Slab {
  char* base;
  std::size_t cls;
};

// Bullet asks for and gives back a block at every contact pair and collision object (some
// thousands at a level's entry and teardown); the pool is shared by the worlds of all threads,
// and its lock is held for a list push or pop, so a spin on one atomic flag serves it better
// than a mutex's two library calls.
class SpinLock {
 public:
  void lock() {
    while (locked_.exchange(true, std::memory_order_acquire))
      while (locked_.load(std::memory_order_relaxed)) std::this_thread::yield();
  }
  void unlock() { locked_.store(false, std::memory_order_release); }

 private:
  std::atomic<bool> locked_{false};
};

struct Pool {
  SpinLock mutex;
  BlockLists free;
  // The slab each class carves new blocks from, and how far it has got.
  std::array<char*, kClasses> carving{};
  std::array<std::size_t, kClasses> carved{};
  std::vector<Slab> slabs;  // sorted by address: which class a freed block belongs to
  // Atomic because blocks too large for a class are counted without the lock.
  std::atomic<std::size_t> heapRequests{0};
  Pool() { slabs.reserve(256); }
};

Pool& pool() {
  // Never destroyed: Bullet objects of static lifetime may be freed after exit begins.
  static Pool* p = new Pool;
  return *p;
}

std::size_t classOf(std::size_t bytes) { return BlockLists::classOf(bytes); }
std::size_t blockSize(std::size_t c) { return BlockLists::blockSize(c); }

void* heap(Pool& p, std::size_t bytes) {
  p.heapRequests.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(bytes);
}

// The slab holding `block`, or null (under the lock).
const Slab* slabOf(const Pool& p, const void* block) {
  const char* b = static_cast<const char*>(block);
  auto it = std::upper_bound(p.slabs.begin(), p.slabs.end(), b,
                             [](const char* x, const Slab& s) { return std::less<const char*>()(x, s.base); });
  if (it == p.slabs.begin()) return nullptr;
  // Only the slab before the first base above the block can hold it. With slabs at 0x10000 and
  // 0x40000, block 0x1F000 steps back to the first and lies below its end, 0x20000; block 0x20000
  // does not, and gives null.
  --it;
  return std::less<const char*>()(b, it->base + kSlabBytes) ? &*it : nullptr;
}

void* carve(Pool& p, std::size_t c) {
  const std::size_t size = blockSize(c);
  // A slab of 2048-byte blocks is full after 32: 65536 + 2048 exceeds 65536, so the 33rd block
  // opens a new slab.
  if (!p.carving[c] || p.carved[c] + size > kSlabBytes) {
    char* slab = static_cast<char*>(heap(p, kSlabBytes));
    if (!slab) return nullptr;
    Slab s{slab, c};
    p.slabs.insert(std::upper_bound(p.slabs.begin(), p.slabs.end(), s,
                                    [](const Slab& x, const Slab& y) { return std::less<const char*>()(x.base, y.base); }),
                   s);
    p.carving[c] = slab;
    p.carved[c] = 0;
  }
  void* block = p.carving[c] + p.carved[c];
  p.carved[c] += size;
  return block;
}

}  // namespace

void* bulletAllocate(std::size_t bytes) {
  const std::size_t c = classOf(bytes);
  Pool& p = pool();
  if (c == kClasses) return heap(p, bytes);
  std::lock_guard lock(p.mutex);
  if (void* b = p.free.pop(c)) return b;
  return carve(p, c);
}

void bulletRelease(void* block) {
  if (!block) return;
  Pool& p = pool();
  {
    std::lock_guard lock(p.mutex);
    // The class is read under the lock, because another thread's new slab can shift the entries of
    // the table.
    if (const Slab* s = slabOf(p, block)) {
      p.free.push(s->cls, block);
      return;
    }
  }
  std::free(block);
}

void installBulletMemory() {
  static std::once_flag once;
  std::call_once(once, [] { btAlignedAllocSetCustom(bulletAllocate, bulletRelease); });
}

std::size_t bulletHeapRequests() { return pool().heapRequests.load(std::memory_order_relaxed); }

std::size_t freeBulletBlocks(std::size_t bytes) {
  const std::size_t c = classOf(bytes);
  if (c == kClasses) return 0;
  Pool& p = pool();
  std::lock_guard lock(p.mutex);
  return p.free.count(c);
}

}  // namespace sw::rt
