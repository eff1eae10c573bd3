#include "reliability/power_cut_vfs.h"

#include <sqlite3.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>

namespace sw::test {
namespace {

PowerCutVfs* active = nullptr;
sqlite3_vfs* baseVfs = nullptr;
sqlite3_vfs shimVfs{};

// Our file: the methods SQLite calls, its path, then the real file of the base VFS.
struct ShimFile {
  sqlite3_file file;
  sqlite3_file* real;
  std::string* path;  // null for a file without a name (a temporary one)
};

ShimFile* shim(sqlite3_file* f) { return reinterpret_cast<ShimFile*>(f); }
sqlite3_file* real(sqlite3_file* f) { return shim(f)->real; }
const sqlite3_io_methods* realMethods(sqlite3_file* f) { return real(f)->pMethods; }

int xClose(sqlite3_file* f) {
  const int rc = realMethods(f)->xClose(real(f));
  delete shim(f)->path;
  shim(f)->path = nullptr;
  return rc;
}
int xRead(sqlite3_file* f, void* b, int n, sqlite3_int64 o) { return realMethods(f)->xRead(real(f), b, n, o); }
int xWrite(sqlite3_file* f, const void* b, int n, sqlite3_int64 o) {
  if (shim(f)->path != nullptr) active->wrote(*shim(f)->path, b, n, o);
  return realMethods(f)->xWrite(real(f), b, n, o);
}
int xTruncate(sqlite3_file* f, sqlite3_int64 size) {
  if (shim(f)->path != nullptr) active->truncated(*shim(f)->path, size);
  return realMethods(f)->xTruncate(real(f), size);
}
// The model is the disk: the real file needs no sync of its own (which would only slow the
// rounds down).
int xSync(sqlite3_file* f, int) {
  if (shim(f)->path != nullptr) active->synced(*shim(f)->path);
  return SQLITE_OK;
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
// No memory-mapped reads: every byte SQLite reads goes through xRead, as the model assumes.
int xFetch(sqlite3_file*, sqlite3_int64, int, void** out) {
  *out = nullptr;
  return SQLITE_OK;
}
int xUnfetch(sqlite3_file*, sqlite3_int64, void*) { return SQLITE_OK; }

const sqlite3_io_methods* shimMethodsFor(const sqlite3_io_methods* base) {
  static std::mutex mutex;
  static std::map<const sqlite3_io_methods*, std::unique_ptr<sqlite3_io_methods>> tables;
  std::lock_guard lock(mutex);
  auto& table = tables[base];
  if (!table) {
    table = std::make_unique<sqlite3_io_methods>(sqlite3_io_methods{
        base->iVersion, xClose, xRead, xWrite, xTruncate, xSync, xFileSize, xLock, xUnlock, xCheckReservedLock,
        xFileControl, xSectorSize, xDeviceCharacteristics, xShmMap, xShmLock, xShmBarrier, xShmUnmap, xFetch,
        xUnfetch});
  }
  return table.get();
}

int xOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
  ShimFile* s = shim(f);
  s->file.pMethods = nullptr;
  s->path = nullptr;
  s->real = reinterpret_cast<sqlite3_file*>(s + 1);
  const int rc = baseVfs->xOpen(baseVfs, name, s->real, flags, outFlags);
  if (s->real->pMethods == nullptr) return rc;
  s->file.pMethods = shimMethodsFor(s->real->pMethods);
  if (rc == SQLITE_OK && name != nullptr) {
    s->path = new std::string(name);
    active->opened(*s->path);
  }
  return rc;
}

int xDelete(sqlite3_vfs*, const char* name, int syncDir) {
  active->deleted(name);
  return baseVfs->xDelete(baseVfs, name, syncDir);
}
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

void applyChange(std::string& content, const std::string& bytes, std::int64_t offset, bool truncate) {
  const auto at = static_cast<std::size_t>(offset);
  if (truncate) {
    content.resize(at);
    return;
  }
  if (content.size() < at + bytes.size()) content.resize(at + bytes.size(), '\0');
  content.replace(at, bytes.size(), bytes);
}

}  // namespace

PowerCutVfs::PowerCutVfs(const char* base) {
  if (active != nullptr) throw std::logic_error("one PowerCutVfs at a time");
  baseVfs = sqlite3_vfs_find(base);
  if (baseVfs == nullptr) throw std::runtime_error(std::string("no SQLite VFS named ") + base);
  shimVfs = sqlite3_vfs{};
  shimVfs.iVersion = 2;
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

PowerCutVfs::~PowerCutVfs() {
  sqlite3_vfs_unregister(&shimVfs);
  active = nullptr;
}

void PowerCutVfs::arm(std::uint64_t nth, std::uint32_t seed, std::function<void()> atFreeze) {
  std::lock_guard lock(mutex_);
  files_.clear();
  changes_ = 0;
  freezeAt_ = nth;
  random_.seed(seed);
  atFreeze_ = std::move(atFreeze);
  frozen_.reset();
}

std::uint64_t PowerCutVfs::changes() const {
  std::lock_guard lock(mutex_);
  return changes_;
}

std::optional<PowerCutVfs::DiskImage> PowerCutVfs::frozen() const {
  std::lock_guard lock(mutex_);
  return frozen_;
}

void PowerCutVfs::freezeNow() {
  std::lock_guard lock(mutex_);
  if (!frozen_) freezeLocked();
}

// A file first seen already on the disk counts as written there (a store the round started
// from); one SQLite creates is on the disk only from its first sync.
void PowerCutVfs::opened(const std::string& path) {
  std::lock_guard lock(mutex_);
  if (files_.count(path) != 0) return;
  File& file = files_[path];
  std::ifstream in(path, std::ios::binary);
  std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (!content.empty()) file.durable = std::move(content);
}

void PowerCutVfs::wrote(const std::string& path, const void* data, int size, std::int64_t offset) {
  std::lock_guard lock(mutex_);
  countLocked();
  files_[path].pending.push_back({false, offset, std::string(static_cast<const char*>(data), static_cast<std::size_t>(size))});
}

void PowerCutVfs::truncated(const std::string& path, std::int64_t size) {
  std::lock_guard lock(mutex_);
  countLocked();
  files_[path].pending.push_back({true, size, {}});
}

void PowerCutVfs::synced(const std::string& path) {
  std::lock_guard lock(mutex_);
  countLocked();
  File& file = files_[path];
  std::string content = file.durable.value_or(std::string());
  for (const Change& c : file.pending) applyChange(content, c.bytes, c.offset, c.truncate);
  file.durable = std::move(content);
  file.pending.clear();
}

// An unlink is taken as on the disk at once: SQLite only deletes a log whose content it no
// longer needs.
void PowerCutVfs::deleted(const std::string& path) {
  std::lock_guard lock(mutex_);
  countLocked();
  files_.erase(path);
}

void PowerCutVfs::countLocked() {
  if (++changes_ == freezeAt_ && !frozen_) freezeLocked();
}

void PowerCutVfs::freezeLocked() {
  DiskImage image;
  std::bernoulli_distribution reachedDisk(0.5);
  for (auto& [path, file] : files_) {
    std::optional<std::string> content = file.durable;
    for (const Change& c : file.pending) {
      if (!reachedDisk(random_)) continue;
      if (!content) content.emplace();
      applyChange(*content, c.bytes, c.offset, c.truncate);
    }
    if (content) image.emplace(path, std::move(*content));
  }
  frozen_ = std::move(image);
  if (atFreeze_) atFreeze_();
}

}  // namespace sw::test
