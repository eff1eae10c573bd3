#pragma once
// The sweep: single-level drives of the written levels, each on a fresh engine with no revive,
// by the careful or the reckless driver, over lists of vehicles and entry moments, from the start
// or from every save point at rest; and the figures a level designer reads from it, per level
// and per tenth of the campaign.
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace levelgen {

struct SweepOptions {
  std::string content = "content";
  int first = 1, last = 100;
  bool reckless = false;
  std::vector<int> vehicles;   // empty: every vehicle
  std::vector<float> entries;  // s of game time before the level is entered; empty: 0, 15, 30, 45
  bool fromSavePoints = false;  // each drive from each save point in turn instead of the start
  int jobs = 1;                 // processes side by side
  // Where each drive that does not finish leaves its replay (level_NNN_vehicle_V_entry_E.swr,
  // _savepoint_K added from a save point); empty: nowhere.
  std::string replayDir;
};

// One drive of the sweep.
struct SweepDrive {
  int level = 0, vehicle = 0;
  float entry = 0;
  bool reckless = false;
  int savePoint = -1;  // -1: from the start
  bool finished = false;
  bool fallback = false;  // went on without the margin it wanted, or with no clear window
  float longestHold = 0;  // s
  int holds = 0;          // times it waited for a hazard
  float seconds = 0;
  std::string why;
};
nlohmann::json toJson(const SweepDrive& d);
std::optional<SweepDrive> driveFromJson(const nlohmann::json& j);

// What a level holds for the sweep, whoever drives it: its lane hazards and the narrowest window
// one leaves (0: no lane hazard).
struct SweepLevel {
  int level = 0;
  int laneHazards = 0;
  float narrowestWindow = 0;
  // Each lane hazard's narrowest window over the vehicles, by the name of its root object
  // ("Hazard_3_Slider"), in order along the path.
  std::vector<std::pair<std::string, float>> windows;
};

// The figures of a group of drives (a level, a tenth, all).
struct SweepFigures {
  int drives = 0, finished = 0, fallbacks = 0;
  float longestHold = 0;
  float narrowestWindow = 0;  // over the group's levels with a lane hazard (0: none)
  double laneHazardsPerLevel = 0;
  double finishRate() const { return drives ? 100.0 * finished / drives : 0; }
};
// Per level, per tenth (levels 1-10, 11-20, ...) and over all.
struct SweepSummary {
  std::vector<std::pair<int, SweepFigures>> levels;
  std::vector<std::pair<int, SweepFigures>> tenths;  // keyed by the tenth's first level
  SweepFigures all;
};
SweepSummary summarize(const std::vector<SweepDrive>& drives, const std::vector<SweepLevel>& levels);

// "0-10", "0,3,5", "2-4,7": the numbers, in order; nullopt when the text is not such a list.
std::optional<std::vector<int>> parseIntList(const std::string& text);
std::optional<std::vector<float>> parseSecondsList(const std::string& text);
// "A-B" or "A".
bool parseLevelSpan(const std::string& text, int& first, int& last);

// The sweep's drives of one level, on engines whose profile is `profileDir` (emptied before each).
std::vector<SweepDrive> sweepOneLevel(const SweepOptions& options, int level, const std::string& profileDir);

// Drives the sweep; each drive as it ends goes to `onDrive` (in order of level, vehicle, entry,
// save point). Answers the levels' hazard figures.
std::vector<SweepLevel> runSweep(const SweepOptions& options, std::vector<SweepDrive>& drives);

// "careful" or "reckless".
const char* driverName(bool reckless);
// What a sweep's lines are labelled with: the driver, and "-revived" for the drives from the save
// points ("careful", "reckless-revived").
std::string sweepLabel(bool reckless, bool fromSavePoints);
// The summary as text lines, each starting "sweep <label> ": each level, each tenth, then all.
std::vector<std::string> summaryLines(const SweepSummary& s, const std::string& label);
// "windows level  N: Hazard_3_Slider 1.25 s, ..." per level with a lane hazard.
std::vector<std::string> windowLines(const std::vector<SweepLevel>& levels);
// The report with the window lines of these levels in place of their old ones (the lane hazards'
// windows, which the level maps show).
std::string withWindowLines(const std::string& report, const std::vector<SweepLevel>& levels);

// Replaces the sweep lines of this label in the report text (the other lines kept).
std::string withSweepLines(const std::string& report, const std::string& label, const std::vector<std::string>& lines);

}  // namespace levelgen
