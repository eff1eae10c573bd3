// stuntway-levelgen: writes content/levels/level_NNN.json and content/scenes/Scn_Levels_New.json,
// then drives every level with the autopilot, times its hazards against the drive, retimes or takes
// out what blocks it, lays out again each level it cannot finish, and writes the report of the
// drives to content/levels/report.txt.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include "content_dir.h"
#include "game_boot.h"
#include "game_types.h"
#include "level_check.h"
#include "difficulty.h"
#include "hazard_builders.h"
#include "level_design.h"
#include "level_proof.h"
#include "level_scene.h"
#include "level_sweep.h"
#include "pictures/atlas.h"
#include "runtime/boot/engine.h"
#include "runtime/core/scene_loader.h"
#include "runtime/core/scene_writer.h"
#include "runtime/core/world.h"
#include "runtime/vehicle/vehicle_tuning.h"

namespace {

namespace fs = std::filesystem;

// This run-independent text tops the report on every proving run: mergedReport starts from it and
// takes only the level lines from the old file, so a change here shows at the next proof. A sweep
// does not write it; it edits the report text already there.
constexpr const char* kReportHeader =
    "Autopilot drives of the levels: the game time of vehicle 0's drive from a fresh start to the\n"
    "finish, how many drives finished (every vehicle, and several moments of entry), the narrowest\n"
    "window a lane hazard leaves open for the vehicle it is narrowest for, and the hazards passed.\n";

// A file that cannot be opened leaves the stream failed, so the caller gets false; a folder that
// cannot be created throws instead, since this create_directories takes no error code.
bool writeJson(const fs::path& p, const nlohmann::json& j) {
  fs::create_directories(p.parent_path());
  std::ofstream out(p);
  out << sw::rt::dumpContent(j);
  return bool(out);
}

bool writeLevel(const fs::path& dir, const levelgen::LevelPlan& plan, levelgen::HazardLayout* placed = nullptr) {
  // The content folder's vehicle tunings: the placement keeps room for the longest vehicle.
  sw::rt::WorldConfig config;
  config.contentDir = dir.string();
  sw::rt::World world{config};
  sw::GameObject* root = levelgen::buildLevel(plan, placed);
  // The file name depends on the level number alone, so each layout, retiming or draw of a level
  // overwrites the one before. The JSON is made before the world goes out of scope.
  return writeJson(dir / levelgen::levelFileName(plan.number), sw::rt::writeSceneFile({root}));
}

// Proves level `n`, then lets the reckless driver drive it; when far off the campaign's curve,
// draws its hazards again (proving each draw) and keeps the draw nearest the curve.
levelgen::Proof proveOnCurve(int n, int attempts, const sw::rt::EngineOptions& o, const levelgen::LevelWriter& write,
                             std::ostream& progress, const fs::path& dir) {
  levelgen::SweepOptions reckless;
  reckless.content = o.contentDir;
  reckless.reckless = true;
  // The same file that writeLevel fills through `write`: after a completed proof it holds the
  // layout just proven, which is what the reckless sweep drives and what is read back below.
  const fs::path file = dir / levelgen::levelFileName(n);
  levelgen::Proof best;
  std::string bestText;
  // Larger than any score computed below, so the first draw that completes replaces whatever
  // `best` holds.
  double bestOff = 1e9;
  for (int variant = 0; variant < levelgen::kHazardDraws; ++variant) {
    levelgen::Proof p = levelgen::proveLevel(n, attempts, o, write, progress, variant);
    if (!p.completed) {
      // Kept so that a level no draw can finish still returns a proof with its reason; a later
      // draw that completes takes its place.
      if (variant == 0) best = p;
      continue;
    }
    int finished = 0, drives = 0;
    // The suffix gives the reckless drives a profile folder apart from the one the proof's engines
    // use.
    for (const levelgen::SweepDrive& d : levelgen::sweepOneLevel(reckless, n, o.profileDir + "-reckless")) {
      ++drives;
      finished += d.finished;
    }
    // The 100.0 makes this a floating-point division: 3 of 8 drives give 37.5. With no drives at
    // all the share is 0 instead of a division by zero.
    p.reckless = drives ? 100.0 * finished / drives : 0;
    // Counts hazards, not kinds: `passed` has one entry per hazard passed, so two of the same
    // timed kind add two.
    int lane = 0;
    for (const std::string& kind : p.passed)
      for (const levelgen::hz::KindRow& r : levelgen::hz::kindRows())
        if (r.timed && kind == r.name) ++lane;
    const bool enough = lane >= levelgen::laneHazardFloor(n);
    // The score is the distance from the target in percentage points, plus 1000 when too few lane
    // hazards were passed. With a target of 60 and a result of 55, a draw scores 5 if it has
    // enough and 1005 if not, so a draw short of hazards is kept only when no better stocked one
    // was completed.
    const double off = std::abs(p.reckless - levelgen::recklessTarget(n)) + (enough ? 0 : 1000);
    progress << fmt::format("level {:3}: hazards drawn {} times: reckless {:.0f} % (curve {:.0f} %), {} lane hazards\n",
                            n, variant + 1, p.reckless, levelgen::recklessTarget(n), lane);
    // A tie keeps the earlier draw. The file's text is copied now because the next draw writes
    // over it.
    if (off < bestOff) {
      bestOff = off;
      best = p;
      std::ifstream in(file);
      std::stringstream text;
      text << in.rdbuf();
      bestText = text.str();
    }
    // The first draw close enough to the curve ends the search, since each further draw costs a
    // whole proof and a reckless sweep.
    if (off <= levelgen::kRecklessTolerance) break;
  }
  // The last draw tried may not be the best, so the best one's text goes back on disk. The cache
  // is cleared with it, or later loads in this process could still see the discarded draw.
  if (!bestText.empty()) {
    std::ofstream(file) << bestText;
    sw::rt::clearContentCache();
  }
  return best;
}

// The sweep of the levels --first to --last (or --levels): JSON lines of the drives on stdout
// with --json, the summary on stderr, and with --report the summary in the report file. Exit 1
// when the careful driver did not finish every drive.
int sweepCommand(const levelgen::SweepOptions& o, bool json, bool report) {
  std::vector<levelgen::SweepDrive> drives;
  const std::vector<levelgen::SweepLevel> levels = levelgen::runSweep(o, drives);
  for (const levelgen::SweepDrive& d : drives) {
    // With --json each drive is printed, finished or not; without it only the unfinished ones are.
    // Save points count from 0 inside and are shown from 1, with a negative number meaning the
    // start of the level.
    if (json) std::cout << levelgen::toJson(d).dump() << "\n";
    else if (!d.finished)
      std::cout << fmt::format("level {:3} vehicle {:2} entering at {:2.0f} s{}: {}\n", d.level, d.vehicle, d.entry,
                               d.savePoint < 0 ? std::string() : fmt::format(" from save point {}", d.savePoint + 1),
                               d.why);
  }
  std::cout.flush();
  const std::vector<std::string> lines = levelgen::summaryLines(levelgen::summarize(drives, levels), levelgen::sweepLabel(o.reckless, o.fromSavePoints));
  for (const std::string& l : lines) std::cerr << l << "\n";
  if (report) {
    const fs::path file = fs::path(o.content) / "levels/report.txt";
    // The old report is read whole and closed before the output stream opens, because opening it
    // for writing empties the file.
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    in.close();
    std::ofstream out(file);
    std::string merged = levelgen::withSweepLines(text.str(), levelgen::sweepLabel(o.reckless, o.fromSavePoints), lines);
    // The window lines are renewed only by sweeps that drive from the start; a save-point sweep
    // leaves those in the report alone.
    if (!o.fromSavePoints) merged = levelgen::withWindowLines(merged, levels);
    out << merged;
    if (!out) {
      std::cerr << "cannot write " << file.string() << "\n";
      return 1;
    }
  }
  const levelgen::SweepSummary all = levelgen::summarize(drives, {});
  // The reckless driver is expected to fail some drives, so its sweep counts as a success whatever
  // it finished.
  if (o.reckless) return 0;
  return all.all.finished == all.all.drives ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"stuntway-levelgen: writes the level templates and the level scene, and proves them"};
  std::string out, content;
  bool check = true;
  int attempts = 6;
  int first = 1, last = 100;
  app.add_option("--out", out, "Content folder to write the levels into (required to write them)");
  app.add_option("--content", content,
                 "Content folder that --atlas and --sweep read (default: the --out folder, else this program's own: " +
                     defaultContentDir() + ")");
  // The leading "!" makes this a negated flag: giving --no-check sets `check` to false.
  app.add_flag("!--no-check", check, "Skip driving the levels (and place only hazards that need no timing)");
  app.add_option("--attempts", attempts, "Layouts to try per level")->capture_default_str();
  // hardware_concurrency may return 0 when the count is unknown, which the clamp lifts to 1; 32
  // threads become 10. This only sets the default, and --jobs may ask for more.
  int proofJobs = std::clamp(int(std::thread::hardware_concurrency()), 1, 10);
  app.add_option("--jobs", proofJobs, "Processes side by side (proving, and the sweep)")->capture_default_str();
  app.add_option("--first", first, "First level to write and prove (the others are left as they are)")->capture_default_str();
  app.add_option("--last", last, "Last level to prove")->capture_default_str();
  bool sweep = false, sweepJson = false, sweepReport = false;
  levelgen::SweepOptions so;
  std::string driver = "careful", vehicles, entries, levels;
  app.add_flag("--sweep", sweep,
               "Only drive the --out folder's levels --first to --last, each drive on a fresh engine with no revive, "
               "and summarise the drives per level and per tenth on stderr");
  app.add_option("--driver", driver, "Sweep: careful (waits for the lane hazards) or reckless (never waits)")
      ->check(CLI::IsMember({"careful", "reckless"}))
      ->capture_default_str();
  app.add_option("--vehicles", vehicles, "Sweep: vehicles, a list or range (default 0-10)");
  app.add_option("--entries", entries, "Sweep: entry moments in seconds of game time (default 0,15,30,45)");
  app.add_flag("--from-save-points", so.fromSavePoints, "Sweep: each drive starts at rest at each save point in turn");
  app.add_option("--replays", so.replayDir,
                 "Sweep: write the replay of each drive that does not finish into this folder (stuntway replay FILE)");
  app.add_option("--levels", levels, "Levels A-B (instead of --first and --last)");
  app.add_flag("--json", sweepJson, "Sweep: one JSON object a line per drive on stdout");
  app.add_flag("--report", sweepReport, "Sweep: put the summary into the --out folder's levels/report.txt");

