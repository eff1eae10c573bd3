#pragma once
// What happened in one level, for the timeline and the report.
#include <string>

#include "pictures/drive_trace.h"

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
  double startedAt = 0;      // game time of the play when the level started
  double endedAt = 0;        // and when its drive ended
  sw::pic::DriveTrace trace;  // where the vehicle went, every attempt
};
