#pragma once
// The ads in a play's timeline: what the ads stand-in did that a player would notice (an ad
// loaded or failed to, one shown, a reward earned, one closed, a banner hidden), read from the
// stand-in's log as it grows.
#include <cstddef>

#include "play/timeline.h"

class AdTimeline {
 public:
  explicit AdTimeline(Timeline& timeline) : timeline_(timeline) {}
  // Starts after what the log already holds (an earlier play in the same process).
  void skipSeen();
  // Writes the log's new lines of interest at game time `t`.
  void observe(double t);

 private:
  Timeline& timeline_;
  std::size_t seen_ = 0;
};
