#pragma once
// The readable timeline of a play: one line per event, stamped with the game time.
#include <cstdio>
#include <string>

#include <fmt/format.h>

class Timeline {
 public:
  Timeline(bool progressLines) : progress_(progressLines) {}
  // An event line at game time `t`.
  template <class... A>
  void event(double t, fmt::format_string<A...> f, A&&... a) {
    clearProgress();
    std::fputs(fmt::format("[{:8.2f}] {}\n", t, fmt::format(f, std::forward<A>(a)...)).c_str(), stdout);
    std::fflush(stdout);
  }
  // A line without a time stamp.
  void line(const std::string& s) {
    clearProgress();
    std::fputs((s + "\n").c_str(), stdout);
  }
  // The driving progress of a level, rewritten in place (terminals only).
  void progress(double t, int level, float fraction);
  void clearProgress();

 private:
  bool progress_;
  bool shown_ = false;
  int lastPercent_ = -1;
};
