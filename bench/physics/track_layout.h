#pragma once
// The benchmark track, shared by the runtime and the raw Bullet versions: 1,000 deck pieces in
// a straight line and 100 trigger volumes across it, one vehicle driving along.
#include <vector>

#include "platform/math.h"

namespace sw::bench {

struct BoxSpec {
  Vec3 centre;
  Vec3 size;
};

inline constexpr int kPieces = 1000;
inline constexpr int kTriggers = 100;
inline constexpr float kPieceLength = 10;  // m
inline constexpr float kWidth = 10;        // m
// The vehicle goes back to the start after this many steps, well before the end of the track.
inline constexpr int kStepsPerLap = 4000;

inline std::vector<BoxSpec> deckPieces() {
  std::vector<BoxSpec> out;
  for (int i = 0; i < kPieces; ++i)
    out.push_back({{0, -0.5f, (float(i) + 0.5f) * kPieceLength}, {kWidth, 1, kPieceLength + 0.1f}});
  return out;
}

inline std::vector<BoxSpec> triggerVolumes() {
  std::vector<BoxSpec> out;
  for (int i = 0; i < kTriggers; ++i) out.push_back({{0, 2, 20 + float(i) * 97}, {kWidth, 4, 2}});
  return out;
}

// Ray origins above the deck and the triggers, in a fixed pseudo-random order.
inline std::vector<Vec3> rayOrigins(int n) {
  std::vector<Vec3> out;
  unsigned x = 12345;
  for (int i = 0; i < n; ++i) {
    x = x * 1664525u + 1013904223u;
    float z = float(x % 1000000u) / 1000000.0f * float(kPieces) * kPieceLength;
    x = x * 1664525u + 1013904223u;
    float across = (float(x % 1000u) / 1000.0f - 0.5f) * kWidth;
    out.push_back({across, 10, z});
  }
  return out;
}

}  // namespace sw::bench
