#pragma once
// 3D pictures of a play's levels for its HTML report: each level played is drawn by
// `stuntway-gl shot` (the program beside this one) at a moment of an autopilot drive of that
// level with the vehicle the play drove, on a scratch profile of its own.
#include <map>
#include <string>
#include <vector>

#include "play/level_run.h"

// PNG bytes by level, each at `seconds` into the drive (or at the end of a drive that was
// shorter). A level that could not be drawn is left out, and the first reason goes to `error`.
std::map<int, std::string> levelShots(const std::vector<LevelRun>& runs, double seconds, const std::string& contentDir,
                                      std::string* error);
