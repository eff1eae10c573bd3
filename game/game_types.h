#pragma once
// Registers every game type with the registry, once per process.
void registerGameTypes();
