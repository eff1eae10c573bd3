#pragma once
// The readable timeline of a play: one line per event, stamped with the game time.
#include <cstdio>
#include <functional>
#include <string>

#include <fmt/format.h>

class Timeline {
 public:
  // `out` takes every line; `events` false keeps only the lines without a time stamp (the
  // summary); `progressLines` rewrites a driving-progress line in place (for a terminal).
  Timeline(std::FILE* out, bool events, bool progressLines) : out_(out), events_(events), progress_(progressLines) {}
  // An event line at game time `t`.
  template <class... A>
  void event(double t, fmt::format_string<A...> f, A&&... a) {
    if (!events_ && !tap) return;
    const std::string text = fmt::format(f, std::forward<A>(a)...);
    if (tap) tap(text);
    if (!events_) return;
    clearProgress();
    std::fputs(fmt::format("[{:8.2f}] {}\n", t, text).c_str(), out_);
    std::fflush(out_);
  }
  // Told of every event line, shown or not (a recorder keeps the player's remarks).
  std::function<void(const std::string& text)> tap;
  // A line without a time stamp.
  void line(const std::string& s) {
    clearProgress();
    std::fputs((s + "\n").c_str(), out_);
    std::fflush(out_);
  }
  // The driving progress of a level, rewritten in place.
  void progress(double t, int level, float fraction);
  // Blanks the progress line with spaces: no terminal escape codes, so a dumb terminal shows it too.
  void clearProgress();

 private:
  std::FILE* out_;
  bool events_;
  bool progress_;
  std::size_t shownWidth_ = 0;  // of the progress line on screen, 0 when none is
  int lastPercent_ = -1;
};
