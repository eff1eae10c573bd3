#include "reliability/shim_vfs.h"

#include <map>
#include <memory>
#include <mutex>
#include <utility>

namespace sw::test::shim {
namespace {

sqlite3_vfs* base(sqlite3_vfs* vfs) { return static_cast<sqlite3_vfs*>(vfs->pAppData); }

int xClose(sqlite3_file* f) { return realMethods(f)->xClose(real(f)); }
int xRead(sqlite3_file* f, void* b, int n, sqlite3_int64 o) { return realMethods(f)->xRead(real(f), b, n, o); }
int xWrite(sqlite3_file* f, const void* b, int n, sqlite3_int64 o) { return realMethods(f)->xWrite(real(f), b, n, o); }
int xTruncate(sqlite3_file* f, sqlite3_int64 size) { return realMethods(f)->xTruncate(real(f), size); }
int xSync(sqlite3_file* f, int flags) { return realMethods(f)->xSync(real(f), flags); }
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

int xDelete(sqlite3_vfs* v, const char* name, int syncDir) { return base(v)->xDelete(base(v), name, syncDir); }
int xAccess(sqlite3_vfs* v, const char* name, int flags, int* out) { return base(v)->xAccess(base(v), name, flags, out); }
int xFullPathname(sqlite3_vfs* v, const char* name, int n, char* out) {
  return base(v)->xFullPathname(base(v), name, n, out);
}
void* xDlOpen(sqlite3_vfs* v, const char* name) { return base(v)->xDlOpen(base(v), name); }
void xDlError(sqlite3_vfs* v, int n, char* out) { base(v)->xDlError(base(v), n, out); }
void (*xDlSym(sqlite3_vfs* v, void* h, const char* sym))(void) { return base(v)->xDlSym(base(v), h, sym); }
void xDlClose(sqlite3_vfs* v, void* h) { base(v)->xDlClose(base(v), h); }
int xRandomness(sqlite3_vfs* v, int n, char* out) { return base(v)->xRandomness(base(v), n, out); }
int xSleep(sqlite3_vfs* v, int us) { return base(v)->xSleep(base(v), us); }
int xCurrentTime(sqlite3_vfs* v, double* out) { return base(v)->xCurrentTime(base(v), out); }
int xGetLastError(sqlite3_vfs* v, int n, char* out) { return base(v)->xGetLastError(base(v), n, out); }
int xCurrentTimeInt64(sqlite3_vfs* v, sqlite3_int64* out) { return base(v)->xCurrentTimeInt64(base(v), out); }

}  // namespace

sqlite3_io_methods passThroughMethods() {
  return sqlite3_io_methods{0,          xClose,       xRead,           xWrite,     xTruncate,
                            xSync,      xFileSize,    xLock,           xUnlock,    xCheckReservedLock,
                            xFileControl, xSectorSize, xDeviceCharacteristics, xShmMap, xShmLock,
                            xShmBarrier, xShmUnmap,   xFetch,          xUnfetch};
}

const sqlite3_io_methods* methodsFor(const sqlite3_io_methods* base, const sqlite3_io_methods& changed) {
  static std::mutex mutex;
  static std::map<std::pair<const sqlite3_io_methods*, const sqlite3_io_methods*>,
                  std::unique_ptr<sqlite3_io_methods>>
      tables;
  std::lock_guard lock(mutex);
  auto& table = tables[{base, &changed}];
  if (!table) {
    table = std::make_unique<sqlite3_io_methods>(changed);
    table->iVersion = base->iVersion;
  }
  return table.get();
}

sqlite3_vfs makeVfs(sqlite3_vfs* base, const char* name, int headSize, decltype(sqlite3_vfs::xOpen) open,
                    decltype(sqlite3_vfs::xDelete) remove) {
  sqlite3_vfs vfs{};
  vfs.iVersion = 2;
  vfs.szOsFile = headSize + base->szOsFile;
  vfs.mxPathname = base->mxPathname;
  vfs.zName = name;
  vfs.pAppData = base;
  vfs.xOpen = open;
  vfs.xDelete = remove != nullptr ? remove : xDelete;
  vfs.xAccess = xAccess;
  vfs.xFullPathname = xFullPathname;
  vfs.xDlOpen = xDlOpen;
  vfs.xDlError = xDlError;
  vfs.xDlSym = xDlSym;
  vfs.xDlClose = xDlClose;
  vfs.xRandomness = xRandomness;
  vfs.xSleep = xSleep;
  vfs.xCurrentTime = xCurrentTime;
  vfs.xGetLastError = xGetLastError;
  vfs.xCurrentTimeInt64 = xCurrentTimeInt64;
  return vfs;
}

}  // namespace sw::test::shim
