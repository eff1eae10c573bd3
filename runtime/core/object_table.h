#pragma once
// What the runtime may ask the object table beyond handles (platform/object.h).
#include <cstdint>

namespace sw::rt {

// Objects destroyed since the program started. Unchanged between two moments, it tells that
// every handle alive at the first is alive at the second.
std::uint64_t destroyedObjectCount();

}  // namespace sw::rt
