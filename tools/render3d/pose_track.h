#pragma once
// A car's poses along a drive, one a simulated frame, read at any moment of the drive: between
// two samples the pose is blended, before the first it is the first, after the last the last
// (the car waits where its drive ended).
#include <vector>

#include "render3d/car_pose.h"

namespace sw::view {

class PoseTrack {
 public:
  // Samples come in time order; one at or before the last one replaces it (a frame that did not
  // move the clock, a paused game).
  void add(double seconds, const CarPose& pose);
  CarPose at(double seconds) const;
  bool empty() const { return samples_.empty(); }
  std::size_t size() const { return samples_.size(); }
  // The time of the last sample (0 when empty).
  double duration() const { return samples_.empty() ? 0 : samples_.back().seconds; }

  struct Sample {
    double seconds;
    CarPose pose;
  };
  const std::vector<Sample>& samples() const { return samples_; }

 private:
  std::vector<Sample> samples_;
};

}  // namespace sw::view
