#pragma once
// The fixed sizes of the game's content, the level map and the level scene's vehicle list, and
// the name a level goes by (its template object and its analytics parameter).
#include <limits>
#include <string>

// Levels are numbered 1..kLevelCount.
inline constexpr int kLevelCount = 100;
// Vehicles of the level scene are indexed 0..kVehicleCount - 1; the last is the timed special one.
inline constexpr int kVehicleCount = 11;

// n + 1, staying at the largest int instead of wrapping: level numbers and counters come from the
// store, which may hold any value.
constexpr int nextNumber(int n) { return n < std::numeric_limits<int>::max() ? n + 1 : n; }

// "Level_" followed by the level number.
inline std::string levelName(int number) { return "Level_" + std::to_string(number); }
