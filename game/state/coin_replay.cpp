/*
 * Walks the entries once, carrying the balance the previous one left and adding each amount to its
 * cause's total. Two sets remember which offers and videos have paid. The checks are independent,
 * so one entry can yield several findings.
 */
#include "state/coin_replay.h"

#include <set>
#include <utility>

#include <fmt/format.h>

#include "state/coin_ledger.h"

namespace coinledger {

Replay replay(const std::vector<sw::CoinEntry>& entries, std::optional<std::int64_t> stored) {
  Replay r;
  std::set<std::pair<std::string, std::string>> offers;
  std::set<std::string> videos;
  for (const sw::CoinEntry& e : entries) {
    CauseTotal& total = r.totals[e.cause];
    ++total.entries;
    total.coins += e.amount;
    // Undoes the entry to get its starting balance: +50 ending at 150 started from 100; if the
    // entry before left 80, the finding reports +20.
    const std::int64_t from = e.balanceAfter - e.amount;
    if (from != r.balance)
      r.findings.push_back(fmt::format("entry {} ({} {:+}) starts from {} coins, but the entries before it leave {}: "
                                       "{:+} coins changed without an entry",
                                       e.id, e.cause, e.amount, from, r.balance, from - r.balance));
    if (!e.offer.empty() && !offers.emplace(e.cause, e.offer).second)
      r.findings.push_back(fmt::format("entry {}: '{}' paid {} a second time ({:+})", e.id, e.offer, e.cause, e.amount));
    // The video's name is in `detail` for kDouble and in `offer` for kVideo. One set for both
    // causes catches a video paid once under each, which the per-cause offer check misses.
    const std::string video = e.cause == kDouble ? e.detail : e.cause == kVideo ? e.offer : std::string();
    if (!video.empty() && !videos.insert(video).second)
      r.findings.push_back(fmt::format("entry {}: '{}' paid a second time ({} {:+})", e.id, video, e.cause, e.amount));
    if (e.amount < 0 && e.balanceAfter < 0)
      r.findings.push_back(
          fmt::format("entry {}: {} of {} took the balance below zero, to {}", e.id, e.cause, -e.amount, e.balanceAfter));
    if (e.cause == kEdit)
      r.findings.push_back(fmt::format("entry {}: the balance was set from {} to {} by {} ({:+} coins not earned or "
                                       "spent in play)",
                                       e.id, from, e.balanceAfter, e.detail.empty() ? "an edit" : e.detail, e.amount));
    // Continues from the entry's own figure, so one gap is not reported again for later entries.
    r.balance = e.balanceAfter;
  }
  const std::int64_t balance = stored.value_or(0);
  if (balance != r.balance)
    r.findings.push_back(fmt::format("the stored balance is {} coins, the ledger's {}: {:+} coins changed without an "
                                     "entry",
                                     balance, r.balance, balance - r.balance));
  return r;
}

}  // namespace coinledger
