/*
 * Holds the installed movie player and forwards requests to it; with none installed, play() only
 * logs a warning and isPlaying() is false.
 */
#include "platform/log.h"
#include "platform/movie.h"

namespace sw::Movie {
namespace {
MoviePlayer* g_player = nullptr;
}

MoviePlayer* player() { return g_player; }
void setPlayer(MoviePlayer* p) { g_player = p; }

void play(std::string_view file, bool skippableByTouch) {
  if (!g_player) {
    log::warning("no movie player; '{}' not played", file);
    return;
  }
  g_player->play(file, skippableByTouch);
}

bool isPlaying() { return g_player && g_player->isPlaying(); }

}  // namespace sw::Movie
