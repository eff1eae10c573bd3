#include "game_types.h"

#include "level/level_types.h"
#include "state/state_types.h"

void registerGameTypes() {
  static bool done = false;
  if (done) return;
  done = true;
  registerStateTypes();
  registerLevelTypes();
}

void resetGameProcessState() { resetStateProcessState(); }
