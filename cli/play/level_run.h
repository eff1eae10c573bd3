#pragma once
// What happened in one level, for the timeline and the report.
#include <string>

struct LevelRun {
  int level = 0;
  int vehicle = 0;
  std::string outcome = "not played";  // "completed", "failed", "gave up"
  std::string reason;                   // why it was not completed
  float gameSeconds = 0;                // from the start of the drive to the finish
  int savePoints = 0;
  int falls = 0;
  int revives = 0;
  int retries = 0;
  int coinsBefore = 0;
  int coinsAfter = 0;
};
