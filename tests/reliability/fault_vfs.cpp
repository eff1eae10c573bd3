/*
 * Puts a thin layer over a real SQLite VFS, so that one chosen open, write or sync returns an
 * error without reaching the base. The open, write and sync hooks first ask the live FaultVfs and
 * go on to the real file only on SQLITE_OK. Calls are counted even with nothing armed, so a test
 * can measure a clean run and then fail each call in turn.
 */
#include "reliability/fault_vfs.h"

#include <sqlite3.h>

#include <stdexcept>
#include <string>

#include "reliability/shim_vfs.h"

namespace sw::test {
namespace {

FaultVfs* active = nullptr;
sqlite3_vfs* baseVfs = nullptr;
sqlite3_vfs shimVfs{};

int failure(FaultOp op) { return active != nullptr ? active->check(op) : SQLITE_OK; }

int xWrite(sqlite3_file* f, const void* b, int n, sqlite3_int64 o) {
  if (int rc = failure(FaultOp::Write)) return rc;
  return shim::realMethods(f)->xWrite(shim::real(f), b, n, o);
}
int xSync(sqlite3_file* f, int flags) {
  // check() knows only the write form of an I/O error, so it becomes the sync form here;
  // SQLITE_FULL passes unchanged.
  if (int rc = failure(FaultOp::Sync)) return rc == SQLITE_IOERR_WRITE ? SQLITE_IOERR_FSYNC : rc;
  return shim::realMethods(f)->xSync(shim::real(f), flags);
}

const sqlite3_io_methods& changedMethods() {
  static const sqlite3_io_methods methods = [] {
    sqlite3_io_methods m = shim::passThroughMethods();
    m.xWrite = xWrite;
    m.xSync = xSync;
    return m;
  }();
  return methods;
}

int xOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
  auto* head = reinterpret_cast<shim::FileHead*>(f);
  // Cleared before the fault check, so an open made to fail also returns without methods.
  head->file.pMethods = nullptr;
  head->real = reinterpret_cast<sqlite3_file*>(head + 1);
  // A full disk shows up on open as a file that cannot be opened.
  if (int rc = failure(FaultOp::Open)) return rc == SQLITE_FULL ? SQLITE_CANTOPEN : rc;
  const int rc = baseVfs->xOpen(baseVfs, name, head->real, flags, outFlags);
  // A failed open leaves no methods, so SQLite does not close what never opened.
  if (head->real->pMethods != nullptr) head->file.pMethods = shim::methodsFor(head->real->pMethods, changedMethods());
  return rc;
}

}  // namespace

FaultVfs::FaultVfs(const char* base) {
  if (active != nullptr) throw std::logic_error("one FaultVfs at a time");
  baseVfs = sqlite3_vfs_find(base);
  if (baseVfs == nullptr) throw std::runtime_error(std::string("no SQLite VFS named ") + base);
  shimVfs = shim::makeVfs(baseVfs, kName, static_cast<int>(sizeof(shim::FileHead)), xOpen);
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
  // Stored last: from a disarmed state, no call on another thread can match before the number and
  // kind are set.
  armedOp_ = static_cast<int>(op);
}

void FaultVfs::disarm() { armedOp_ = -1; }

void FaultVfs::resetCounts() {
  for (auto& c : counts_) c = 0;
}

int FaultVfs::check(FaultOp op) {
  // Counting comes before comparing, so numbers start at 1: with nth 3, calls 1 and 2 pass, the
  // third fails and the fourth passes again.
  const int n = ++counts_[static_cast<int>(op)];
  if (armedOp_.load() != static_cast<int>(op) || n != nth_.load()) return SQLITE_OK;
  fired_ = true;
  return static_cast<FaultKind>(kind_.load()) == FaultKind::NoSpace ? SQLITE_FULL : SQLITE_IOERR_WRITE;
}

}  // namespace sw::test
