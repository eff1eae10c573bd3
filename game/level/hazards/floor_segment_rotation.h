#pragma once
// Turns floor segments (turntables in the deck) about their up axes.
#include <vector>

#include "platform/behaviour.h"

class FloorSegmentRotation final : public sw::Behaviour {
 public:
  std::vector<sw::Ref<sw::GameObject>> FloorSegment;
  float SpeedOfSegment = 0;  // degrees per second

  void update() override;
  static void describe(sw::TypeBuilder<FloorSegmentRotation>& t);
};
