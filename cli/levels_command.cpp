// stuntway levels: what each level holds, read from its template, with the par time of the
// generator's proving drive (content/levels/report.txt).
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>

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
    if (std::sscanf(line.c_str(), "level %d: %lf s", &level, &seconds) == 2) par[level] = seconds;
  }
  return par;
}

// "sweep <label> level  N: 97.7 % finished (43 of 44)  fallbacks 0  longest hold  3.2 s  narrowest
// window 1.25 s  lane hazards 3.0" lines of the report: per level, per label, the sweep's figures.
struct SweepFigures {
  double finishRate = 0, longestHold = 0, laneHazards = 0;
  int finished = 0, drives = 0, fallbacks = 0;
  nlohmann::json narrowestWindow;  // null: no lane hazard
};
std::map<int, std::map<std::string, SweepFigures>> sweepFigures(const std::string& contentDir) {
  std::map<int, std::map<std::string, SweepFigures>> out;
  std::ifstream in(contentDir + "/levels/report.txt");
  std::string line;
  while (std::getline(in, line)) {
    char label[40] = {};
    int level = 0;
    SweepFigures f;
    int used = 0;
    if (std::sscanf(line.c_str(), "sweep %39s level %d: %lf %% finished (%d of %d)  fallbacks %d  longest hold %lf s%n",
                    label, &level, &f.finishRate, &f.finished, &f.drives, &f.fallbacks, &f.longestHold, &used) != 7)
      continue;
    const std::string rest = line.substr(std::size_t(used));
    double window = 0;
    if (std::sscanf(rest.c_str(), "  narrowest window %lf s", &window) == 1) f.narrowestWindow = window;
    if (const std::size_t at = rest.find("lane hazards "); at != std::string::npos)
      f.laneHazards = std::atof(rest.c_str() + at + 13);
    out[level][label] = f;
  }
  return out;
}

double pathLength(const std::vector<glm::vec3>& path) {
  double length = 0;
  for (std::size_t i = 1; i < path.size(); ++i) length += glm::distance(path[i - 1], path[i]);
  return length;
}

}  // namespace

void addLevelsCommand(CLI::App& app, int& exitCode) {
  auto* sub = app.add_subcommand("levels", "List the levels: length, save points, hazards and par time");
  static std::string content = defaultContentDir();
  static bool json = false;
  sub->add_flag("--json", json, "One JSON array, an object per level");
  sub->add_option("--content", content, "Content folder (scenes, levels)")->capture_default_str();
  sub->callback([&exitCode] {
    if (std::string why = contentProblem(content); !why.empty()) {
      std::cerr << "stuntway levels: the content folder " << content << " cannot be used: " << why << "\n";
      exitCode = 2;
      return;
    }
    const std::map<int, double> par = parTimes(content);
    const auto sweeps = sweepFigures(content);
    nlohmann::json all = nlohmann::json::array();
    if (!json) std::cout << "level  length  save points  hazards  moving props  traffic   par      careful  reckless\n";
    for (int n = 1; n <= 100; ++n) {
      std::string error;
      auto map = sw::pic::loadLevelMap(content, n, &error);
      if (!map) {
        std::cerr << "stuntway levels: " << error << "\n";
        exitCode = 1;
        return;
      }
      int hazards = 0, props = 0, traffic = 0;
      for (const auto& h : map->hazards)
        ++(h.role == sw::pic::HazardRole::Hazard ? hazards : h.role == sw::pic::HazardRole::MovingProp ? props : traffic);
      const double length = pathLength(map->path);
      const auto p = par.find(n);
      const auto sw = sweeps.find(n);
      auto rate = [&](const char* label) -> const SweepFigures* {
        if (sw == sweeps.end()) return nullptr;
        const auto f = sw->second.find(label);
        return f == sw->second.end() ? nullptr : &f->second;
      };
      if (json) {
        nlohmann::json level = {{"level", n},
                                {"length", std::round(length * 10.0) / 10.0},
                                {"savePoints", map->savePoints.size()},
                                {"hazards", hazards},
                                {"movingProps", props},
                                {"traffic", traffic},
                                {"parSeconds", p == par.end() ? nlohmann::json() : nlohmann::json(p->second)}};
        // The sweep's figures, by driver (and by driver from the save points).
        if (sw != sweeps.end())
          for (const auto& [label, f] : sw->second) {
            level["sweep"][label] = {{"finishRate", f.finishRate}, {"finished", f.finished},
                                     {"drives", f.drives},         {"fallbacks", f.fallbacks},
                                     {"longestHold", f.longestHold}};
          }
        // The level's own figures, the same in every sweep: from the careful driver's if there is one.
        for (const char* label : {"careful", "reckless", "careful-revived", "reckless-revived"})
          if (const SweepFigures* f = rate(label)) {
            level["laneHazards"] = f->laneHazards;
            level["narrowestWindow"] = f->narrowestWindow;
            break;
          }
        all.push_back(level);
        continue;
      }
      auto shown = [](const SweepFigures* f) { return f ? fmt::format("{:5.1f} %", f->finishRate) : std::string("-"); };
      std::cout << fmt::format("{:5}  {:4.0f} m  {:11}  {:7}  {:12}  {:7}  {:7}  {:>7}  {:>8}\n", n, length,
                               map->savePoints.size(), hazards, props, traffic,
                               p == par.end() ? std::string("-") : fmt::format("{:.1f} s", p->second),
                               shown(rate("careful")), shown(rate("reckless")));
    }
    if (json) std::cout << all.dump(2) << "\n";
  });
}
