#pragma once
// The plumbing the test VFSs share: a VFS over a base VFS whose files hold a header of ours and
// then the base VFS's own file in the same block. A test VFS writes its open (and, if it wants,
// its delete) and the file methods it changes; every other call passes to the base unchanged.
#include <sqlite3.h>

namespace sw::test::shim {

// The start of every shim file; a VFS may put fields of its own after it.
struct FileHead {
  sqlite3_file file;
  sqlite3_file* real;
};

inline sqlite3_file* real(sqlite3_file* f) { return reinterpret_cast<FileHead*>(f)->real; }
inline const sqlite3_io_methods* realMethods(sqlite3_file* f) { return real(f)->pMethods; }

// File methods that call the real file's own; a VFS replaces the ones it changes.
sqlite3_io_methods passThroughMethods();

// The table a file of `base` gets: `changed` under the base's version (SQLite calls only the
// methods that version has). One table per pair, kept for the process.
const sqlite3_io_methods* methodsFor(const sqlite3_io_methods* base, const sqlite3_io_methods& changed);

// A VFS named `name` over `base`, whose files are `headSize` bytes of ours then the base's file.
// `open` is the VFS's own; `remove` defaults to the base's delete. The base is in pAppData.
sqlite3_vfs makeVfs(sqlite3_vfs* base, const char* name, int headSize, decltype(sqlite3_vfs::xOpen) open,
                    decltype(sqlite3_vfs::xDelete) remove = nullptr);

}  // namespace sw::test::shim
