// Not built: the repository root is not an include root of the runtime.
#include "game/state/pref_keys.h"
