#include "level_proof.h"

#include <fmt/format.h>

#include <map>
#include <ostream>

#include "level_check.h"
#include "game_boot.h"

namespace levelgen {

namespace {

constexpr int kDrivesPerLayout = 16;  // rounds of drives before a layout is given up
constexpr int kRetimesPerHazard = 3;  // before the hazard is taken out
constexpr int kCalmsPerHazard = 4;    // slow-downs before a hazard that leaves no window is taken out

std::vector<std::string> kindsOf(const HazardLayout& layout, const std::vector<int>& ids) {
  std::map<int, std::string> kind;
  for (const PlacedHazard& h : layout) kind[h.id] = h.kind;
  std::vector<std::string> out;
  for (int id : ids) out.push_back(kind[id]);
  return out;
}

// A drive on an engine of its own: it starts at the same game time as a freshly started game's.
CheckResult drive(const sw::rt::EngineOptions& options, int level, const HazardLayout& hazards, int vehicle = 0,
                  float entry = 0) {
  std::string error;
  auto engine = bootGame(options, &error);
  if (!engine) {
    CheckResult r;
    r.why = error;
    return r;
  }
  return checkLevel(*engine, level, hazards, vehicle, entry);
}

std::vector<HazardWindow> windowsOf(const sw::rt::EngineOptions& options, int level) {
  std::string error;
  auto engine = bootGame(options, &error);
  return engine ? hazardWindows(*engine, level) : std::vector<HazardWindow>{};
}

}  // namespace

std::vector<ProofDrive> proofDrives() {
  // Vehicle 0 on a freshly started game first (the drive the hazards are timed against), then
  // every other vehicle, and vehicle 0 again, each entering at another moment of a minute.
  std::vector<ProofDrive> out{{0, 0}};
  for (int v = 1; v < 11; ++v) out.push_back({v, 15.0f * float(v % 4)});
  for (float e : {15.0f, 30.0f, 45.0f}) out.push_back({0, e});
  return out;
}

Proof proveLevel(int level, int attempts, const sw::rt::EngineOptions& options, const LevelWriter& write,
                 std::ostream& progress) {
  Proof p;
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
    plan.hazards.timeline = bare.timeline;
    for (int run = 0; run < kDrivesPerLayout; ++run) {
      HazardLayout layout = write(plan);
      // Every lane hazard leaves the lane open long enough for every vehicle.
      const std::vector<HazardWindow> windows = windowsOf(options, level);
      bool narrow = false;
      for (const HazardWindow& w : windows) {
        const std::string kind = kindsOf(layout, {w.id}).front();
        if (w.id < 0 || plan.hazards.removed.count(w.id) ||
            (w.seconds >= minClearWindow(kind) && (kind == "LoopCar" || w.departures >= kMinDepartures)))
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
      int finished = 0;
      for (const ProofDrive& d : proofDrives()) {
        r = drive(options, level, layout, d.vehicle, d.entry);
        if (finished == 0) first = r;
        if (!r.completed) {
          failed = d;
          break;
        }
        ++finished;
      }
      if (r.completed) {
        p.completed = true;
        p.layout = attempt;
        p.seconds = first.seconds;
        p.hazards = int(layout.size());
        p.passed = kindsOf(layout, first.passed);
        p.drives = finished;
        p.window = windows.empty() ? 0 : 1e9f;
        for (const HazardWindow& w : windows)
          if (w.seconds < p.window) {
            p.window = w.seconds;
            p.windowPart = w.part;
            p.windowVehicle = w.vehicle;
          }
        return p;
      }
      if (failed.vehicle != 0 || failed.entry != 0)
        progress << fmt::format("level {:3}: layout {} vehicle {} entering at {:.0f} s: {}\n", level, attempt,
                                failed.vehicle, failed.entry, r.why);
      if (r.culprit < 0) {
        progress << fmt::format("level {:3}: layout {} with hazards not finished ({})\n", level, attempt, r.why);
        p.why = r.why;
        break;
      }
      // Time the next drive against vehicle 0's from a fresh start as far as it got: it is the
      // truer drive up to there.
      if (failed.vehicle == 0 && failed.entry == 0) plan.hazards.timeline = r.timeline.joined(bare.timeline);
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
  return fmt::format("level {:3}: {:6.1f} s  layout {}  {} drives  {}  {:2} hazards passed{}{}{}", level, p.seconds,
                     p.layout, p.drives, window, p.passed.size(), p.passed.empty() ? "" : ": ", kinds, notes);
}

}  // namespace levelgen
