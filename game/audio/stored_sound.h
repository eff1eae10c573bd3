#pragma once
// The sound switch as the player left it: "Off" under "MYSOUNDS" mutes the master volume, any
// other value (none included) leaves the sound on. Launch applies it before the menu shows; a
// way into a level that skips the menu applies it too.
#include <string>

#include "platform/audio.h"
#include "state/pref_keys.h"

namespace sound {

// The stored value ("On", "Off", or "" when never set), applied to the master volume.
inline std::string applyStoredSwitch() {
  std::string stored = Keys::Sounds.get();
  sw::Audio::setListenerVolume(stored == "Off" ? 0.0f : 1.0f);
  return stored;
}

}  // namespace sound
