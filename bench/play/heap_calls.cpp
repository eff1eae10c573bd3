/*
 * Counts heap calls on the calling thread between begin() and end(), by replacing the C allocation
 * functions and global new and delete with versions that forward to glibc. The counters are
 * thread-local, so spans on different threads do not mix, while stack keeping is one switch for
 * the process. SQLite requests are counted separately, once its allocator has been wrapped.
 */
#include "heap_calls.h"

#include <execinfo.h>
#include <sqlite3.h>

#include <cstddef>
#include <cstdlib>
#include <new>

// The C library's own allocator, which the replacements below forward to.
extern "C" {
void* __libc_malloc(std::size_t n);
void* __libc_calloc(std::size_t count, std::size_t n);
void* __libc_realloc(void* p, std::size_t n);
void* __libc_memalign(std::size_t alignment, std::size_t n);
void __libc_free(void* p);
}

namespace heapcalls {
namespace {

// Trivially constructed, in the program's own initial-exec TLS block: reading it never allocates
// (a thread-local with a constructor would, from inside malloc).
struct ThreadState {
  bool inSpan;
  bool counting;
  bool inHook;
  Counts counts;
  int stacks;  // kept this span
  int depth[kStacksKept];
  void* stack[kStacksKept][kStackDepth + 4];
};
__attribute__((tls_model("initial-exec"))) thread_local ThreadState t;

bool g_keepStacks = false;
// SQLite's original methods, which the wrappers forward to.
sqlite3_mem_methods g_sqlite{};

// The frames of the counter itself above the caller: counted(), then malloc or its kin.
constexpr int kOwnFrames = 2;

// backtrace() may allocate and so re-enter here; inHook keeps those calls out of the counts. Once
// the stack slots are full, calls are still counted.
inline void counted() {
  if (!t.counting || t.inHook) return;
  ++t.counts.calls;
  if (g_keepStacks && t.stacks < kStacksKept) {
    t.inHook = true;
    t.depth[t.stacks] = backtrace(t.stack[t.stacks], kStackDepth + kOwnFrames);
    ++t.stacks;
    t.inHook = false;
  }
}

void* sqliteMalloc(int n) {
  if (t.counting) ++t.counts.sqlite;
  return g_sqlite.xMalloc(n);
}
void* sqliteRealloc(void* p, int n) {
  if (t.counting) ++t.counts.sqlite;
  return g_sqlite.xRealloc(p, n);
}

}  // namespace

// Must run before SQLite is initialised, since sqlite3_config is refused after that. Methods not
// replaced in the copy stay SQLite's own.
bool wrapSqliteAllocator() {
  if (sqlite3_config(SQLITE_CONFIG_GETMALLOC, &g_sqlite) != SQLITE_OK) return false;
  sqlite3_mem_methods wrapped = g_sqlite;
  wrapped.xMalloc = sqliteMalloc;
  wrapped.xRealloc = sqliteRealloc;
  return sqlite3_config(SQLITE_CONFIG_MALLOC, &wrapped) == SQLITE_OK;
}

void begin() {
  t.counts = {};
  t.stacks = 0;
  t.inSpan = true;
  t.counting = true;
}

// Counts and stacks remain readable until the next begin() on this thread.
Counts end() {
  t.inSpan = false;
  t.counting = false;
  return t.counts;
}

void pause() { t.counting = false; }
// Restores counting only within a span, so a resume() after end() has no effect.
void resume() { t.counting = t.inSpan; }

void keepStacks(bool on) {
  if (on) {
    void* warm[4];
    backtrace(warm, 4);  // its first call loads the unwinder, which allocates
  }
  g_keepStacks = on;
}

int keptStacks() { return t.stacks; }

// Gives a view into this thread's storage, overwritten by later spans. A depth of 12 yields 10
// frames, as the counter's own two are skipped; a bad index returns 0 and leaves *frames
// untouched.
int stack(int i, void* const** frames) {
  if (i < 0 || i >= t.stacks) return 0;
  const int kept = t.depth[i] > kOwnFrames ? t.depth[i] - kOwnFrames : 0;
  *frames = t.stack[i] + kOwnFrames;
  return kept;
}

}  // namespace heapcalls

using heapcalls::counted;

extern "C" {
void* malloc(std::size_t n) noexcept {
  counted();
  return __libc_malloc(n);
}
void* calloc(std::size_t count, std::size_t n) noexcept {
  counted();
  return __libc_calloc(count, n);
}
void* realloc(void* p, std::size_t n) noexcept {
  counted();
  return __libc_realloc(p, n);
}
void free(void* p) noexcept {
  // Freeing null releases nothing, so it is not counted.
  if (p && heapcalls::t.counting) ++heapcalls::t.counts.frees;
  __libc_free(p);
}
void* memalign(std::size_t alignment, std::size_t n) noexcept {
  counted();
  return __libc_memalign(alignment, n);
}
void* aligned_alloc(std::size_t alignment, std::size_t n) noexcept {
  counted();
  return __libc_memalign(alignment, n);
}
int posix_memalign(void** out, std::size_t alignment, std::size_t n) noexcept {
  // A power of two shares no bits with itself less one: 32 & 31 is 0, but 24 & 23 is 16 and is
  // rejected. Rejected calls are not counted.
  if (alignment < sizeof(void*) || (alignment & (alignment - 1)) != 0) return 22;  // EINVAL
  counted();
  void* p = __libc_memalign(alignment, n);
  if (!p) return 12;  // ENOMEM
  *out = p;
  return 0;
}
void* valloc(std::size_t n) noexcept {
  counted();
  return __libc_memalign(4096, n);
}
}

namespace {
// One new raises both news and calls, because it goes through the malloc above. Zero bytes become
// one, so null can only mean failure.
void* newBlock(std::size_t n) {
  if (heapcalls::t.counting && !heapcalls::t.inHook) ++heapcalls::t.counts.news;
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t n) { return newBlock(n); }
void* operator new[](std::size_t n) { return newBlock(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
