/*
 * Forwards movie requests to the player held in the engine context; with none set, a play request
 * is only logged and nothing counts as playing.
 */
#include "platform/log.h"
#include "platform/movie.h"
#include "runtime/core/engine_context.h"

namespace sw::Movie {
MoviePlayer* player() { return rt::context().movie; }
void setPlayer(MoviePlayer* p) { rt::context().movie = p; }

void play(std::string_view file, bool skippableByTouch) {
  MoviePlayer* p = player();
  if (!p) {
    log::warning("no movie player; '{}' not played", file);
    return;
  }
  p->play(file, skippableByTouch);
}

bool isPlaying() {
  MoviePlayer* p = player();
  return p && p->isPlaying();
}

}  // namespace sw::Movie
