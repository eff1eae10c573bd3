#pragma once
// Free lists of memory blocks by size class (Smallest, twice that, four times ... bytes), for the
// pools that keep freed blocks for reuse. Not locked: the pool that owns the lists holds its own
// lock around every call. A free block is poisoned for the address sanitizer but for its link
// word, so a block used after it was freed is still reported and the leak checker still sees the
// chain of free blocks.
#include <array>
#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif

namespace sw::rt {

template <std::size_t Smallest, std::size_t Classes>
class SizeClassFreeLists {
 public:
  static constexpr std::size_t kClasses = Classes;

  // The class of a block of `bytes`, or kClasses when it is too large for one.
  static std::size_t classOf(std::size_t bytes) {
    std::size_t c = 0;
    for (std::size_t size = Smallest; size < bytes && c < Classes; size *= 2) ++c;
    return c;
  }
  static std::size_t blockSize(std::size_t c) { return Smallest << c; }

  void push(std::size_t c, void* block) {
    auto* b = static_cast<FreeBlock*>(block);
    b->next = head_[c];
    head_[c] = b;
    ++count_[c];
    poison(b + 1, blockSize(c) - sizeof(FreeBlock), true);
  }
  // A free block of class `c`, or null when there is none.
  void* pop(std::size_t c) {
    FreeBlock* b = head_[c];
    if (!b) return nullptr;
    poison(b + 1, blockSize(c) - sizeof(FreeBlock), false);
    head_[c] = b->next;
    --count_[c];
    return b;
  }
  std::size_t count(std::size_t c) const { return count_[c]; }

 private:
  struct FreeBlock {
    FreeBlock* next;
  };
  static void poison([[maybe_unused]] void* p, [[maybe_unused]] std::size_t n, [[maybe_unused]] bool on) {
#if defined(__SANITIZE_ADDRESS__)
    if (on) ASAN_POISON_MEMORY_REGION(p, n);
    else ASAN_UNPOISON_MEMORY_REGION(p, n);
#endif
  }

  std::array<FreeBlock*, Classes> head_{};
  std::array<std::size_t, Classes> count_{};
};

}  // namespace sw::rt
