#pragma once
// Console commands that speak of the game itself (they know its scenes and managers):
//   level N    store N as the selected level and enter the level scene the way the level map
//              does (through the loading screen); returns once the level is in play.
#include <string>

#include "runtime/core/console.h"

void registerGameConsole();

// What `level N` does, for a host that shows what happens on the way: with `untilMovie` it also
// returns, done, as soon as a movie holds the frames (the level's intro on a first run), which the
// host then plays in front of the player; the level goes on once the movie ends.
sw::rt::CommandResult enterLevel(sw::rt::Console& console, int level, bool untilMovie);
