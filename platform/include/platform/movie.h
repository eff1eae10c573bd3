#pragma once
// Full-screen movie playback. While a movie plays, the game's frames stand still: no hook,
// delayed call, routine or tween runs until it ends or is skipped.
#include <string_view>

namespace sw {

class MoviePlayer {
 public:
  virtual ~MoviePlayer() = default;
  // Starts the named movie file over the screen on a black background. A file that cannot be
  // played is logged and the movie ends at once.
  virtual void play(std::string_view file, bool skippableByTouch) = 0;
  virtual bool isPlaying() const = 0;
};

namespace Movie {

// The player the runtime installed; null when none is installed.
MoviePlayer* player();
void setPlayer(MoviePlayer* player);

// Plays through the installed player; without one, logs a warning and does nothing.
void play(std::string_view file, bool skippableByTouch = true);
bool isPlaying();

}  // namespace Movie
}  // namespace sw
