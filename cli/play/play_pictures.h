#pragma once
// The pictures of a play: each level's drive drawn over its map, and the play as an HTML page.
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "play/auto_player.h"

// The drive of `run` over its level's map as PNG bytes, `size` px square. Empty, with `why`, when
// there is none: the level's template cannot be read (`unreadable` set) or the pictures module
// cannot be loaded.
std::string tracePicture(const std::string& contentDir, const LevelRun& run, int size, std::string* why = nullptr,
                         bool* unreadable = nullptr);

// Writes DIR/level_NNN.png (1024 px) and DIR/level_NNN.csv for every level played; false with
// `error` naming the file that could not be written.
bool writeTraces(const std::string& dir, const std::string& contentDir, const std::vector<LevelRun>& runs,
                 std::string* error);

// The report as one self-contained page: the summary, one table row per level, each level's
// drive picture embedded, and a chart of the coin balance over the play's game time.
// `shots`: a 3D picture (PNG bytes) by level, shown beside the level's drive when given.
std::string htmlReport(const nlohmann::json& report, const std::vector<LevelRun>& runs,
                       const std::vector<AutoPlayer::CoinPoint>& coins, const std::string& contentDir,
                       const std::map<int, std::string>& shots = {}, double shotSeconds = 0);
