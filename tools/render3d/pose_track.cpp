/*
 * Keeps samples in rising time order, so a binary search finds the pair to blend.
 */
#include "render3d/pose_track.h"

#include <algorithm>

namespace sw::view {

void PoseTrack::add(double seconds, const CarPose& pose) {
  if (!samples_.empty() && seconds <= samples_.back().seconds) {
    // The old time stays, so times strictly rise and the span in at() is above zero.
    samples_.back().pose = pose;
    return;
  }
  samples_.push_back({seconds, pose});
}

CarPose PoseTrack::at(double seconds) const {
  if (samples_.empty()) return {};
  if (seconds <= samples_.front().seconds) return samples_.front().pose;
  if (seconds >= samples_.back().seconds) return samples_.back().pose;
  // The first sample after `seconds`; the one before it is at or before.
  auto after = std::upper_bound(samples_.begin(), samples_.end(), seconds,
                                [](double s, const Sample& x) { return s < x.seconds; });
  // The returns above rule out begin() here. Samples at 2 and 4 s blend 2.5 s at 0.25.
  auto before = after - 1;
  const double span = after->seconds - before->seconds;
  return blend(before->pose, after->pose, float((seconds - before->seconds) / span));
}

}  // namespace sw::view
