#pragma once
// What the in-game interface asks of other subsystems beyond single calls. Each call is skipped
// when the manager it needs is not present.
#include <string>

#include "audio/sound_calls.h"

namespace ingame {

// "Level_" followed by the selected level number.
std::string levelName();
// One of the analytics service's level events with its level parameter, straight to the
// service (not through the analytics behaviour): sent whether or not that behaviour is ready.
void logLevelEvent(const char* event);

// Asks the rate-us prompt whether it shows itself now; false when there is no prompt.
bool rateUsShown();

// The sound manager: stop all of its sounds, or play one of its sources.
using sounds::playSound;
using sounds::stopAllSounds;

}  // namespace ingame
