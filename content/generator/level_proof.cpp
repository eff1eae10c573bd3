#include "level_proof.h"

#include <fmt/format.h>

#include <algorithm>
#include <map>
#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <sstream>

#include "level_check.h"
#include "game_boot.h"

namespace levelgen {

namespace {

constexpr int kDrivesPerLayout = 16;  // rounds of drives before a layout is given up
constexpr int kRetimesPerHazard = 3;  // before the hazard is taken out
constexpr int kCalmsPerHazard = 6;    // slow-downs before a hazard that leaves no window is taken out

std::vector<std::string> kindsOf(const HazardLayout& layout, const std::vector<int>& ids) {
  std::map<int, std::string> kind;
  for (const PlacedHazard& h : layout) kind[h.id] = h.kind;
  std::vector<std::string> out;
  for (int id : ids) out.push_back(kind[id]);
  return out;
}

// A drive on an engine of its own: it starts at the same game time as a freshly started game's.
CheckResult drive(const sw::rt::EngineOptions& options, int level, const HazardLayout& hazards, int vehicle = 0,
                  float entry = 0, int savePoint = -1) {
  std::string error;
  auto engine = bootGame(options, &error);
  if (!engine) {
    CheckResult r;
    r.why = error;
    return r;
  }
  DrivePlan d;
  d.vehicle = vehicle;
  d.entry = entry;
  d.savePoint = savePoint;
  return checkLevel(*engine, level, hazards, d);
}

std::vector<HazardWindow> windowsOf(const sw::rt::EngineOptions& options, int level) {
  std::string error;
  auto engine = bootGame(options, &error);
  return engine ? hazardWindows(*engine, level) : std::vector<HazardWindow>{};
}

}  // namespace

std::vector<ProofDrive> proofDrives() {
  // Vehicle 0 on a freshly started game first (the drive the hazards are timed against), then
  // every vehicle entering at each moment of a minute: the drives of the designer's sweep. Then
  // each vehicle twice more, entering at moments of its own far into a play, as a campaign
  // enters a level: the hazards' cycles meet there in combinations a minute does not show.
  std::vector<ProofDrive> out{{0, 0}};
  for (int v = 0; v < 11; ++v)
    for (float e : {0.0f, 15.0f, 30.0f, 45.0f})
      if (v != 0 || e != 0) out.push_back({v, e});
  for (int v = 0; v < 11; ++v)
    for (float e : {400.0f + 97.1f * float(v), 1900.0f + 131.3f * float(v)}) out.push_back({v, e});
  return out;
}

std::vector<ProofDrive> savePointDrives(int savePoints) {
  std::vector<ProofDrive> out;
  // Every entry moment of the designer's sweep from each save point: a revive comes at any
  // moment of the hazards' cycles.
  for (int sp = 0; sp < savePoints; ++sp)
    for (int v = 0; v < 11; ++v)
      for (int k = 0; k < 4; ++k) out.push_back({v, 15.0f * float((v + sp + k) % 4), sp});
  return out;
}

Proof proveLevel(int level, int attempts, const sw::rt::EngineOptions& options, const LevelWriter& write,
                 std::ostream& progress, int variant) {
  Proof p;
  p.variant = variant;
  int bareLayout = -1;
  for (int attempt = 0; attempt < attempts; ++attempt) {
    LevelPlan plan = planLevel(level, attempt);
    plan.hazards.none = true;
    write(plan);
    CheckResult bare = drive(options, level, {});
    if (!bare.completed) {
      progress << fmt::format("level {:3}: layout {} not finished ({})\n", level, attempt, bare.why);
      p.why = bare.why;
      continue;
    }
    if (bareLayout < 0) bareLayout = attempt;
    p.retimes = p.removed = p.calmed = 0;
    plan.hazards = HazardTuning{};
    plan.hazards.variant = variant;
    plan.hazards.timeline = bare.timeline;
    for (int run = 0; run < kDrivesPerLayout; ++run) {
      HazardLayout layout = write(plan);
      // Every lane hazard leaves the lane open long enough for every vehicle.
      const std::vector<HazardWindow> windows = windowsOf(options, level);
      bool narrow = false;
      for (const HazardWindow& w : windows) {
        const std::string kind = kindsOf(layout, {w.id}).front();
        if (w.id < 0 || plan.hazards.removed.count(w.id) ||
            (w.seconds >= kMinClearWindow && w.departures >= kMinDepartures))
          continue;
        narrow = true;
        int& n = plan.hazards.calms[w.id];
        ++n;
        ++p.calmed;
        if (n > kCalmsPerHazard) {
          plan.hazards.removed.insert(w.id);
          ++p.removed;
        }
        progress << fmt::format("level {:3}: layout {} hazard {} ({}) leaves {:.2f} s for vehicle {}; {}\n", level,
                                attempt, w.id, w.part, w.seconds, w.vehicle, n > kCalmsPerHazard ? "taken out" : "slowed");
      }
      if (narrow) continue;
      // Then every vehicle drives it, from several entry moments.
      CheckResult first, r;
      ProofDrive failed{0, 0};
      int finished = 0, fromSavePoints = 0;
      float longest = 0;
      std::vector<ProofDrive> drives = proofDrives();
      for (std::size_t i = 0; i < drives.size(); ++i) {
        const ProofDrive d = drives[i];
        r = drive(options, level, layout, d.vehicle, d.entry, d.savePoint);
        if (finished == 0) {
          first = r;
          // Once the level's save points are known, every vehicle restarts from each of them too.
          for (const ProofDrive& s : savePointDrives(r.savePoints)) drives.push_back(s);
        }
        if (!r.completed) {
          failed = d;
          break;
        }
        ++finished;
        if (d.savePoint >= 0) ++fromSavePoints;
        longest = std::max(longest, r.longestHold);
      }
      if (r.completed) {
        p.completed = true;
        p.layout = attempt;
        p.seconds = first.seconds;
        p.hazards = int(layout.size());
        p.passed = kindsOf(layout, first.passed);
        p.drives = finished;
        p.savePointDrives = fromSavePoints;
        p.longestHold = longest;
        p.window = windows.empty() ? 0 : 1e9f;
        for (const HazardWindow& w : windows)
          if (w.seconds < p.window) {
            p.window = w.seconds;
            p.windowPart = w.part;
            p.windowVehicle = w.vehicle;
          }
        return p;
      }
      if (failed.vehicle != 0 || failed.entry != 0 || failed.savePoint >= 0)
        progress << fmt::format("level {:3}: layout {} vehicle {} entering at {:.0f} s{}: {}\n", level, attempt,
                                failed.vehicle, failed.entry,
                                failed.savePoint < 0 ? std::string() : fmt::format(" from save point {}", failed.savePoint + 1),
                                r.why);
      if (r.culprit < 0) {
        progress << fmt::format("level {:3}: layout {} with hazards not finished ({})\n", level, attempt, r.why);
        p.why = r.why;
        break;
      }
      // Time the next drive against vehicle 0's from a fresh start as far as it got: it is the
      // truer drive up to there.
      if (failed.vehicle == 0 && failed.entry == 0 && failed.savePoint < 0) plan.hazards.timeline = r.timeline.joined(bare.timeline);
      int& n = plan.hazards.nudges[r.culprit];
      ++n;
      ++p.retimes;
      if (n > kRetimesPerHazard) {
        plan.hazards.removed.insert(r.culprit);
        ++p.removed;
      }
      progress << fmt::format("level {:3}: layout {} drive {} {}; hazard {} ({}) {}\n", level, attempt, run, r.why,
                              r.culprit, kindsOf(layout, {r.culprit}).front(),
                              n > kRetimesPerHazard ? "taken out" : "retimed");
    }
  }
  if (bareLayout < 0) return p;
  // Nothing with hazards could be finished: the bare track of the first layout that was.
  LevelPlan plan = planLevel(level, bareLayout);
  plan.hazards.none = true;
  write(plan);
  CheckResult bare = drive(options, level, {});
  p.completed = bare.completed;
  p.layout = bareLayout;
  p.seconds = bare.seconds;
  p.bare = true;
  p.why = bare.why;
  return p;
}

std::string reportLine(int level, const Proof& p) {
  if (!p.completed) return fmt::format("level {:3}: NOT FINISHED ({})", level, p.why);
  std::string kinds;
  for (std::size_t i = 0; i < p.passed.size(); ++i) kinds += (i ? ", " : "") + p.passed[i];
  std::string notes;
  if (p.variant) notes += fmt::format(" (hazards drawn {} times)", p.variant + 1);
  if (p.reckless >= 0) notes += fmt::format(" (reckless {:.0f} %)", p.reckless);
  if (p.retimes) notes += fmt::format(" ({} retimed", p.retimes - p.removed);
  if (p.removed) notes += fmt::format("{}{} taken out", p.retimes ? ", " : " (", p.removed);
  if (p.retimes || p.removed) notes += ")";
  if (p.calmed) notes += fmt::format(" ({} slowed)", p.calmed);
  if (p.bare) notes += " (bare track: no layout with hazards was finished)";
  std::string window = "no lane hazard";
  if (p.window > 0 && p.window < 1e8f)
    window = fmt::format("narrowest window {:.1f} s ({}, vehicle {})", p.window, p.windowPart, p.windowVehicle);
  else if (p.window >= 1e8f)
    window = "lane never closed";
  return fmt::format("level {:3}: {:6.1f} s  layout {}  {} drives ({} from save points)  longest hold {:.1f} s  {}  {:2} "
                     "hazards passed{}{}{}",
                     level, p.seconds, p.layout, p.drives, p.savePointDrives, p.longestHold, window, p.passed.size(),
                     p.passed.empty() ? "" : ": ", kinds, notes);
}

std::string mergedReport(const std::string& header, const std::string& old, const std::map<int, std::string>& proven) {
  std::map<int, std::string> lines;
  std::istringstream in(old);
  for (std::string line; std::getline(in, line);)
    if (int n = 0; std::sscanf(line.c_str(), "level %d:", &n) == 1) lines[n] = line;
  for (const auto& [n, line] : proven) lines[n] = line;
  std::string out = header;
  int finished = 0, hazards = 0;
  double seconds = 0;
  for (const auto& [n, line] : lines) {
    out += line + "\n";
    int level = 0;
    double s = 0;
    if (line.find("NOT FINISHED") != std::string::npos || std::sscanf(line.c_str(), "level %d: %lf s", &level, &s) != 2)
      continue;
    ++finished;
    seconds += s;
    if (const std::size_t at = line.find(" hazards passed"); at != std::string::npos) {
      std::size_t from = line.rfind(' ', at - 1);
      hazards += std::atoi(line.c_str() + (from == std::string::npos ? 0 : from + 1));
    }
  }
  out += fmt::format("{} levels driven, {} finished, {} hazards passed, {:.1f} s of game time\n", lines.size(), finished,
                     hazards, seconds);
  return out;
}

}  // namespace levelgen
