/*
 * Simulates movie playback by counting unscaled time against a length. load() reads the lengths,
 * the constructor installs the system as the global player, and play() starts a movie or ends it
 * at once. After that input() looks for a skipping touch and animate() adds time, and both stop
 * the movie through finish(). input() also clears the start flag that holds animate() back, so
 * time counts only once input() has run after play().
 */
#include "runtime/ui/movie_system.h"

#include "platform/input.h"
#include "platform/log.h"
#include "runtime/core/content_json.h"
#include "runtime/core/world.h"

namespace sw::rt {

MovieSettings MovieSettings::load(const std::string& contentDir) {
  MovieSettings s;
  const std::string path = contentDir + "/movies.json";
  JsonRead read = readJsonFile(path, {.maxDepth = 4});
  if (read.missing) return s;
  if (!read.ok()) {
    log::warning("{}; movies play {} s", read.error, s.defaultSeconds);
    return s;
  }
  const nlohmann::json& j = read.doc;
  if (!j.is_object()) {
    log::warning("{}: not a JSON object of movie lengths; movies play {} s", path, s.defaultSeconds);
    return s;
  }
  // Set before the entries are checked, so an empty object still counts as a catalogue and makes
  // every file missing.
  s.hasCatalogue = true;
  for (auto& [file, seconds] : j.items()) {
    // The negated test refuses NaN as well as negative lengths; 0 passes.
    if (!seconds.is_number() || !(seconds.get<float>() >= 0)) {
      log::warning("{}: length of '{}' is not a number of seconds; the movie counts as missing", path, file);
      continue;
    }
    s.lengths[file] = seconds.get<float>();
  }
  return s;
}

MovieSystem::MovieSystem(MovieSettings settings) : settings_(std::move(settings)) {
  if (!(settings_.defaultSeconds >= 0)) settings_.defaultSeconds = 0;
  Movie::setPlayer(this);
}

MovieSystem::~MovieSystem() {
  // Another player may have been installed since, and its registration must stay.
  if (Movie::player() == this) Movie::setPlayer(nullptr);
}

void MovieSystem::play(std::string_view file, bool skippableByTouch) {
  ++playCount_;
  if (playing_) log::warning("movie '{}' replaces '{}'", file, file_);
  file_ = std::string(file);
  // Cleared ahead of the early returns, so a replaced movie does not run on when the new one is
  // missing or has no length.
  playing_ = false;
  elapsed_ = 0;
  if (settings_.hasCatalogue) {
    auto it = settings_.lengths.find(file);
    if (it == settings_.lengths.end()) {
      log::warning("movie '{}' not found; it ends at once", file);
      length_ = 0;
      return;
    }
    length_ = it->second;
  } else {
    length_ = settings_.defaultSeconds;
  }
  if (length_ <= 0) {
    log::info("movie '{}' has no length; it ends at once", file);
    return;
  }
  playing_ = true;
  skippable_ = skippableByTouch;
  justStarted_ = true;
  log::info("movie '{}' plays for {} s", file_, length_);
}

void MovieSystem::finish(const char* how) {
  playing_ = false;
  log::info("movie '{}' {} after {} s", file_, how, elapsed_);
}

void MovieSystem::input() {
  if (!playing_) return;
  // Comes before the skippable test; otherwise an unskippable movie would never gain time or end.
  justStarted_ = false;
  if (!skippable_) return;
  for (int i = 0, n = Input::touchCount(); i < n; ++i)
    if (Input::getTouch(i).phase == TouchPhase::Began) {
      finish("skipped by a touch");
      return;
    }
}

void MovieSystem::animate(float, float unscaledDt) {
  if (!playing_ || justStarted_) return;
  elapsed_ += unscaledDt;
  // Frame times summed in float fall short of a whole second by a few microseconds; 0.1 ms of
  // slack lets a movie of a whole number of frames end in its last frame.
  if (elapsed_ >= length_ - 1e-4f) finish("ended");
}

SystemSlot MovieSystem::slot() const { return SystemSlot::Movie; }

}  // namespace sw::rt
