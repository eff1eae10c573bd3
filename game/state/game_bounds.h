#pragma once
// The fixed sizes of the game's content: the level map and the level scene's vehicle list.

// Levels are numbered 1..kLevelCount.
inline constexpr int kLevelCount = 100;
// Vehicles of the level scene are indexed 0..kVehicleCount - 1; the last is the timed special one.
inline constexpr int kVehicleCount = 11;
