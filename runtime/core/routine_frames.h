#pragma once
// The free lists behind routine frames (platform/routine.h): one per size class, from 64 bytes
// doubling to 4 KB; a larger frame goes to the heap as usual. Blocks are kept for reuse, never
// handed back, so the memory held is that of the most routines of each size alive at once.
#include <cstddef>

namespace sw::rt {

// The block size that serves a frame of `bytes`, or 0 for a frame too large to be pooled.
std::size_t routineFrameClass(std::size_t bytes);
// Blocks on the free list of that class.
std::size_t freeRoutineFrames(std::size_t bytes);
// Tops every class's free list up to `perClass` blocks (room for routines started in play).
void reserveRoutineFrames(std::size_t perClass);

}  // namespace sw::rt
