/*
 * Decides where a play's replay files go and writes them. replayPlan turns the options into a
 * ReplayPlan without touching the disk; writeReplays then follows it, taking the recorded data
 * from the Recorder, collecting the paths in `written` and storing each level's path in its run
 * for the reports.
 */
#include "play/play_replays.h"

#include <algorithm>
#include <filesystem>

#include <fmt/format.h>

#include "replay/recorder.h"

namespace fs = std::filesystem;

namespace {

// "reports/run.html" -> "reports/run_replays"
std::string besideReport(const std::string& report) {
  fs::path p(report);
  return (p.parent_path() / (p.stem().string() + "_replays")).string();
}

// A dash stands for standard output, which has no folder to put replays beside.
bool isFile(const std::string& output) { return !output.empty() && output != "-"; }

}  // namespace

std::string levelReplayName(int level) { return fmt::format("level_{:03d}.swr", level); }

ReplayPlan replayPlan(const PlayOptions& o, const std::string& profile) {
  ReplayPlan plan;
  if (isFile(o.reportHtml)) plan.linkFrom = fs::path(o.reportHtml).parent_path().string();
  if (!o.recordDir.empty()) {
    plan.dir = o.recordDir;
    plan.everyLevel = plan.session = true;
  } else if (isFile(o.reportHtml)) {
    plan.dir = besideReport(o.reportHtml);
    plan.everyLevel = true;
  } else if (isFile(o.report)) {
    plan.dir = besideReport(o.report);
  } else {
    plan.dir = profile + "/replays";
  }
  return plan;
}

std::string writeReplays(const replay::Recorder& recorder, const ReplayPlan& plan, std::vector<LevelRun>& runs,
                         std::vector<std::string>& written) {
  if (plan.dir.empty()) return "";
  // Checked before the folder is made, so a play with nothing to keep leaves no empty folder.
  const bool any = plan.session || std::any_of(runs.begin(), runs.end(), [&](const LevelRun& r) {
                     return plan.everyLevel || r.outcome != LevelOutcome::Completed;
                   });
  if (!any) return "";
  std::error_code ec;
  fs::create_directories(plan.dir, ec);
  if (ec) return "cannot create " + plan.dir + ": " + ec.message();
  std::string error;
  if (plan.session) {
    const std::string path = (fs::path(plan.dir) / "session.swr").string();
    if (!recorder.write(path, &error)) return error;
    written.push_back(path);
  }
  for (LevelRun& r : runs) {
    if (!plan.everyLevel && r.outcome == LevelOutcome::Completed) continue;
    auto file = recorder.levelFile(r.level);
    if (!file) continue;
    const fs::path path = fs::path(plan.dir) / levelReplayName(r.level);
    if (!replay::write(*file, path.string(), &error)) return error;
    written.push_back(path.string());
    // The path reports/run_replays/level_003.swr seen from reports gives
    // run_replays/level_003.swr. An empty linkFrom, as for a page in the current folder, counts
    // from the current folder.
    r.replay = fs::proximate(path, plan.linkFrom.empty() ? fs::path(".") : fs::path(plan.linkFrom), ec).generic_string();
  }
  return "";
}
