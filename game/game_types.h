#pragma once
// Registers every game type with the registry, once per process.
void registerGameTypes();
// Puts the game's process-lifetime statics back to their initial values, as a new process
// would have them (the engine calls it when it starts, so tests can start "processes").
void resetGameProcessState();
