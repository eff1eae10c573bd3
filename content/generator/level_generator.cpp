// stuntway-levelgen: writes content/levels/level_NNN.json and content/scenes/Scn_Levels_New.json,
// then drives every level with the autopilot, times its hazards against the drive, retimes or takes
// out what blocks it, lays out again each level it cannot finish, and writes the report of the
// drives to content/levels/report.txt.
#include <filesystem>
#include <fstream>
#include <iostream>

#include <unistd.h>

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include "content_dir.h"
#include "game_boot.h"
#include "game_types.h"
#include "level_check.h"
#include "level_design.h"
#include "level_proof.h"
#include "level_scene.h"
#include "pictures/atlas.h"
#include "runtime/boot/engine.h"
#include "runtime/core/scene_loader.h"
#include "runtime/core/scene_writer.h"
#include "runtime/core/world.h"
#include "runtime/vehicle/vehicle_tuning.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kReportHeader =
    "Autopilot drives of the levels: the game time of vehicle 0's drive from a fresh start to the\n"
    "finish, how many drives finished (every vehicle, and several moments of entry), the narrowest\n"
    "window a lane hazard leaves open for the vehicle it is narrowest for, and the hazards passed.\n";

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
  return writeJson(dir / levelgen::levelFileName(plan.number), sw::rt::writeSceneFile({root}));
}

// Every level of the range with every vehicle and four entry moments, each drive on a fresh
// engine; a fall is a failed drive (no revive). Exit 1 below 99.5 % finished.
int runSweep(const std::string& content, int first, int last) {
  fs::path profile = fs::temp_directory_path() / fmt::format("stuntway-sweep-{}", ::getpid());
  sw::rt::EngineOptions o;
  o.profileDir = profile.string();
  o.contentDir = content;
  int drives = 0, finished = 0;
  for (int level = first; level <= last; ++level)
    for (int vehicle = 0; vehicle < sw::rt::kVehicleTuningCount; ++vehicle)
      for (float entry : {0.0f, 15.0f, 30.0f, 45.0f}) {
        std::error_code ec;
        fs::remove_all(profile, ec);
        fs::create_directories(profile);
        std::string error;
        auto engine = bootGame(o, &error);
        levelgen::CheckResult r;
        if (engine) r = levelgen::checkLevel(*engine, level, {}, vehicle, entry);
        else r.why = error;
        ++drives;
        if (r.completed) ++finished;
        else std::cout << fmt::format("level {:3} vehicle {:2} entering at {:2.0f} s: {}\n", level, vehicle, entry, r.why);
      }
  std::error_code ec;
  fs::remove_all(profile, ec);
  const double share = drives ? 100.0 * finished / drives : 0;
  std::cout << fmt::format("sweep of levels {} to {}: {} of {} drives finished ({:.2f} %)\n", first, last, finished,
                           drives, share);
  return share >= 99.5 ? 0 : 1;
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
  app.add_flag("!--no-check", check, "Skip driving the levels (and place only hazards that need no timing)");
  app.add_option("--attempts", attempts, "Layouts to try per level")->capture_default_str();
  app.add_option("--first", first, "First level to prove (the others keep their untimed hazards)")->capture_default_str();
  app.add_option("--last", last, "Last level to prove")->capture_default_str();
  bool sweep = false;
  app.add_flag("--sweep", sweep,
               "Only drive the --out folder's levels --first to --last with every vehicle, entering each at 0, 15, "
               "30 and 45 s of game time on a fresh engine, and print how many drives finished");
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

  sw::rt::registerRuntimeTypes();
  registerGameTypes();
  if (sweep) return runSweep(read, std::max(1, first), std::min(100, last));
  fs::path dir(out);
  for (int n = 1; n <= 100; ++n)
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
  std::cout << "wrote 100 level templates and the level scene to " << out << "\n";
  if (!check) return 0;

  // Prove each level on the real runtime, each drive on an engine of its own (made by bootGame).
  fs::path profile = fs::temp_directory_path() / fmt::format("stuntway-levelgen-{}", ::getpid());
  sw::rt::EngineOptions o;
  o.profileDir = profile.string();
  o.contentDir = out;
  auto write = [&](const levelgen::LevelPlan& plan) {
    levelgen::HazardLayout placed;
    if (!writeLevel(dir, plan, &placed)) std::cerr << "cannot write level " << plan.number << "\n";
    sw::rt::clearContentCache();
    return placed;
  };
  std::vector<std::string> report;
  int failed = 0, hazards = 0;
  float seconds = 0;
  for (int n = std::max(1, first); n <= std::min(100, last); ++n) {
    levelgen::Proof p = levelgen::proveLevel(n, attempts, o, write, std::cout);
    report.push_back(levelgen::reportLine(n, p));
    std::cout << report.back() << "\n";
    if (!p.completed) ++failed;
    hazards += int(p.passed.size());
    seconds += p.seconds;
  }
  std::error_code ec;
  fs::remove_all(profile, ec);
  report.push_back(fmt::format("{} levels driven, {} finished, {} hazards passed, {:.1f} s of game time", report.size(),
                               report.size() - std::size_t(failed), hazards, seconds));
  std::ofstream file(dir / "levels/report.txt");
  file << kReportHeader;
  for (const std::string& line : report) file << line << "\n";
  if (failed) std::cerr << failed << " levels could not be finished\n";
  return failed ? 1 : 0;
}
