#pragma once
// What happened in one level, for the timeline and the report.
#include <cstdint>
#include <map>
#include <string>

#include "pictures/drive_trace.h"
#include "state/coin_replay.h"

// How a level's play ended.
enum class LevelOutcome { NotPlayed, Completed, Failed, GaveUp };

// "completed", "failed", "gave up", "not played": the words of the report and the timeline.
inline const char* outcomeText(LevelOutcome o) {
  switch (o) {
    case LevelOutcome::Completed: return "completed";
    case LevelOutcome::Failed: return "failed";
    case LevelOutcome::GaveUp: return "gave up";
    case LevelOutcome::NotPlayed: break;
  }
  return "not played";
}

struct LevelRun {
  int level = 0;
  int vehicle = 0;
  LevelOutcome outcome = LevelOutcome::NotPlayed;
  std::string reason;  // why it was not completed
  float gameSeconds = 0;                // of the last attempt, from the start of its drive to its end
  int savePoints = 0;                   // reached, over all attempts
  int falls = 0;                        // over all attempts
  int revives = 0;
  int retries = 0;
  int holds = 0;            // waits of the autopilot for a lane hazard to clear, over all attempts
  float holdSeconds = 0;    // game time spent in those waits
  int coinsBefore = 0;
  int coinsAfter = 0;
  std::int64_t ledgerFrom = 0;  // the newest coin ledger entry when the level started
  // The coin changes from the level's start to the next level's (its payout and doubling come
  // after its drive), by cause.
  std::map<std::string, coinledger::CauseTotal> coinsByCause;
  double startedAt = 0;      // game time of the play when the level started
  double endedAt = 0;        // and when its drive ended
  sw::pic::DriveTrace trace;  // where the vehicle went, every attempt
  std::string replay;         // its replay file, when one was written (relative to the HTML page's folder)
};
