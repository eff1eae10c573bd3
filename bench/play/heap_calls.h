#pragma once
// Counts the heap calls a thread makes while it asks for them to be counted: every allocation of
// the C library's malloc family (so every `new`, and everything Bullet and SQLite take from the
// heap), of which those made through `operator new`; and, apart, SQLite's requests to its allocator. The benchmark
// binary that links this replaces malloc and its kin (forwarding to the C library's own) and
// wraps SQLite's allocator; other threads and uncounted spans cost one thread-local test a call.
#include <cstdint>

namespace heapcalls {

struct Counts {
  std::uint64_t calls = 0;   // allocations: malloc, calloc, realloc, the aligned ones
  std::uint64_t news = 0;    // of which through operator new
  std::uint64_t sqlite = 0;  // SQLite's requests to its allocator (which may serve them without the heap)
  std::uint64_t frees = 0;   // blocks given back (not heap calls in the figures, shown apart)
};

// Wraps SQLite's allocator so that its calls are told apart; before SQLite is first used.
// False when SQLite is already initialised (its allocator can no longer be changed).
bool wrapSqliteAllocator();

// Counting on this thread from zero, and off again with what was counted.
void begin();
Counts end();
// Within a span: what this thread does from pause() to resume() is not counted.
void pause();
void resume();

// While on, the stacks of the first kStacksKept heap calls of every counted span are kept (a few
// microseconds each, so only for finding where a frame allocates).
void keepStacks(bool on);
constexpr int kStackDepth = 24;
constexpr int kStacksKept = 32;
// The stacks kept in the last span, and the i-th: its return addresses, innermost first, with the
// counter's own frames left out; the number of them.
int keptStacks();
int stack(int i, void* const** frames);

}  // namespace heapcalls
