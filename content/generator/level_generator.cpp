// stuntway-levelgen: writes content/levels/level_NNN.json and content/scenes/Scn_Levels_New.json,
// then drives every level with the autopilot and lays out again each one it cannot finish.
#include <filesystem>
#include <fstream>
#include <iostream>

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include "game_types.h"
#include "level_check.h"
#include "level_design.h"
#include "level_scene.h"
#include "runtime/boot/engine.h"
#include "runtime/core/scene_loader.h"
#include "runtime/core/scene_writer.h"
#include "runtime/core/world.h"

namespace {

namespace fs = std::filesystem;

bool writeJson(const fs::path& p, const nlohmann::json& j) {
  fs::create_directories(p.parent_path());
  std::ofstream out(p);
  out << sw::rt::dumpContent(j);
  return bool(out);
}

bool writeLevel(const fs::path& dir, int n, int attempt) {
  sw::rt::World world{sw::rt::WorldConfig{}};
  sw::GameObject* root = levelgen::buildLevel(levelgen::planLevel(n, attempt));
  return writeJson(dir / levelgen::levelFileName(n), sw::rt::writeSceneFile({root}));
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"stuntway-levelgen: writes the level templates and the level scene, and proves them"};
  std::string out = "content";
  bool check = true;
  int attempts = 6;
  app.add_option("--out", out, "Content folder to write into")->capture_default_str();
  app.add_flag("!--no-check", check, "Skip driving the levels");
  app.add_option("--attempts", attempts, "Layouts to try per level")->capture_default_str();
  CLI11_PARSE(app, argc, argv);

  sw::rt::registerRuntimeTypes();
  registerGameTypes();
  fs::path dir(out);
  for (int n = 1; n <= 100; ++n)
    if (!writeLevel(dir, n, 0)) {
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

  // Prove each level on the real runtime; lay out again what the autopilot cannot finish.
  fs::path profile = fs::temp_directory_path() / fmt::format("stuntway-levelgen-{}", ::getpid());
  int failed = 0;
  {
    sw::rt::EngineOptions o;
    o.profileDir = profile.string();
    o.contentDir = out;
    o.registerGameTypes = registerGameTypes;
    o.resetGameProcessState = resetGameProcessState;
    sw::rt::Engine engine(o);
    for (int n = 1; n <= 100; ++n) {
      levelgen::CheckResult r;
      int attempt = 0;
      for (; attempt < attempts; ++attempt) {
        if (attempt > 0) {
          writeLevel(dir, n, attempt);
          sw::rt::clearContentCache();
        }
        r = levelgen::checkLevel(engine, n);
        if (r.completed) break;
        std::cout << fmt::format("level {:3}: layout {} not finished ({})\n", n, attempt, r.why);
      }
      if (r.completed)
        std::cout << fmt::format("level {:3}: finished in {:.1f} s (layout {})\n", n, r.seconds, attempt);
      else
        ++failed;
    }
  }
  std::error_code ec;
  fs::remove_all(profile, ec);
  if (failed) std::cerr << failed << " levels could not be finished\n";
  return failed ? 1 : 0;
}
