#pragma once
// Game test support: the engine with the game in it (its types, its process state reset, its
// console words), as the program boots it.
#include "support/runtime_fixture.h"

namespace sw::test {

class EngineTest : public RuntimeEngineTest {
 protected:
  std::unique_ptr<rt::Engine> boot(rt::EngineOptions options, std::string* error) override;
};

}  // namespace sw::test
