/*
 * Fails a game test whose coin ledger broke more or fewer rules than expected, and boots the game.
 */
#include "support/game_fixture.h"

#include "game_boot.h"
#include "state/coin_ledger.h"

namespace sw::test {

void EngineTest::SetUp() {
  // Read before the engine starts, so rules broken during boot count.
  coinRulesAtStart_ = coinledger::brokenRules();
  RuntimeEngineTest::SetUp();
}

void EngineTest::TearDown() {
  EXPECT_EQ(coinledger::brokenRules() - coinRulesAtStart_, expectedBrokenCoinRules)
      << "a rule of the coin ledger broke (the debug log says which)";
  RuntimeEngineTest::TearDown();
}

std::unique_ptr<rt::Engine> EngineTest::boot(rt::EngineOptions options, std::string* error) {
  return bootGame(std::move(options), error);
}

}  // namespace sw::test
