#pragma once
// What happened in one level, for the timeline and the report.
#include <string>

#include "pictures/drive_trace.h"

struct LevelRun {
  int level = 0;
  int vehicle = 0;
  std::string outcome = "not played";  // "completed", "failed", "gave up"
  std::string reason;                   // why it was not completed
  float gameSeconds = 0;                // of the last attempt, from the start of its drive to its end
  int savePoints = 0;                   // reached, over all attempts
  int falls = 0;                        // over all attempts
  int revives = 0;
  int retries = 0;
  int holds = 0;            // waits of the autopilot for a lane hazard to clear, over all attempts
  float holdSeconds = 0;    // game time spent in those waits
  int coinsBefore = 0;
  int coinsAfter = 0;
  double startedAt = 0;      // game time of the play when the level started
  double endedAt = 0;        // and when its drive ended
  sw::pic::DriveTrace trace;  // where the vehicle went, every attempt
};
