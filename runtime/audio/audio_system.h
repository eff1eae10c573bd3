#pragma once
// Moves playback on: every playing source advances by the frame's real (unscaled) time, so
// sounds keep running while the game is paused at time scale 0, as they do on a device. A clip
// that does not loop stops at its end. No sound device is opened.
//
// Clip lengths come from the sources' own `clipLength` or from a table, content/clips.json:
// {"menu_music": 92.0, "click": 0.2} (seconds); clips in neither play for 1 second.
#include <string>

#include "runtime/core/system.h"

namespace sw::rt {

class AudioSystem final : public System {
 public:
  // Resets the listener volume to 1 and the clip table, then reads `<contentDir>/clips.json`
  // when a folder is given and the file exists (a bad file is logged and ignored).
  explicit AudioSystem(const std::string& contentDir = {});
  ~AudioSystem() override;

  void setClipLength(std::string clip, float seconds);
  SystemSlot slot() const override;
  void animate(float scaledDt, float unscaledDt) override;
};

}  // namespace sw::rt
