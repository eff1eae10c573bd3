/*
 * Turns what a profile's store reports about itself into messages and exit codes. The functions
 * only read the store: the damage and open failures are asked about after boot, the write failure
 * once the command's work is done.
 */
#include "store_messages.h"

#include <iostream>

#include "runtime/prefs/sqlite_pref_backend.h"

void tellMovedAside(std::string_view command, const sw::rt::SqlitePrefBackend& store) {
  // A damaged log and a store moved aside are separate events, so this does not return: when both
  // are reported, both are told.
  if (!store.damagedLogCopy().empty())
    std::cerr << "stuntway " << command << ": the log of the store " << store.path() << " was damaged ("
              << store.damagedLogReason() << "); a copy is kept as " << store.damagedLogCopy()
              << " and the profile goes on from the changes saved before the damage\n";
  if (store.movedAsidePath().empty()) return;
  std::cerr << "stuntway " << command << ": the store " << store.path() << " was damaged (" << store.movedAsideReason()
            << "); the old file is kept as " << store.movedAsidePath() << " and the profile starts fresh\n";
}

int openFailureExit(const sw::rt::SqlitePrefBackend& store) { return store.openFailedForSpace() ? kExitNotSaved : 2; }

std::string cannotOpenMessage(const std::string& profile, const sw::rt::SqlitePrefBackend& store) {
  const std::string& why = store.openFailure();
  return "the profile " + profile + " cannot be opened: " + (why.empty() ? std::string("unknown reason") : why);
}

bool tellWriteFailure(std::string_view command, const sw::rt::SqlitePrefBackend& store) {
  // An empty reason means nothing failed. The result lets the caller choose its exit code, as the
  // message alone does not change it.
  if (store.writeFailure().empty()) return false;
  std::cerr << "stuntway " << command << ": progress was not saved: " << store.writeFailure() << "; " << store.path()
            << " keeps its last saved state\n";
  return true;
}
