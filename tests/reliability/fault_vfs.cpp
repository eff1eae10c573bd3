/*
 * Puts a layer between SQLite and a base VFS so that one chosen open, write or sync fails while
 * other calls are forwarded. The constructor fills a static VFS table and registers it; SQLite
 * then opens files through xOpen, which gives each one a method table of forwarding functions. The
 * open, write and sync functions first ask the active FaultVfs, which counts the call and answers
 * SQLITE_OK or an error code. The table, the base and the active instance are statics shared by
 * these plain functions, so connections must be closed before the instance goes.
 */
#include "reliability/fault_vfs.h"

#include <sqlite3.h>

#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>

namespace sw::test {
namespace {

FaultVfs* active = nullptr;
sqlite3_vfs* baseVfs = nullptr;
sqlite3_vfs shimVfs{};

// Our file: the methods SQLite calls, then the real file of the base VFS in the same block.
struct ShimFile {
  // Must stay the first member: SQLite hands back a sqlite3_file*, and real() casts that same
  // address to ShimFile.
  sqlite3_file file;
  sqlite3_file* real;
};

sqlite3_file* real(sqlite3_file* f) { return reinterpret_cast<ShimFile*>(f)->real; }
const sqlite3_io_methods* realMethods(sqlite3_file* f) { return real(f)->pMethods; }

// SQLITE_OK is 0, so callers can test the result directly and forward the call when it is false.
int failure(FaultOp op) { return active != nullptr ? active->check(op) : SQLITE_OK; }

int xClose(sqlite3_file* f) { return realMethods(f)->xClose(real(f)); }
int xRead(sqlite3_file* f, void* b, int n, sqlite3_int64 o) { return realMethods(f)->xRead(real(f), b, n, o); }
int xWrite(sqlite3_file* f, const void* b, int n, sqlite3_int64 o) {
  // Asked before the base is called, so an injected failure leaves the file without a single byte
  // of this write.
  if (int rc = failure(FaultOp::Write)) return rc;
  return realMethods(f)->xWrite(real(f), b, n, o);
}
int xTruncate(sqlite3_file* f, sqlite3_int64 size) { return realMethods(f)->xTruncate(real(f), size); }
int xSync(sqlite3_file* f, int flags) {
  // check() gives the write code for an I/O error whatever the operation, so it becomes the fsync
  // code here; SQLITE_FULL passes unchanged.
  if (int rc = failure(FaultOp::Sync)) return rc == SQLITE_IOERR_WRITE ? SQLITE_IOERR_FSYNC : rc;
  return realMethods(f)->xSync(real(f), flags);
}
int xFileSize(sqlite3_file* f, sqlite3_int64* size) { return realMethods(f)->xFileSize(real(f), size); }
int xLock(sqlite3_file* f, int l) { return realMethods(f)->xLock(real(f), l); }
int xUnlock(sqlite3_file* f, int l) { return realMethods(f)->xUnlock(real(f), l); }
int xCheckReservedLock(sqlite3_file* f, int* out) { return realMethods(f)->xCheckReservedLock(real(f), out); }
int xFileControl(sqlite3_file* f, int op, void* arg) { return realMethods(f)->xFileControl(real(f), op, arg); }
int xSectorSize(sqlite3_file* f) { return realMethods(f)->xSectorSize(real(f)); }
int xDeviceCharacteristics(sqlite3_file* f) { return realMethods(f)->xDeviceCharacteristics(real(f)); }
int xShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
  return realMethods(f)->xShmMap(real(f), region, size, extend, out);
}
int xShmLock(sqlite3_file* f, int offset, int n, int flags) { return realMethods(f)->xShmLock(real(f), offset, n, flags); }
void xShmBarrier(sqlite3_file* f) { realMethods(f)->xShmBarrier(real(f)); }
int xShmUnmap(sqlite3_file* f, int deleteFlag) { return realMethods(f)->xShmUnmap(real(f), deleteFlag); }
int xFetch(sqlite3_file* f, sqlite3_int64 o, int n, void** out) { return realMethods(f)->xFetch(real(f), o, n, out); }
int xUnfetch(sqlite3_file* f, sqlite3_int64 o, void* p) { return realMethods(f)->xUnfetch(real(f), o, p); }

// One table of ours per table of the base VFS, advertising the same version.
const sqlite3_io_methods* shimMethodsFor(const sqlite3_io_methods* base) {
  static std::mutex mutex;
  // Entries are never removed, because open files keep pointing at their table.
  static std::map<const sqlite3_io_methods*, std::unique_ptr<sqlite3_io_methods>> tables;
  std::lock_guard lock(mutex);
  auto& table = tables[base];
  if (!table) {
    // SQLite reads iVersion before using the shared-memory (2) and fetch (3) methods, so copying
    // it keeps the forwarders from calling methods an older base table lacks.
    table = std::make_unique<sqlite3_io_methods>(sqlite3_io_methods{
        base->iVersion, xClose, xRead, xWrite, xTruncate, xSync, xFileSize, xLock, xUnlock, xCheckReservedLock,
        xFileControl, xSectorSize, xDeviceCharacteristics, xShmMap, xShmLock, xShmBarrier, xShmUnmap, xFetch,
        xUnfetch});
  }
  return table.get();
}

int xOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
  auto* shim = reinterpret_cast<ShimFile*>(f);
  // Cleared before the fault check, so an injected open failure also returns without methods and
  // SQLite will not call xClose.
  shim->file.pMethods = nullptr;
  shim->real = reinterpret_cast<sqlite3_file*>(shim + 1);
  if (int rc = failure(FaultOp::Open)) return rc == SQLITE_FULL ? SQLITE_CANTOPEN : rc;
  const int rc = baseVfs->xOpen(baseVfs, name, shim->real, flags, outFlags);
  // A failed open leaves no methods, so SQLite does not close what never opened.
  if (shim->real->pMethods != nullptr) shim->file.pMethods = shimMethodsFor(shim->real->pMethods);
  return rc;
}

