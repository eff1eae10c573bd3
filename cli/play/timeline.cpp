#include "play/timeline.h"

void Timeline::progress(double t, int level, float fraction) {
  if (!progress_) return;
  int percent = static_cast<int>(fraction * 100.0f);
  if (percent == lastPercent_ && shown_) return;
  lastPercent_ = percent;
  std::fputs(fmt::format("\r[{:8.2f}] level {} driving: {:3}% of the path ", t, level, percent).c_str(), stdout);
  std::fflush(stdout);
  shown_ = true;
}

void Timeline::clearProgress() {
  if (!shown_) return;
  std::fputs("\r\x1b[2K", stdout);
  shown_ = false;
  lastPercent_ = -1;
}
