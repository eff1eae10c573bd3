#pragma once
// Game test support: the engine with the game in it (its types, its process state reset, its
// console words), as the program boots it.
#include "support/runtime_fixture.h"

namespace sw::test {

class EngineTest : public RuntimeEngineTest {
 protected:
  void SetUp() override;
  // Fails the test when a rule of the coin ledger broke during it (more than it expects).
  void TearDown() override;
  std::unique_ptr<rt::Engine> boot(rt::EngineOptions options, std::string* error) override;

  int expectedBrokenCoinRules = 0;

 private:
  int coinRulesAtStart_ = 0;
};

}  // namespace sw::test
