#pragma once
#include <atomic>
#include <cstddef>

// Heap allocations made by this process since it started (operator new replaced).
std::size_t allocationCount();
