#pragma once
// Registers the in-game interface's types, once per process (from registerGameTypes).
void registerInGameUiTypes();
// Puts the in-game interface's process-lifetime statics back to their start values.
void resetInGameUiProcessState();
