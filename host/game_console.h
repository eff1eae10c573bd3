#pragma once
// Console commands that speak of the game itself (they know its scenes and managers):
//   level N    store N as the selected level and enter the level scene the way the level map
//              does (through the loading screen); returns once the level is in play.
void registerGameConsole();
