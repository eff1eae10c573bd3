/*
 * Boots the engine through bootGame, so inherited start() gets the game too.
 */
#include "support/game_fixture.h"

#include "game_boot.h"

namespace sw::test {

std::unique_ptr<rt::Engine> EngineTest::boot(rt::EngineOptions options, std::string* error) {
  return bootGame(std::move(options), error);
}

}  // namespace sw::test
