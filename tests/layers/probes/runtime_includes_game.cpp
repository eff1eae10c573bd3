// Not built: compiled with the runtime's include roots only, it must fail to find the game.
#include "state/pref_keys.h"
