#pragma once
// Replays a coin ledger from an empty balance and reports what does not add up: an entry that
// does not start from the balance the one before it left, an offer or video that paid twice, a
// spend below zero, an edit made outside play, and a stored balance the ledger does not reach.
// Reports only: nothing is repaired.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/coin_ledger.h"

namespace coinledger {

struct CauseTotal {
  int entries = 0;
  std::int64_t coins = 0;
};

struct Replay {
  std::int64_t balance = 0;                  // where the ledger leaves the balance
  std::map<std::string, CauseTotal> totals;  // by cause
  std::vector<std::string> findings;         // empty when the ledger and the balance agree
};

// `entries` oldest first; `stored` is the balance the store holds (none when it holds none,
// which reads as 0).
Replay replay(const std::vector<sw::CoinEntry>& entries, std::optional<std::int64_t> stored);

}  // namespace coinledger
