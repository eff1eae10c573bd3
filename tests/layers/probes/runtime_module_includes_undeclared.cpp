// Not built: compiled with the audio module's include roots (its own and core's), a header of the
// ui module, which audio does not declare, must not be found.
#include "runtime/core/console.h"
#include "runtime/ui/ui_system.h"