int xDelete(sqlite3_vfs*, const char* name, int syncDir) { return baseVfs->xDelete(baseVfs, name, syncDir); }
int xAccess(sqlite3_vfs*, const char* name, int flags, int* out) { return baseVfs->xAccess(baseVfs, name, flags, out); }
int xFullPathname(sqlite3_vfs*, const char* name, int n, char* out) {
  return baseVfs->xFullPathname(baseVfs, name, n, out);
}
void* xDlOpen(sqlite3_vfs*, const char* name) { return baseVfs->xDlOpen(baseVfs, name); }
void xDlError(sqlite3_vfs*, int n, char* out) { baseVfs->xDlError(baseVfs, n, out); }
void (*xDlSym(sqlite3_vfs*, void* h, const char* sym))(void) { return baseVfs->xDlSym(baseVfs, h, sym); }
void xDlClose(sqlite3_vfs*, void* h) { baseVfs->xDlClose(baseVfs, h); }
int xRandomness(sqlite3_vfs*, int n, char* out) { return baseVfs->xRandomness(baseVfs, n, out); }
int xSleep(sqlite3_vfs*, int us) { return baseVfs->xSleep(baseVfs, us); }
int xCurrentTime(sqlite3_vfs*, double* out) { return baseVfs->xCurrentTime(baseVfs, out); }
int xGetLastError(sqlite3_vfs*, int n, char* out) { return baseVfs->xGetLastError(baseVfs, n, out); }
int xCurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* out) { return baseVfs->xCurrentTimeInt64(baseVfs, out); }

}  // namespace

FaultVfs::FaultVfs(const char* base) {
  if (active != nullptr) throw std::logic_error("one FaultVfs at a time");
  baseVfs = sqlite3_vfs_find(base);
  if (baseVfs == nullptr) throw std::runtime_error(std::string("no SQLite VFS named ") + base);
  shimVfs = sqlite3_vfs{};
  shimVfs.iVersion = 2;
  // SQLite allocates this many bytes per file: with a 16-byte ShimFile and a base needing 120, it
  // is 136, and the base's part begins at offset 16, where xOpen points `real`.
  shimVfs.szOsFile = static_cast<int>(sizeof(ShimFile)) + baseVfs->szOsFile;
  shimVfs.mxPathname = baseVfs->mxPathname;
  shimVfs.zName = kName;
  shimVfs.xOpen = xOpen;
  shimVfs.xDelete = xDelete;
  shimVfs.xAccess = xAccess;
  shimVfs.xFullPathname = xFullPathname;
  shimVfs.xDlOpen = xDlOpen;
  shimVfs.xDlError = xDlError;
  shimVfs.xDlSym = xDlSym;
  shimVfs.xDlClose = xDlClose;
  shimVfs.xRandomness = xRandomness;
  shimVfs.xSleep = xSleep;
  shimVfs.xCurrentTime = xCurrentTime;
  shimVfs.xGetLastError = xGetLastError;
  shimVfs.xCurrentTimeInt64 = xCurrentTimeInt64;
  active = this;
  sqlite3_vfs_register(&shimVfs, 0);
}

FaultVfs::~FaultVfs() {
  sqlite3_vfs_unregister(&shimVfs);
  active = nullptr;
}

void FaultVfs::arm(FaultOp op, int nth, FaultKind kind) {
  resetCounts();
  fired_ = false;
  nth_ = nth;
  kind_ = static_cast<int>(kind);
  // Stored last: when starting disarmed, a concurrent check() cannot match until the counts, nth_
  // and kind_ are set.
  armedOp_ = static_cast<int>(op);
}

// -1 equals no FaultOp. Counting goes on and fired_ keeps its value, so both can still be read
// afterwards.
void FaultVfs::disarm() { armedOp_ = -1; }

void FaultVfs::resetCounts() {
  for (auto& c : counts_) c = 0;
}

int FaultVfs::check(FaultOp op) {
  // The atomic increment gives concurrent calls different numbers, so just one can equal nth_.
  // After arm(Write, 3, NoSpace), writes 1 and 2 pass, write 3 gets SQLITE_FULL and write 4 passes
  // again. Counting starts at 1, so an nth of 0 does not fire.
  const int n = ++counts_[static_cast<int>(op)];
  if (armedOp_.load() != static_cast<int>(op) || n != nth_.load()) return SQLITE_OK;
  fired_ = true;
  return static_cast<FaultKind>(kind_.load()) == FaultKind::NoSpace ? SQLITE_FULL : SQLITE_IOERR_WRITE;
}

}  // namespace sw::test
