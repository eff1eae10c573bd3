#pragma once
// The campaign's difficulty curve, in one place: how many hazards a level asks for, how much of
// that is lane hazards (the ones a driver must wait for), and how closely they may follow each
// other. The first levels stay gentle; from the middle of the campaign lane hazards come in
// numbers and in pairs with no room to wait between them.
#include <algorithm>

namespace levelgen {

struct LevelDifficulty {
  float d = 0;               // 0 at level 1, 1 at level 100
  int hazards = 1;           // hazards the placer aims for (not counting the scenery and the air)
  float laneWeight = 1;      // factor on the draw weight of the kinds that stand in the lane
  float laneSpacing = 30;    // m along the path between two lane hazards
  // Jumps get a straight run-up of their own, and a lane hazard stands on it this often: a
  // driver who is hit there loses the speed the jump needs.
  // A further factor on the sliders' weight: a slider pushes a vehicle it meets off the deck, so
  // the last part of the campaign has more of them.
  float sliderWeight = 1;
  bool runUpDecks = false;
  float runUpHazard = 0;
};

// Metres of straight before a jump's kicker when the level gives jumps a run-up.
inline constexpr float kRunUpDeck = 28;

// The share of a layout's pieces that are gaps, in %, at difficulty `d` (the layout's own: a
// gentler layout of the same level passes a lower one).
inline int gapChance(float d) { return 15 + int(35 * d); }

inline LevelDifficulty difficultyOf(int level) {
  LevelDifficulty l;
  l.d = float(std::clamp(level, 1, 100) - 1) / 99.0f;
  l.hazards = 1 + level / 4 + level / 10;
  l.laneWeight = 1.5f + 2 * l.d + 5 * l.d * l.d;
  // Down to 18 m: the second of a pair stands where the first one's waiting spot would be.
  l.laneSpacing = 30 - 12 * std::clamp((l.d - 0.4f) / 0.5f, 0.0f, 1.0f);
  l.sliderWeight = 1 + 2.5f * std::clamp((l.d - 0.55f) / 0.45f, 0.0f, 1.0f);
  l.runUpDecks = level > 20;
  l.runUpHazard = std::clamp((l.d - 0.2f) / 0.6f, 0.0f, 1.0f);
  return l;
}

// The share of the reckless driver's drives (every vehicle, four entry moments) a level should
// let finish, in %: all of them up to level 20, then falling evenly to a quarter at level 100.
// The generator draws a level's hazards again when it is far off this.
inline double recklessTarget(int level) { return level <= 20 ? 100.0 : 100.0 - (level - 20) * 75.0 / 80.0; }
inline constexpr double kRecklessTolerance = 12;
// The fewest lane hazards a draw from level 21 on should have (a draw with fewer is kept only
// when no draw has as many).
inline int laneHazardFloor(int level) { return level > 20 ? level / 12 : 0; }  // points either side that need no new draw
inline constexpr int kHazardDraws = 3;            // draws tried at most

}  // namespace levelgen
