#include "reliability/power_cut_vfs.h"

#include <sqlite3.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>

#include "reliability/shim_vfs.h"

namespace sw::test {
namespace {

PowerCutVfs* active = nullptr;
sqlite3_vfs* baseVfs = nullptr;
sqlite3_vfs shimVfs{};

// Our file: the head every shim file has, then its path, then the real file of the base VFS.
struct ShimFile {
  shim::FileHead head;
  std::string* path;  // null for a file without a name (a temporary one)
};

ShimFile* shimFile(sqlite3_file* f) { return reinterpret_cast<ShimFile*>(f); }
using shim::real;
using shim::realMethods;

int xClose(sqlite3_file* f) {
  const int rc = realMethods(f)->xClose(real(f));
  delete shimFile(f)->path;
  shimFile(f)->path = nullptr;
  return rc;
}
int xWrite(sqlite3_file* f, const void* b, int n, sqlite3_int64 o) {
  if (shimFile(f)->path != nullptr) active->wrote(*shimFile(f)->path, b, n, o);
  return realMethods(f)->xWrite(real(f), b, n, o);
}
int xTruncate(sqlite3_file* f, sqlite3_int64 size) {
  if (shimFile(f)->path != nullptr) active->truncated(*shimFile(f)->path, size);
  return realMethods(f)->xTruncate(real(f), size);
}
// The model is the disk: the real file needs no sync of its own (which would only slow the
// rounds down).
int xSync(sqlite3_file* f, int) {
  if (shimFile(f)->path != nullptr) active->synced(*shimFile(f)->path);
  return SQLITE_OK;
}
// No memory-mapped reads: every byte SQLite reads goes through xRead, as the model assumes.
int xFetch(sqlite3_file*, sqlite3_int64, int, void** out) {
  *out = nullptr;
  return SQLITE_OK;
}
int xUnfetch(sqlite3_file*, sqlite3_int64, void*) { return SQLITE_OK; }

const sqlite3_io_methods& changedMethods() {
  static const sqlite3_io_methods methods = [] {
    sqlite3_io_methods m = shim::passThroughMethods();
    m.xClose = xClose;
    m.xWrite = xWrite;
    m.xTruncate = xTruncate;
    m.xSync = xSync;
    m.xFetch = xFetch;
    m.xUnfetch = xUnfetch;
    return m;
  }();
  return methods;
}

int xOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
  ShimFile* s = shimFile(f);
  s->head.file.pMethods = nullptr;
  s->path = nullptr;
  s->head.real = reinterpret_cast<sqlite3_file*>(s + 1);
  const int rc = baseVfs->xOpen(baseVfs, name, s->head.real, flags, outFlags);
  if (s->head.real->pMethods == nullptr) return rc;
  s->head.file.pMethods = shim::methodsFor(s->head.real->pMethods, changedMethods());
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
  shimVfs = shim::makeVfs(baseVfs, kName, static_cast<int>(sizeof(ShimFile)), xOpen, xDelete);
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
