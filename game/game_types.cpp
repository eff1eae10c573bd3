#include "game_types.h"

void registerGameTypes() {}
