/*
 * Boots the engine with the game's hooks set in the options first; console words are added only on
 * success.
 */
#include "game_boot.h"

#include "game_console.h"
#include "game_types.h"

std::unique_ptr<sw::rt::Engine> bootGame(sw::rt::EngineOptions options, std::string* error) {
  options.registerGameTypes = registerGameTypes;
  options.resetGameProcessState = resetGameProcessState;
  auto engine = sw::rt::bootEngine(std::move(options), error);
  if (engine) registerGameConsole();
  return engine;
}
