/*
 * Passes coin ledger calls to the preference store installed at that moment and keeps no state of
 * its own.
 */
#include "platform/coin_ledger.h"

#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/services.h"

namespace sw::CoinLedger {

bool append(const CoinEntry& entry) {
  PrefBackend* store = Services::prefs();
  if (store == nullptr) {
    log::error("coins: no preference store installed; the ledger entry of {:+} ({}) is dropped", entry.amount,
               entry.cause);
    // False tells the caller that the entry was not kept; nothing queues it for a later store.
    return false;
  }
  return store->appendCoinEntry(entry);
}

std::vector<CoinEntry> entries(std::int64_t afterId) {
  PrefBackend* store = Services::prefs();
  return store != nullptr ? store->coinEntries(afterId) : std::vector<CoinEntry>{};
}

std::optional<CoinEntry> last() {
  PrefBackend* store = Services::prefs();
  return store != nullptr ? store->lastCoinEntry() : std::nullopt;
}

}  // namespace sw::CoinLedger
