// Not built: checked as the audio module, which declares core only; the module check must find
// every include below except its own module's, core's and the platform's.
#include "runtime/ui/ui_system.h"
#include "../render/render_system.h"
#include "runtime/vehicle/vehicle_module.h"
#include <string>
#include "platform/audio.h"
#include "runtime/audio/audio_system.h"
#include "runtime/core/console.h"
