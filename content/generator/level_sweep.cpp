/*
 * Drives levels under program control and turns the outcomes into figures and report text. For
 * each combination of vehicle, entry moment and starting place, a game is booted on an emptied
 * profile, checkLevel drives it and the result becomes one SweepDrive; one extra boot per level
 * measures the hazards. runSweep shares the levels out among processes, which pass results back as
 * JSON lines in a scratch directory, so toJson and driveFromJson must stay in step. summarize
 * folds drives and level figures into groups, and the text functions format them and splice them
 * into an existing report.
 */
#include "level_sweep.h"

#include <iostream>
#include <optional>

#include "replay/recorder.h"

#include <fmt/format.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "game_boot.h"
#include "level/game_manager.h"
#include "hazard_builders.h"
#include "level_check.h"
#include "runtime/boot/engine.h"
#include "runtime/vehicle/vehicle_tuning.h"

namespace levelgen {

namespace fs = std::filesystem;

const char* driverName(bool reckless) { return reckless ? "reckless" : "careful"; }

// Save points count from 0 in memory and from 1 in JSON: index 0 is written as 1, and -1 (the
// start) as null. Times are rounded to hundredths, so a drive read back can differ slightly from
// the one written.
nlohmann::json toJson(const SweepDrive& d) {
  return {{"level", d.level},
          {"vehicle", d.vehicle},
          {"entry", d.entry},
          {"driver", driverName(d.reckless)},
          {"savePoint", d.savePoint < 0 ? nlohmann::json() : nlohmann::json(d.savePoint + 1)},
          {"finished", d.finished},
          {"fallback", d.fallback},
          {"longestHold", std::round(d.longestHold * 100) / 100},
          {"holds", d.holds},
          {"seconds", std::round(d.seconds * 100) / 100},
          {"why", d.why}};
}

// Needs both "level" and "finished", which tells a drive from a level's figures line, whose key is
// "levelFigures". Other absent keys take their defaults, and a line that failed to parse is no
// object and gives nullopt.
std::optional<SweepDrive> driveFromJson(const nlohmann::json& j) {
  if (!j.is_object() || !j.contains("level") || !j.contains("finished")) return std::nullopt;
  SweepDrive d;
  d.level = j.value("level", 0);
  d.vehicle = j.value("vehicle", 0);
  d.entry = j.value("entry", 0.0f);
  d.reckless = j.value("driver", std::string()) == "reckless";
  // Undoes the shift in toJson: 3 becomes index 2, while null or an absent key becomes -1, the
  // start.
  d.savePoint = j.contains("savePoint") && j["savePoint"].is_number() ? j["savePoint"].get<int>() - 1 : -1;
  d.finished = j.value("finished", false);
  d.fallback = j.value("fallback", false);
  d.longestHold = j.value("longestHold", 0.0f);
  d.holds = j.value("holds", 0);
  d.seconds = j.value("seconds", 0.0f);
  d.why = j.value("why", std::string());
  return d;
}

namespace {

void add(SweepFigures& f, const SweepDrive& d) {
  ++f.drives;
  if (d.finished) ++f.finished;
  if (d.fallback) ++f.fallbacks;
  f.longestHold = std::max(f.longestHold, d.longestHold);
}

// Leaves laneHazardsPerLevel as a plain sum and counts the level in `levels`; summarize divides
// afterwards. A window of 0 means no lane hazard, so it must not win the minimum.
void addLevel(SweepFigures& f, const SweepLevel& l, int& levels) {
  ++levels;
  f.laneHazardsPerLevel += l.laneHazards;
  if (l.narrowestWindow > 0 && (f.narrowestWindow == 0 || l.narrowestWindow < f.narrowestWindow))
    f.narrowestWindow = l.narrowestWindow;
}

// Integer division drops the remainder: level 10 gives 9 / 10 * 10 + 1 = 1, level 11 gives 11 and
// level 100 gives 91.
int tenthOf(int level) { return (level - 1) / 10 * 10 + 1; }

}  // namespace

// Drives and level figures meet by level number, so a level with figures but no drives still gets
// a row, with a finish rate of 0. The maps keep their keys sorted, which puts the levels and
// tenths in ascending order.
SweepSummary summarize(const std::vector<SweepDrive>& drives, const std::vector<SweepLevel>& levels) {
  std::map<int, SweepFigures> perLevel, perTenth;
  std::map<int, int> levelsInTenth;
  int levelsInAll = 0;
  SweepSummary s;
  for (const SweepDrive& d : drives) {
    add(perLevel[d.level], d);
    add(perTenth[tenthOf(d.level)], d);
    add(s.all, d);
  }
  for (const SweepLevel& l : levels) {
    // A single level's sum is already its per-level figure, so this count is dropped.
    int one = 0;
    addLevel(perLevel[l.level], l, one);
    addLevel(perTenth[tenthOf(l.level)], l, levelsInTenth[tenthOf(l.level)]);
    addLevel(s.all, l, levelsInAll);
  }
  // A tenth may have drives but no level figures; its count is then 0 and the division is skipped.
  for (auto& [t, f] : perTenth)
    if (levelsInTenth[t]) f.laneHazardsPerLevel /= levelsInTenth[t];
  if (levelsInAll) s.all.laneHazardsPerLevel /= levelsInAll;
  s.levels.assign(perLevel.begin(), perLevel.end());
  s.tenths.assign(perTenth.begin(), perTenth.end());
  return s;
}

// Order and duplicates are kept: "2-4,7" gives 2, 3, 4, 7. An empty item between commas, a
// negative number or a falling range such as "5-3" rejects the whole text.
std::optional<std::vector<int>> parseIntList(const std::string& text) {
  std::vector<int> out;
  std::stringstream in(text);
  std::string item;
  while (std::getline(in, item, ',')) {
    int a = 0, b = 0;
    char dash = 0, extra = 0;
    // `extra` catches trailing text: a proper range converts exactly three fields, and "2-4x"
    // converts four and fails. The single-number branch works alike, so "3x" converts two fields
    // where one is wanted.
    if (std::sscanf(item.c_str(), "%d %c %d %c", &a, &dash, &b, &extra) == 3 && dash == '-' && a <= b && a >= 0) {
      for (int v = a; v <= b; ++v) out.push_back(v);
    } else if (std::sscanf(item.c_str(), "%d %c", &a, &extra) == 1 && a >= 0) {
      out.push_back(a);
    } else {
      return std::nullopt;
    }
  }
  if (out.empty()) return std::nullopt;
  return out;
}

std::optional<std::vector<float>> parseSecondsList(const std::string& text) {
  std::vector<float> out;
  std::stringstream in(text);
  std::string item;
  while (std::getline(in, item, ',')) {
    float v = 0;
    char extra = 0;
    // Written as !(v >= 0) so that NaN, which %f accepts, is turned down as well as negative
    // numbers. Moments above 3600 s are refused.
    if (std::sscanf(item.c_str(), "%f %c", &v, &extra) != 1 || !(v >= 0) || v > 3600) return std::nullopt;
    out.push_back(v);
  }
  if (out.empty()) return std::nullopt;
  return out;
}

// Without a comma there is one item, so the list is a single number or a rising run and its ends
// are the span: "7" gives 7 and 7. A malformed text leaves `first` and `last` untouched, but a
// span outside 1 to 100 has already been stored in them when false is returned.
bool parseLevelSpan(const std::string& text, int& first, int& last) {
  const std::optional<std::vector<int>> l = parseIntList(text);
  if (!l || text.find(',') != std::string::npos) return false;
  first = l->front();
  last = l->back();
  return first >= 1 && last <= 100;
}

namespace {

// "Hazard_<id>_<Kind>" of a kind that stands in the lane at times.
bool isLaneHazard(const std::string& name) {
  if (name.rfind("Hazard_", 0) != 0) return false;
  // The search starts after the 7 characters of "Hazard_", so it finds the underscore behind the
  // id: "Hazard_3_Slider" leaves "Slider".
  const std::string kind = name.substr(name.find('_', 7) + 1);
  for (const hz::KindRow& r : hz::kindRows())
    if (r.timed && kind == r.name) return true;
  return false;
}

// A drive that did not finish, for a developer to replay: stuntway replay FILE.
void writeDriveReplay(const replay::Recorder& recorder, const std::string& dir, const SweepDrive& d) {
  std::error_code ec;
  fs::create_directories(dir, ec);
  // Level 7, vehicle 2, entry 15 from save point index 0 becomes
  // level_007_vehicle_2_entry_15_savepoint_1. A failed write is reported on stderr and the sweep
  // goes on.
  std::string name = fmt::format("level_{:03d}_vehicle_{}_entry_{:g}", d.level, d.vehicle, d.entry);
  if (d.savePoint >= 0) name += fmt::format("_savepoint_{}", d.savePoint + 1);
  std::string error;
  if (!recorder.write((fs::path(dir) / (name + ".swr")).string(), &error)) std::cerr << "sweep: " << error << "\n";
}

// The drives of one level, each on a fresh engine and profile.
void sweepLevel(const SweepOptions& o, int level, const fs::path& profile, std::vector<SweepDrive>& drives,
                SweepLevel& figures) {
  sw::rt::EngineOptions eo;
  eo.profileDir = profile.string();
  eo.contentDir = o.content;
  // Emptying the profile before each boot keeps progress saved by one drive from changing the
  // next.
  auto fresh = [&](std::string* error) {
    std::error_code ec;
    fs::remove_all(profile, ec);
    fs::create_directories(profile, ec);
    return bootGame(eo, error);
  };
  figures.level = level;
  int savePoints = 0;
  {
    // This first boot only measures. If it fails, the figures stay empty and savePoints stays 0,
    // so a sweep from save points makes no drives for this level.
    std::string error;
    if (auto engine = fresh(&error)) {
      const std::vector<HazardWindow> windows = hazardWindows(*engine, level);
      std::map<int, std::string> names;
      if (GameManager* gm = GameManager::Instance; gm && gm->CurrentLevelObj)
        for (sw::GameObject* c : gm->CurrentLevelObj->children()) {
          if (c->tag() == "SavePoint") ++savePoints;
          if (isLaneHazard(c->name())) ++figures.laneHazards;
          // atoi stops at the underscore after the id, so "3_Slider" gives 3. The map lets a
          // window, which carries just the id, be listed under its root object's name.
          if (c->name().rfind("Hazard_", 0) == 0) names[std::atoi(c->name().c_str() + 7)] = c->name();
        }
      for (const HazardWindow& w : windows) {
        // Here too 0 stands for "none yet", so the first window is taken as it is.
        if (figures.narrowestWindow == 0 || w.seconds < figures.narrowestWindow) figures.narrowestWindow = w.seconds;
        const std::string name = names.count(w.id) ? names[w.id] : w.part;
        // One row is kept per name, in order of first appearance, which a map would lose. Windows
        // of 1.60 s and 1.25 s under the same name end as one row of 1.25 s.
        auto it = std::find_if(figures.windows.begin(), figures.windows.end(),
                               [&](const auto& e) { return e.first == name; });
        if (it == figures.windows.end()) figures.windows.push_back({name, w.seconds});
        else it->second = std::min(it->second, w.seconds);
      }
    }
  }
  std::vector<int> vehicles = o.vehicles;
  if (vehicles.empty())
    for (int v = 0; v < sw::rt::kVehicleTuningCount; ++v) vehicles.push_back(v);
  const std::vector<float> entries = o.entries.empty() ? std::vector<float>{0, 15, 30, 45} : o.entries;
  // Save points are the innermost loop. From the start, sp runs from -1 to below 0, which is one
  // pass; with three save points it takes 0, 1 and 2.
  for (int vehicle : vehicles)
    for (float entry : entries)
      for (int sp = o.fromSavePoints ? 0 : -1; sp < (o.fromSavePoints ? savePoints : 0); ++sp) {
        SweepDrive d;
        d.level = level;
        d.vehicle = vehicle;
        d.entry = entry;
        d.reckless = o.reckless;
        d.savePoint = sp;
        std::string error;
        auto engine = fresh(&error);
        // A failed boot still adds a drive, unfinished and with the error as its reason, so it
        // counts in the finish rate.
        if (!engine) {
          d.why = error;
        } else {
          DrivePlan plan;
          plan.vehicle = vehicle;
          plan.entry = entry;
          plan.reckless = o.reckless;
          plan.savePoint = sp;
          // Declared after the engine it is built on, so that it is destroyed first. The plan's
          // hook holds a reference to it, so it must live until checkLevel returns.
          std::optional<replay::Recorder> recorder;
          if (!o.replayDir.empty()) {
            recorder.emplace(*engine, replay::RecorderOptions{.mode = "sweep", .program = STUNTWAY_VERSION});
            plan.beforeFirstFrame = [&] { recorder->begin(); };
          }
          const CheckResult r = checkLevel(*engine, level, {}, plan);
          if (recorder) {
            recorder->finish(r.why);
            // Every recorded drive is closed with its reason, but only an unfinished one is
            // written to disk.
            if (!r.completed) writeDriveReplay(*recorder, o.replayDir, d);
          }
          d.finished = r.completed;
          // The count is reduced to a flag, so the fallbacks in SweepFigures are drives that had
          // one, not single occurrences.
          d.fallback = r.fallbacks > 0;
          d.longestHold = r.longestHold;
          d.holds = r.holds;
          d.seconds = r.seconds;
          d.why = r.why;
        }
        drives.push_back(d);
      }
}

}  // namespace

// The level's figures are dropped, but the measuring boot still runs because it counts the save
// points.
std::vector<SweepDrive> sweepOneLevel(const SweepOptions& options, int level, const std::string& profileDir) {
  std::vector<SweepDrive> drives;
  SweepLevel figures;
  sweepLevel(options, level, profileDir, drives, figures);
  return drives;
}

std::vector<SweepLevel> runSweep(const SweepOptions& o, std::vector<SweepDrive>& drives) {
  // No more jobs than levels: levels 1 to 3 with 8 jobs use 3. The inner max keeps the upper bound
  // at 1 or more for an empty span, as std::clamp needs ordered bounds.
  const int jobs = std::clamp(o.jobs, 1, std::max(1, o.last - o.first + 1));
  // The process id keeps sweeps running at the same time out of each other's files.
  const fs::path scratch = fs::temp_directory_path() / fmt::format("stuntway-sweep-{}", ::getpid());
  std::error_code ec;
  fs::create_directories(scratch, ec);
  // Each job drives every jobs-th level into a file of JSON lines; the parent reads them all.
  std::vector<pid_t> children;
  for (int k = 0; k < jobs; ++k) {
    // With one job nothing is forked: pid is 0 and this process runs the job body itself, then
    // carries on to the reading below.
    const pid_t pid = jobs > 1 ? ::fork() : 0;
    if (pid < 0) break;
    if (pid > 0) {
      children.push_back(pid);
      continue;
    }
    std::ofstream out(scratch / fmt::format("job{}.jsonl", k));
    // From level 1 with 4 jobs, job 1 drives levels 2, 6, 10 and so on. Each job has its own
    // output file and profile directory, so processes never empty one another's profile.
    for (int level = o.first + k; level <= o.last; level += jobs) {
      std::vector<SweepDrive> mine;
      SweepLevel figures;
      sweepLevel(o, level, scratch / fmt::format("profile{}", k), mine, figures);
      nlohmann::json windows = nlohmann::json::array();
      for (const auto& [name, seconds] : figures.windows) windows.push_back({name, seconds});
      out << nlohmann::json{{"levelFigures", level},
                            {"laneHazards", figures.laneHazards},
                            {"narrowestWindow", figures.narrowestWindow},
                            {"windows", windows}}
                 .dump()
          << "\n";
      for (const SweepDrive& d : mine) out << toJson(d).dump() << "\n";
      // Flushed after each level, so finished levels are in the file even if the job dies later.
      out.flush();
    }
    if (jobs > 1) {
      // _exit runs no destructors and flushes no streams, so the file must be closed by hand. It
      // also keeps the child from flushing output buffers inherited from the parent a second time.
      out.close();
      ::_exit(out ? 0 : 1);
    }
  }
  // The job files are complete only once the children have ended, so this wait must come before
  // the reading.
  for (pid_t pid : children) {
    int status = 0;
    ::waitpid(pid, &status, 0);
  }
  std::vector<SweepLevel> levels;
  for (int k = 0; k < jobs; ++k) {
    std::ifstream in(scratch / fmt::format("job{}.jsonl", k));
    std::string line;
    while (std::getline(in, line)) {
      // With exceptions off, a broken line, such as one cut short by a crash, gives a discarded
      // value that both branches below ignore.
      const nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
      if (j.is_object() && j.contains("levelFigures")) {
        SweepLevel l{j.value("levelFigures", 0), j.value("laneHazards", 0), j.value("narrowestWindow", 0.0f), {}};
        if (j.contains("windows"))
          for (const auto& w : j["windows"])
            if (w.is_array() && w.size() == 2 && w[0].is_string() && w[1].is_number())
              l.windows.push_back({w[0].get<std::string>(), w[1].get<float>()});
        levels.push_back(std::move(l));
      }
      else if (auto d = driveFromJson(j))
        drives.push_back(*d);
    }
  }
  fs::remove_all(scratch, ec);
  // The files hold interleaved levels, so order is restored here. Drives are appended to what the
  // caller passed in, and the sort covers those too; drives with equal keys keep their order.
  std::stable_sort(drives.begin(), drives.end(), [](const SweepDrive& a, const SweepDrive& b) {
    return std::tie(a.level, a.vehicle, a.entry, a.savePoint) < std::tie(b.level, b.vehicle, b.entry, b.savePoint);
  });
  std::sort(levels.begin(), levels.end(), [](const SweepLevel& a, const SweepLevel& b) { return a.level < b.level; });
  return levels;
}

namespace {

// Fixed widths line the columns up from row to row; a narrowest window of 0 is shown as "-".
std::string figuresText(const SweepFigures& f) {
  return fmt::format("{:5.1f} % finished ({} of {})  fallbacks {}  longest hold {:4.1f} s  narrowest window {}  "
                     "lane hazards {:.2f}",
                     f.finishRate(), f.finished, f.drives, f.fallbacks, f.longestHold,
                     f.narrowestWindow > 0 ? fmt::format("{:.2f} s", f.narrowestWindow) : std::string("-"),
                     f.laneHazardsPerLevel);
}

}  // namespace

std::string sweepLabel(bool reckless, bool fromSavePoints) {
  return std::string(driverName(reckless)) + (fromSavePoints ? "-revived" : "");
}

std::vector<std::string> summaryLines(const SweepSummary& s, const std::string& label) {
  std::vector<std::string> out;
  const std::string& who = label;
  for (const auto& [level, f] : s.levels) out.push_back(fmt::format("sweep {} level  {:3}: {}", who, level, figuresText(f)));
  for (const auto& [first, f] : s.tenths)
    out.push_back(fmt::format("sweep {} levels {:3}-{}: {}", who, first, first + 9, figuresText(f)));
  out.push_back(fmt::format("sweep {} all levels: {}", who, figuresText(s.all)));
  return out;
}

std::vector<std::string> windowLines(const std::vector<SweepLevel>& levels) {
  std::vector<std::string> out;
  for (const SweepLevel& l : levels) {
    if (l.windows.empty()) continue;
    std::string line = fmt::format("windows level  {:3}:", l.level);
    for (std::size_t i = 0; i < l.windows.size(); ++i)
      line += fmt::format("{} {} {:.2f} s", i ? "," : "", l.windows[i].first, l.windows[i].second);
    out.push_back(line);
  }
  return out;
}

// Old lines are dropped by level number and the new ones go at the end. A swept level that has no
// windows now loses its old line, while lines of levels not swept stay.
std::string withWindowLines(const std::string& report, const std::vector<SweepLevel>& levels) {
  std::set<int> swept;
  for (const SweepLevel& l : levels) swept.insert(l.level);
  std::istringstream in(report);
  std::string out;
  for (std::string line; std::getline(in, line);)
    if (int n = 0; std::sscanf(line.c_str(), "windows level %d:", &n) != 1 || !swept.count(n)) out += line + "\n";
  for (const std::string& l : windowLines(levels)) out += l + "\n";
  return out;
}

std::string withSweepLines(const std::string& report, const std::string& label, const std::vector<std::string>& lines) {
  // The closing space matters: without it, replacing "careful" would also delete the
  // "careful-revived" lines.
  const std::string mine = "sweep " + label + " ";
  std::stringstream in(report);
  std::string out, line;
  while (std::getline(in, line))
    if (line.rfind(mine, 0) != 0) out += line + "\n";
  for (const std::string& l : lines) out += l + "\n";
  return out;
}

}  // namespace levelgen
