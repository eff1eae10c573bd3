#pragma once
// The coin ledger: one entry for every change of the coin balance, with what caused it. The
// preference store keeps it beside its values (a table of its own, never a stored value). The
// game appends an entry inside the same `Prefs::Batch` as the balance it wrote, so the store saves
// both together or neither.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace sw {

struct CoinEntry {
  std::int64_t id = 0;          // given by the store when appended; rises with every entry
  double gameSeconds = 0;       // game time of the change
  std::string wallTime;         // the game's local wall clock, "2026-12-23 10:00:00"
  std::int64_t amount = 0;      // coins added, negative when spent
  std::int64_t balanceAfter = 0;
  std::string cause;            // what changed the balance ("level", "double", "purchase", ...)
  std::string detail;           // which one of its kind: the level, the video, the vehicle...
  std::string offer;            // the one-time offer the change answers; empty when none

  friend bool operator==(const CoinEntry&, const CoinEntry&) = default;
};

// The ledger of the store in sw::Services (platform/services.h). Without a store, or with one
// that keeps no ledger, entries are dropped and none are read.
namespace CoinLedger {

// Appends `entry` (its id is ignored); false when the store could not save it.
bool append(const CoinEntry& entry);
// The entries after `afterId`, oldest first.
std::vector<CoinEntry> entries(std::int64_t afterId = 0);
// The newest entry, if any.
std::optional<CoinEntry> last();

}  // namespace CoinLedger
}  // namespace sw
