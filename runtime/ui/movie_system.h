#pragma once
// The headless movie player: a movie "plays" for its length in real (unscaled) seconds while the
// world runs no game frame. A touch that begins while a skippable movie plays ends it.
//
// Lengths come from a catalogue, content/movies.json: {"intro.mp4": 12.5, ...} (seconds). With
// a catalogue, a file it does not list is missing: logged, and the movie ends at once. Without
// one, every movie plays for `defaultSeconds`.
//
// Add it to the world after the input system, so a touch of this frame can skip the movie.
#include <map>
#include <string>
#include <string_view>

#include "platform/movie.h"
#include "runtime/core/system.h"

namespace sw::rt {

struct MovieSettings {
  std::map<std::string, float, std::less<>> lengths;  // seconds per file
  bool hasCatalogue = false;
  float defaultSeconds = 3.0f;

  // Reads `<contentDir>/movies.json`; an absent file gives no catalogue, a bad one is logged and
  // gives no catalogue either.
  static MovieSettings load(const std::string& contentDir);
};

class MovieSystem final : public System, public MoviePlayer {
 public:
  // Installs itself as the movie player (platform/movie.h) until destroyed.
  explicit MovieSystem(MovieSettings settings = {});
  ~MovieSystem() override;
  MovieSystem(const MovieSystem&) = delete;
  MovieSystem& operator=(const MovieSystem&) = delete;

  void play(std::string_view file, bool skippableByTouch) override;
  bool isPlaying() const override { return playing_; }
  const std::string& file() const { return file_; }
  float elapsed() const { return elapsed_; }
  float length() const { return length_; }
  // Movies started since this player was created (missing files included).
  int playCount() const { return playCount_; }

  SystemSlot slot() const override;

  void input() override;
  void animate(float scaledDt, float unscaledDt) override;
  bool blocksFrames() const override { return playing_; }

 private:
  void finish(const char* how);

  MovieSettings settings_;
  std::string file_;
  bool playing_ = false;
  bool skippable_ = false;
  bool justStarted_ = false;  // the rest of the starting frame does not count
  float elapsed_ = 0;
  float length_ = 0;
  int playCount_ = 0;
};

}  // namespace sw::rt
