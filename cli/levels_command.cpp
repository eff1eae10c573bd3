// stuntway levels: what each level holds, read from its template, with the par time of the
// generator's proving drive (content/levels/report.txt).
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>

#include <fmt/format.h>
#include <glm/geometric.hpp>
#include <nlohmann/json.hpp>

#include "commands.h"
#include "pictures/level_map.h"
#include "profile_dir.h"

namespace {

// "level   7:   12.3 s ..." lines of the generator's report: level -> game seconds of its drive.
std::map<int, double> parTimes(const std::string& contentDir) {
  std::map<int, double> par;
  std::ifstream in(contentDir + "/levels/report.txt");
  std::string line;
  while (std::getline(in, line)) {
    int level = 0;
    double seconds = 0;
    // Lines of other kinds, such as the sweep lines, fail to match and are skipped. A missing file
    // gives an empty map, and if a level appears twice the last line wins.
    if (std::sscanf(line.c_str(), "level %d: %lf s", &level, &seconds) == 2) par[level] = seconds;
  }
  return par;
}

// "sweep <label> level  N: 97.7 % finished (43 of 44)  fallbacks 0  longest hold  3.2 s  narrowest
// window 1.25 s  lane hazards 3.00" lines of the report: per level, per label, the sweep's figures.
struct SweepFigures {
  double finishRate = 0, longestHold = 0, laneHazards = 0;
  int finished = 0, drives = 0, fallbacks = 0;
  nlohmann::json narrowestWindow;  // null: no lane hazard
};
using LevelSweeps = std::map<std::string, SweepFigures>;  // by label: "careful", "reckless-revived"...
std::map<int, LevelSweeps> sweepFigures(const std::string& contentDir) {
  std::map<int, LevelSweeps> out;
  std::ifstream in(contentDir + "/levels/report.txt");
  std::string line;
  while (std::getline(in, line)) {
    char label[40] = {};
    int level = 0;
    SweepFigures f;
    int used = 0;
    // %39s leaves room in label for the closing null. %n is not counted in the result, so 7 means
    // that all the figures were read, and used then marks where the rest of the line begins. In
    // the sample above, finishRate is 97.7, finished 43 and drives 44.
    if (std::sscanf(line.c_str(), "sweep %39s level %d: %lf %% finished (%d of %d)  fallbacks %d  longest hold %lf s%n",
                    label, &level, &f.finishRate, &f.finished, &f.drives, &f.fallbacks, &f.longestHold, &used) != 7)
      continue;
    const std::string rest = line.substr(std::size_t(used));
    double window = 0;
    // The remaining two figures are optional and looked for separately. Without them
    // narrowestWindow stays null and laneHazards stays 0.
    if (std::sscanf(rest.c_str(), "  narrowest window %lf s", &window) == 1) f.narrowestWindow = window;
    // 13 is the length of the text searched for, so the number is read from just after it: 3.00 in
    // the sample.
    if (const std::size_t at = rest.find("lane hazards "); at != std::string::npos)
      f.laneHazards = std::atof(rest.c_str() + at + 13);
    out[level][label] = f;
  }
  return out;
}

// Null both for a level without sweeps and for a label it lacks, so callers have one test to make.
// The result points into the map and is good only while that map lives.
const SweepFigures* sweepOf(const LevelSweeps* s, const char* label) {
  if (!s) return nullptr;
  const auto f = s->find(label);
  return f == s->end() ? nullptr : &f->second;
}

// Adds up the straight pieces between neighbouring points: (0,0,0), (3,4,0), (3,4,2) gives 5 + 2 =
// 7. An empty path or a single point gives 0.
double pathLength(const std::vector<glm::vec3>& path) {
  double length = 0;
  for (std::size_t i = 1; i < path.size(); ++i) length += glm::distance(path[i - 1], path[i]);
  return length;
}

// The table's row of level `n`, or its JSON object.
struct LevelRow {
  int level = 0;
  double length = 0;
  std::size_t savePoints = 0;
  int hazards = 0, props = 0, traffic = 0;
  std::optional<double> par;
};

LevelRow rowOf(int n, const sw::pic::LevelMap& map, const std::map<int, double>& par) {
  LevelRow row;
  row.level = n;
  row.length = pathLength(map.path);
  row.savePoints = map.savePoints.size();
  // Whatever is neither a Hazard nor a MovingProp is counted as traffic, including any role added
  // later.
  for (const auto& h : map.hazards)
    ++(h.role == sw::pic::HazardRole::Hazard ? row.hazards : h.role == sw::pic::HazardRole::MovingProp ? row.props : row.traffic);
  // A level that the report does not time keeps an empty par, shown as "-" or null, so it cannot
  // be mistaken for a time of 0.
  if (auto p = par.find(n); p != par.end()) row.par = p->second;
  return row;
}

nlohmann::json rowJson(const LevelRow& r, const LevelSweeps* sweeps) {
  // The length is rounded to one decimal: 123.456 becomes 1234.56, then 1235, then 123.5.
  // parSeconds is present even when unknown, as null.
  nlohmann::json j = {{"level", r.level},
                      {"length", std::round(r.length * 10.0) / 10.0},
                      {"savePoints", r.savePoints},
                      {"hazards", r.hazards},
                      {"movingProps", r.props},
                      {"traffic", r.traffic},
                      {"parSeconds", r.par ? nlohmann::json(*r.par) : nlohmann::json()}};
  // For a level without sweeps, the keys sweep, laneHazards and narrowestWindow are left out
  // altogether.
  if (!sweeps) return j;
  // The sweep's figures, by driver (and by driver from the save points).
  for (const auto& [label, f] : *sweeps)
    j["sweep"][label] = {{"finishRate", f.finishRate}, {"finished", f.finished},      {"drives", f.drives},
                         {"fallbacks", f.fallbacks},   {"longestHold", f.longestHold}};
  // The level's own figures, the same in every sweep: from the careful driver's if there is one.
  for (const char* label : {"careful", "reckless", "careful-revived", "reckless-revived"})
    if (const SweepFigures* f = sweepOf(sweeps, label)) {
      // Only the first label found supplies these two. A level swept under other labels alone has
      // its sweep entries but neither of these keys.
      j["laneHazards"] = f->laneHazards;
      j["narrowestWindow"] = f->narrowestWindow;
      break;
    }
  return j;
}

std::string rowText(const LevelRow& r, const LevelSweeps* sweeps) {
  auto shown = [&](const char* label) {
    const SweepFigures* f = sweepOf(sweeps, label);
    return f ? fmt::format("{:5.1f} %", f->finishRate) : std::string("-");
  };
  // fmt aligns text to the left unless told otherwise, so the last columns ask for > to line up as
  // numbers do. A rate of 97.7 is shown as " 97.7 %", 7 characters wide.
  return fmt::format("{:5}  {:4.0f} m  {:11}  {:7}  {:12}  {:7}  {:7}  {:>7}  {:>8}\n", r.level, r.length, r.savePoints,
                     r.hazards, r.props, r.traffic, r.par ? fmt::format("{:.1f} s", *r.par) : std::string("-"),
                     shown("careful"), shown("reckless"));
}

class LevelsCommand : public Command {
 public:
  void define(CLI::App& sub) override {
    sub.add_flag("--json", json_, "One JSON array, an object per level");
    addContentOption(sub, content_);
  }
  std::string validate() override {
    // A content folder that cannot be used is a usage error, exit code 2; a single level that
    // fails to load later, in run(), gives 1.
    if (std::string why = contentCheck(content_); !why.empty()) return why;
    return "";
  }
  int run() override {
    // The report is read once, before the loop. Table rows are printed as the levels load, but the
    // JSON is collected and printed at the end, so a level that fails leaves a shortened table or
    // no JSON at all, never a broken array.
    const std::map<int, double> par = parTimes(content_);
    const std::map<int, LevelSweeps> sweeps = sweepFigures(content_);
    nlohmann::json all = nlohmann::json::array();
    if (!json_) std::cout << "level  length  save points  hazards  moving props  traffic  par      careful  reckless\n";
    for (int n = 1; n <= 100; ++n) {
      std::string error;
      auto map = sw::pic::loadLevelMap(content_, n, &error);
      if (!map) return fail(1, error);
      const LevelRow row = rowOf(n, *map, par);
      const auto sw = sweeps.find(n);
      // Points into sweeps, which outlives the loop. Null tells rowJson and rowText that the
      // report holds no sweep of this level.
      const LevelSweeps* mine = sw == sweeps.end() ? nullptr : &sw->second;
      if (json_) all.push_back(rowJson(row, mine));
      else std::cout << rowText(row, mine);
    }
    if (json_) std::cout << all.dump(2) << "\n";
    return 0;
  }

 private:
  std::string content_;
  bool json_ = false;
};

}  // namespace

void addLevelsCommand(CLI::App& app, CommandSet& set) {
  set.add<LevelsCommand>(app, "levels", "List the levels: length, save points, hazards and par time");
}
