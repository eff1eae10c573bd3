#pragma once
// Bullet's memory (every Bullet allocation goes through its allocator hook, not operator new):
// small blocks come from free lists by size class carved out of 64 KB slabs, so the contact
// arrays Bullet makes and drops as bodies meet reuse freed blocks instead of asking the heap.
// Blocks are kept for reuse, never handed back. A block the pool did not hand out (allocated
// before it was installed, or too large for a class) goes back to the heap.
#include <cstddef>

namespace sw::rt {

// Installs the pool as Bullet's allocator; the first call does it, later calls do nothing.
void installBulletMemory();

// Requests the pool has made to the heap (slabs and blocks too large for a class).
std::size_t bulletHeapRequests();
// Free blocks kept in the class that serves `bytes` (0 for a size too large for a class).
std::size_t freeBulletBlocks(std::size_t bytes);
// The allocator Bullet is given (for tests).
void* bulletAllocate(std::size_t bytes);
void bulletRelease(void* block);

}  // namespace sw::rt
