#pragma once
// A moment of an autopilot drive: the level entered as the level map enters it, the autopilot
// at the wheel of the chosen vehicle, the world run until that many seconds of game time after
// the drive began. The help overlays are answered as a player would; whatever else happens (the
// finish, a fall, the pages that follow) is part of the moment.
#include <string>

namespace sw::rt {
class Engine;
}

// False, with the reason in `error`, when the level cannot be entered.
bool driveToMoment(sw::rt::Engine& engine, int level, int vehicle, double seconds, std::string* error);
