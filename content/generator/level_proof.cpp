#include "level_proof.h"

#include <fmt/format.h>

#include <map>
#include <ostream>

#include "level_check.h"
#include "game_boot.h"

namespace levelgen {

namespace {

constexpr int kDrivesPerLayout = 10;  // timed drives before a layout is given up
constexpr int kRetimesPerHazard = 3;  // before the hazard is taken out

std::vector<std::string> kindsOf(const HazardLayout& layout, const std::vector<int>& ids) {
  std::map<int, std::string> kind;
  for (const PlacedHazard& h : layout) kind[h.id] = h.kind;
  std::vector<std::string> out;
  for (int id : ids) out.push_back(kind[id]);
  return out;
}

// A drive on an engine of its own: it starts at the same game time as a freshly started game's.
CheckResult drive(const sw::rt::EngineOptions& options, int level, const HazardLayout& hazards) {
  std::string error;
  auto engine = bootGame(options, &error);
  if (!engine) {
    CheckResult r;
    r.why = error;
    return r;
  }
  return checkLevel(*engine, level, hazards);
}

}  // namespace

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
    p.retimes = p.removed = 0;
    plan.hazards = HazardTuning{};
    plan.hazards.timeline = bare.timeline;
    for (int run = 0; run < kDrivesPerLayout; ++run) {
      HazardLayout layout = write(plan);
      CheckResult r = drive(options, level, layout);
      if (r.completed) {
        p.completed = true;
        p.layout = attempt;
        p.seconds = r.seconds;
        p.hazards = int(layout.size());
        p.passed = kindsOf(layout, r.passed);
        return p;
      }
      if (r.culprit < 0) {
        progress << fmt::format("level {:3}: layout {} with hazards not finished ({})\n", level, attempt, r.why);
        p.why = r.why;
        break;
      }
      // Time the next drive against this one as far as it got: it is the truer drive up to there.
      plan.hazards.timeline = r.timeline.joined(bare.timeline);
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
  if (p.bare) notes += " (bare track: no layout with hazards was finished)";
  return fmt::format("level {:3}: {:6.1f} s  layout {}  {:2} hazards passed{}{}{}", level, p.seconds, p.layout,
                     p.passed.size(), p.passed.empty() ? "" : ": ", kinds, notes);
}

}  // namespace levelgen
