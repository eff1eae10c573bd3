#pragma once
// SQLite's memory. The system's SQLite is built without lookaside memory, so every statement run
// asks its allocator for its cursors and records: here blocks up to 4 KiB come from free lists
// by size class carved out of 32 KB slabs, so reads and writes of the store reuse freed blocks
// instead of asking the heap each time. Blocks are kept for reuse, never handed back; larger
// requests (the log's index, big values) go to the heap.
#include <cstddef>

namespace sw::rt {

// Installs the pool as SQLite's allocator; only before SQLite's first use (false after it, when
// SQLite keeps the allocator it started with). Later calls do nothing and return the first's.
bool installSqliteMemory();

// Requests the pool has made to the heap (slabs and blocks too large for a class).
std::size_t sqliteHeapRequests();

}  // namespace sw::rt
