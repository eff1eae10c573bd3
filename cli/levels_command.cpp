// stuntway levels: what each level holds, read from its template, with the par time of the
// generator's proving drive (content/levels/report.txt).
#include <cmath>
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
  // A missing or unreadable report is no error: the map stays empty and every par is shown as
  // absent.
  std::map<int, double> par;
  std::ifstream in(contentDir + "/levels/report.txt");
  std::string line;
  while (std::getline(in, line)) {
    int level = 0;
    double seconds = 0;
    // Both numbers must convert, so headings and other lines are skipped. "level   7:   12.3 s"
    // gives par[7] = 12.3; if a level appears twice, the later line wins.
    if (std::sscanf(line.c_str(), "level %d: %lf s", &level, &seconds) == 2) par[level] = seconds;
  }
  return par;
}

// Sums the straight distances between neighbouring points. Starting at index 1 makes an empty or
// single-point path 0 long; (0,0,0), (3,0,4), (3,0,10) gives 5 + 6 = 11.
double pathLength(const std::vector<glm::vec3>& path) {
  double length = 0;
  for (std::size_t i = 1; i < path.size(); ++i) length += glm::distance(path[i - 1], path[i]);
  return length;
}

}  // namespace

void addLevelsCommand(CLI::App& app, int& exitCode) {
  auto* sub = app.add_subcommand("levels", "List the levels: length, save points, hazards and par time");
  // Static because the callback runs during parsing, after this function has returned.
  static std::string content = defaultContentDir();
  static bool json = false;
  sub->add_flag("--json", json, "One JSON array, an object per level");
  sub->add_option("--content", content, "Content folder (scenes, levels)")->capture_default_str();
  sub->callback([&exitCode] {
    // An unusable folder is exit code 2, told apart from a level that fails to load, which is 1.
    if (std::string why = contentProblem(content); !why.empty()) {
      std::cerr << "stuntway levels: the content folder " << content << " cannot be used: " << why << "\n";
      exitCode = 2;
      return;
    }
    const std::map<int, double> par = parTimes(content);
    nlohmann::json all = nlohmann::json::array();
    if (!json) std::cout << "level  length  save points  hazards  moving props  traffic   par\n";
    // The first level that fails ends the listing. Table rows already printed remain, but with
    // --json nothing is printed, since the array is written only after the loop.
    for (int n = 1; n <= 100; ++n) {
      std::string error;
      auto map = sw::pic::loadLevelMap(content, n, &error);
      if (!map) {
        std::cerr << "stuntway levels: " << error << "\n";
        exitCode = 1;
        return;
      }
      int hazards = 0, props = 0, traffic = 0;
      // The conditional picks one of the three counters and the increment applies to it; any role
      // other than Hazard and MovingProp counts as traffic.
      for (const auto& h : map->hazards)
        ++(h.role == sw::pic::HazardRole::Hazard ? hazards : h.role == sw::pic::HazardRole::MovingProp ? props : traffic);
      const double length = pathLength(map->path);
      const auto p = par.find(n);
      if (json) {
        // Length is rounded to a tenth of a metre: 123.456 becomes 1234.56, then 1235, then 123.5.
        // A level without a par time gets null, so the key is present in each object.
        all.push_back({{"level", n},
                       {"length", std::round(length * 10.0) / 10.0},
                       {"savePoints", map->savePoints.size()},
                       {"hazards", hazards},
                       {"movingProps", props},
                       {"traffic", traffic},
                       {"parSeconds", p == par.end() ? nlohmann::json() : nlohmann::json(p->second)}});
        continue;
      }
      std::cout << fmt::format("{:5}  {:4.0f} m  {:11}  {:7}  {:12}  {:7}  {}\n", n, length, map->savePoints.size(),
                               hazards, props, traffic,
                               p == par.end() ? std::string("-") : fmt::format("{:.1f} s", p->second));
    }
    if (json) std::cout << all.dump(2) << "\n";
  });
}
