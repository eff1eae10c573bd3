// The play's coin changes by cause, read back from the coin ledger once the play is over.
#include "play/auto_player.h"
#include "platform/coin_ledger.h"

void AutoPlayer::tallyCoins() {
  sessionCoins_.clear();
  coinEntries_ = 0;
  for (LevelRun& run : runs_) run.coinsByCause.clear();
  for (const sw::CoinEntry& e : sw::CoinLedger::entries(ledgerFrom_)) {
    ++coinEntries_;
    coinledger::CauseTotal& session = sessionCoins_[e.cause];
    ++session.entries;
    session.coins += e.amount;
    // The level that had started last when the change was made; none before the first (the menu).
    LevelRun* owner = nullptr;
    for (LevelRun& run : runs_)
      if (run.ledgerFrom < e.id) owner = &run;
    if (!owner) continue;
    coinledger::CauseTotal& level = owner->coinsByCause[e.cause];
    ++level.entries;
    level.coins += e.amount;
  }
}
