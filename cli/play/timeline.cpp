/*
 * Rewrites one progress line in place with carriage returns, tracking its width so it can be
 * blanked.
 */
#include "play/timeline.h"

#include <algorithm>

void Timeline::progress(double t, int level, float fraction) {
  if (!progress_) return;
  // Cut, not rounded: 0.999 shows 99%, and 100% needs the full path.
  const int percent = static_cast<int>(std::clamp(fraction, 0.0f, 1.0f) * 100.0f);
  if (percent == lastPercent_ && shownWidth_) return;
  lastPercent_ = percent;
  const std::string text = fmt::format("[{:8.2f}] level {} driving: {:3}% of the path", t, level, percent);
  std::fputs(("\r" + text).c_str(), out_);
  std::fflush(out_);
  shownWidth_ = text.size();
}

void Timeline::clearProgress() {
  if (!shownWidth_) return;
  std::fputs(("\r" + std::string(shownWidth_, ' ') + "\r").c_str(), out_);
  shownWidth_ = 0;
  lastPercent_ = -1;
}
