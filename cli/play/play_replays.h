#pragma once
// Where a play's replays go, and writing them: with --record DIR every level's and the whole
// session's into DIR; otherwise beside the report (every level's for the HTML page, which links
// them; a failed level's for the JSON report), else a failed level's into the profile's replays/.
#include <string>
#include <vector>

#include "play/level_run.h"
#include "play/play_options.h"

namespace replay {
class Recorder;
}

struct ReplayPlan {
  std::string dir;          // where the files go ("" when none are to be written)
  bool everyLevel = false;  // every level's, not only those not completed
  bool session = false;     // and the whole session's (session.swr)
  std::string linkFrom;     // the HTML page's folder, the links' base ("" without a page)
};

ReplayPlan replayPlan(const PlayOptions& options, const std::string& profile);
// DIR/level_NNN.swr
std::string levelReplayName(int level);

// Writes the planned files, each level's path in its run (`replay`, relative to the page's
// folder when there is one); "" when all were written, else what could not be.
std::string writeReplays(const replay::Recorder& recorder, const ReplayPlan& plan, std::vector<LevelRun>& runs,
                         std::vector<std::string>& written);
