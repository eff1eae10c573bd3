#pragma once
// What the autopilot of `stuntway window` does with the pages that open over the game: each is
// answered as `stuntway play` answers it (the help pages continued, a revive bought with coins
// or a video, a double-reward video watched, a failed level retried, a won one moved on from,
// the cross-promotion and rate-us prompts closed), once it has been on screen for a moment and
// while no ad covers the screen. A page its first answer did not close gets its fallback.
#include <string>
#include <vector>

namespace sw::rt {
class Engine;
}

class OverlayAnswerer {
 public:
  // Frames a page stays open before it is answered (its entrance plays, as a player waits for
  // it), and before its fallback is pressed when the first answer left it open.
  static constexpr int kSettleFrames = 40;
  static constexpr int kFallbackFrames = 420;

  // Looks at the pages once a frame; presses at most one button. The paths it pressed go to
  // `pressed` (for the timeline and the tests).
  void frame(sw::rt::Engine& engine);
  const std::vector<std::string>& pressed() const { return pressed_; }

 private:
  struct Open {
    std::string page;
    int frames = 0;
    bool answered = false, fellBack = false;
  };
  bool press(const std::string& path);
  std::vector<Open> open_;
  std::vector<std::string> pressed_;
};
