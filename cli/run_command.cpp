#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "commands.h"
#include "game_console.h"
#include "game_types.h"
#include "runtime/boot/engine.h"
#include "runtime/core/console.h"
#include "runtime/core/log_capture.h"

void addRunCommand(CLI::App& app, int& exitCode) {
  auto* sub = app.add_subcommand("run", "Run a session script (one console command a line)");
  static CommonOptions common;
  static std::string script;
  static std::uint64_t seed = 1;
  static bool verbose = false;
  static bool tempProfile = false;
  sub->add_option("SCRIPT", script, "The script file")->required();
  sub->add_option("--seed", seed, "Seed of the random generator")->capture_default_str();
  sub->add_flag("--verbose", verbose, "Echo the debug log's information lines");
  sub->add_flag("--temp-profile", tempProfile, "Run on a fresh profile in a temp folder, removed afterwards");
  addCommonOptions(*sub, common);
  sub->callback([&exitCode] {
    std::ifstream in(script);
    if (!in) {
      std::cerr << "stuntway run: cannot read " << script << "\n";
      exitCode = 2;
      return;
    }
    std::stringstream text;
    text << in.rdbuf();
    sw::rt::setLogEcho(verbose, true);
    std::string tempDir;
    if (tempProfile) {
      std::string pattern = (std::filesystem::temp_directory_path() / "stuntway-run-XXXXXX").string();
      if (!mkdtemp(pattern.data())) {
        std::cerr << "stuntway run: cannot make a temp profile\n";
        exitCode = 2;
        return;
      }
      tempDir = pattern;
      common.profile = tempDir;
    }
    struct Cleanup {
      std::string dir;
      ~Cleanup() {
        std::error_code ec;
        if (!dir.empty()) std::filesystem::remove_all(dir, ec);
      }
    } cleanup{tempDir};
    sw::rt::EngineOptions o;
    o.profileDir = common.profile;
    o.contentDir = common.content;
    o.seed = seed;
    o.registerGameTypes = registerGameTypes;
    o.resetGameProcessState = resetGameProcessState;
    sw::rt::Engine engine(o);
    registerGameConsole();
    std::string out;
    exitCode = engine.console().runScript(text.str(), script, out);
    std::cout << out;
    if (exitCode == 0) std::cout << "script " << script << ": ok\n";
  });
}
