#include "runtime/prefs/sqlite_memory.h"

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <mutex>
#include <vector>

#include "runtime/core/size_class_free_lists.h"

namespace sw::rt {
namespace {

// 16 ... 4096 bytes, each block with its header.
using BlockLists = SizeClassFreeLists<16, 9>;
constexpr std::size_t kClasses = BlockLists::kClasses;
constexpr std::size_t kSlabBytes = 32 * 1024;
constexpr std::uint32_t kFromHeap = 0xffffffffu;

// Before every block SQLite is given: the class it came from (or kFromHeap) and, for a heap
// block, its size. 16 bytes, so the block keeps the heap's alignment.
struct alignas(16) Header {
  std::uint32_t cls;
  std::uint32_t heapBytes;
};
static_assert(sizeof(Header) == 16);

struct Pool {
  std::mutex mutex;  // SQLite calls from the game thread and from the checkpoint thread
  BlockLists free;
  std::array<char*, kClasses> carving{};
  std::array<std::size_t, kClasses> carved{};
  std::atomic<std::size_t> heapRequests{0};
};

Pool& pool() {
  // Never destroyed: SQLite may free blocks while the process exits.
  static Pool* p = new Pool;
  return *p;
}

void* heap(Pool& p, std::size_t bytes) {
  p.heapRequests.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(bytes);
}

// A new block of class `c` from its slab (under the lock).
void* carve(Pool& p, std::size_t c) {
  const std::size_t size = BlockLists::blockSize(c);
  if (!p.carving[c] || p.carved[c] + size > kSlabBytes) {
    char* slab = static_cast<char*>(heap(p, kSlabBytes));
    if (!slab) return nullptr;
    p.carving[c] = slab;
    p.carved[c] = 0;
  }
  void* block = p.carving[c] + p.carved[c];
  p.carved[c] += size;
  return block;
}

Header* headerOf(void* block) { return static_cast<Header*>(block) - 1; }

int usable(const Header* h) {
  return static_cast<int>(h->cls == kFromHeap ? h->heapBytes : BlockLists::blockSize(h->cls) - sizeof(Header));
}

void* allocate(int n) {
  if (n <= 0) return nullptr;
  const std::size_t total = static_cast<std::size_t>(n) + sizeof(Header);
  const std::size_t c = BlockLists::classOf(total);
  Pool& p = pool();
  Header* h = nullptr;
  if (c == kClasses) {
    h = static_cast<Header*>(heap(p, total));
    if (!h) return nullptr;
    h->cls = kFromHeap;
    h->heapBytes = static_cast<std::uint32_t>(n);
  } else {
    std::lock_guard lock(p.mutex);
    void* b = p.free.pop(c);
    h = static_cast<Header*>(b ? b : carve(p, c));
    if (!h) return nullptr;
    h->cls = static_cast<std::uint32_t>(c);
  }
  return h + 1;
}

void release(void* block) {
  if (!block) return;
  Header* h = headerOf(block);
  if (h->cls == kFromHeap) {
    std::free(h);
    return;
  }
  Pool& p = pool();
  std::lock_guard lock(p.mutex);
  p.free.push(h->cls, h);
}

void* reallocate(void* block, int n) {
  if (!block) return allocate(n);
  Header* h = headerOf(block);
  const int have = usable(h);
  if (h->cls != kFromHeap && n <= have && n > have / 2) return block;  // still the right class
  void* moved = allocate(n);
  if (!moved) return nullptr;
  std::memcpy(moved, block, static_cast<std::size_t>(std::min(have, n)));
  release(block);
  return moved;
}

int sizeOf(void* block) { return block ? usable(headerOf(block)) : 0; }

int roundUp(int n) {
  const std::size_t total = static_cast<std::size_t>(std::max(n, 1)) + sizeof(Header);
  const std::size_t c = BlockLists::classOf(total);
  return c == kClasses ? n : static_cast<int>(BlockLists::blockSize(c) - sizeof(Header));
}

int initPool(void*) { return SQLITE_OK; }
void shutdownPool(void*) {}

}  // namespace

bool installSqliteMemory() {
  static const bool installed = [] {
    sqlite3_mem_methods methods{allocate, release, reallocate, sizeOf, roundUp, initPool, shutdownPool, nullptr};
    return sqlite3_config(SQLITE_CONFIG_MALLOC, &methods) == SQLITE_OK;
  }();
  return installed;
}

std::size_t sqliteHeapRequests() { return pool().heapRequests.load(std::memory_order_relaxed); }

}  // namespace sw::rt