  std::string atlas;
  app.add_option("--atlas", atlas,
                 "Only draw the 100 level maps of the content folder as one numbered contact sheet (PNG)");
  app.set_version_flag("--version", "stuntway-levelgen " STUNTWAY_VERSION);
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    return app.exit(e) == 0 ? 0 : 2;  // --help and --version are not errors; bad arguments are 2
  }

  // What is read: the folder named, else the one written, else the content beside the program.
  const std::string read = !content.empty() ? content : !out.empty() ? out : defaultContentDir();
  if (!atlas.empty() || sweep) {
    if (std::string why = contentProblem(read); !why.empty()) {
      std::cerr << "stuntway-levelgen: the content folder " << read << " cannot be used: " << why << "\n";
      return 2;
    }
  } else if (out.empty()) {
    // Writing is never done into the current folder unless asked for.
    std::cerr << "stuntway-levelgen: say which content folder to write the levels into: --out DIR "
                 "(--atlas FILE and --sweep write none)\n";
    return 2;
  }
  // Drawing comes before the sweep, so with both options given only the atlas is made.
  if (!atlas.empty()) {
    std::vector<std::string> problems;
    sw::pic::Image sheet = sw::pic::drawAtlas(read, 240, &problems);
    for (const auto& p : problems) std::cerr << p << "\n";
    std::string error;
    if (!sheet.savePng(atlas, &error)) {
      std::cerr << error << "\n";
      return 1;
    }
    std::cout << "atlas of " << 100 - problems.size() << " levels: " << atlas << "\n";
    return problems.empty() ? 0 : 1;
  }

  // A valid span overwrites `first` and `last`, so --levels wins over --first and --last.
  if (!levels.empty() && !levelgen::parseLevelSpan(levels, first, last)) {
    std::cerr << "--levels: not a range of levels 1 to 100: " << levels << "\n";
    return 2;
  }
  sw::rt::registerRuntimeTypes();
  registerGameTypes();
  if (sweep) {
    so.content = read;
    so.jobs = proofJobs;
    so.first = std::max(1, first);
    so.last = std::min(100, last);
    so.reckless = driver == "reckless";
    // An option left out keeps the default that SweepOptions already holds.
    if (!vehicles.empty()) {
      auto v = levelgen::parseIntList(vehicles);
      if (!v || v->back() >= sw::rt::kVehicleTuningCount ||
          *std::max_element(v->begin(), v->end()) >= sw::rt::kVehicleTuningCount) {
        std::cerr << "--vehicles: not a list of vehicles 0 to " << sw::rt::kVehicleTuningCount - 1 << ": " << vehicles
                  << "\n";
        return 2;
      }
      so.vehicles = *v;
    }
    if (!entries.empty()) {
      auto e = levelgen::parseSecondsList(entries);
      if (!e) {
        std::cerr << "--entries: not a list of seconds: " << entries << "\n";
        return 2;
      }
      so.entries = *e;
    }
    return sweepCommand(so, sweepJson, sweepReport);
  }
  fs::path dir(out);
  // Layout 0 of every level in the range is written first, so the files exist even with
  // --no-check; proving then rewrites them one by one. Out-of-range bounds are cut, so -3 to 250
  // becomes 1 to 100.
  for (int n = std::max(1, first); n <= std::min(100, last); ++n)
    if (!writeLevel(dir, levelgen::planLevel(n, 0))) {
      std::cerr << "cannot write level " << n << "\n";
      return 1;
    }
  levelgen::SceneInputs in;
  {
    sw::rt::World world{sw::rt::WorldConfig{}};
    in.start = levelgen::startPosition();
    world.flushDestroysNow();
  }
  in.withUi = fs::exists(dir / "ui/level_ui.json");
  if (!writeJson(dir / "scenes/Scn_Levels_New.json", levelgen::levelScene(in))) {
    std::cerr << "cannot write the level scene\n";
    return 1;
  }
  std::cout << fmt::format("wrote level templates {} to {} and the level scene to {}\n", std::max(1, first),
                           std::min(100, last), out);
  if (!check) return 0;

  // Prove each level on the real runtime, each drive on an engine of its own (made by bootGame),
  // the levels shared among processes side by side; each writes its report lines to a file.
  const int from = std::max(1, first), to = std::min(100, last);
  // No more processes than levels: 8 jobs for 3 levels become 3. The inner max keeps the clamp's
  // upper bound at 1 or more when `first` is above `last`.
  const int jobs = std::clamp(proofJobs, 1, std::max(1, to - from + 1));
  // The process id in the name keeps two runs at the same time out of each other's job files.
  const fs::path scratch = fs::temp_directory_path() / fmt::format("stuntway-levelgen-{}", ::getpid());
  std::error_code ec;
  fs::create_directories(scratch, ec);
  std::vector<pid_t> children;
  for (int k = 0; k < jobs; ++k) {
    // With one job nothing is forked: pid 0 sends this process itself through the child's part
    // below.
    const pid_t pid = jobs > 1 ? ::fork() : 0;
    // Levels of jobs that could not be started get no line, so they are counted as failed further
    // down.
    if (pid < 0) break;
    if (pid > 0) {
      children.push_back(pid);
      continue;
    }
    sw::rt::EngineOptions o;
    o.profileDir = (scratch / fmt::format("profile{}", k)).string();
    o.contentDir = out;
    // The cache is cleared after each write, so that the next drive loads the layout just written
    // and not the previous one.
    auto write = [&](const levelgen::LevelPlan& plan) {
      levelgen::HazardLayout placed;
      if (!writeLevel(dir, plan, &placed)) std::cerr << "cannot write level " << plan.number << "\n";
      sw::rt::clearContentCache();
      return placed;
    };
    std::ofstream lines(scratch / fmt::format("job{}.txt", k));
    // Levels are dealt out in strides: with 4 jobs from level 1, job 1 takes 2, 6, 10 and so on.
    // Levels grow longer with their number, so this shares the work more evenly than blocks would.
    for (int n = from + k; n <= to; n += jobs) {
      // Progress is gathered and printed together with the level's result, which keeps a level's
      // lines together while several processes write to the same output.
      std::ostringstream progress;
      levelgen::Proof p = proveOnCurve(n, attempts, o, write, progress, dir);
      const std::string line = levelgen::reportLine(n, p);
      std::cout << progress.str() << line << "\n" << std::flush;
      lines << line << "\n" << std::flush;
    }
    // A child must stop here, or it would go on round the fork loop. _exit does not flush streams,
    // which is why each line above is flushed as it is written.
    if (jobs > 1) ::_exit(lines ? 0 : 1);
  }
  // Every child must have ended before the job files are read. The exit status is not used, as a
  // child that died shows by its missing level lines.
  for (pid_t pid : children) {
    int status = 0;
    ::waitpid(pid, &status, 0);
  }
  // Keyed by the number read back from each line, which puts the interleaved levels of the jobs in
  // order again.
  std::map<int, std::string> proven;
  for (int k = 0; k < jobs; ++k) {
    std::ifstream in(scratch / fmt::format("job{}.txt", k));
    for (std::string line; std::getline(in, line);)
      if (int n = 0; std::sscanf(line.c_str(), "level %d:", &n) == 1) proven[n] = line;
  }
  fs::remove_all(scratch, ec);
  // A level fails when it has no line or is marked as not finished; one that fell back to its bare
  // track counts as finished.
  int failed = 0;
  for (int n = from; n <= to; ++n)
    if (!proven.count(n) || proven[n].find("NOT FINISHED") != std::string::npos) ++failed;
  // The levels outside the range keep their lines; the sweep's figures are stale now.
  std::ifstream old(dir / "levels/report.txt");
  std::stringstream oldText;
  oldText << old.rdbuf();
  old.close();
  std::ofstream file(dir / "levels/report.txt");
  // A level without a new line keeps its old one in the report, even if it was counted as failed
  // above.
  file << levelgen::mergedReport(kReportHeader, oldText.str(), proven);
  if (!file) {
    std::cerr << "cannot write the report\n";
    return 1;
  }
  if (failed) std::cerr << failed << " levels could not be finished\n";
  return failed ? 1 : 0;
}
