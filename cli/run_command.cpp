#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "commands.h"
#include "game_boot.h"
#include "runtime/core/console.h"
#include "runtime/core/log_capture.h"
#include "runtime/prefs/sqlite_pref_backend.h"
#include "store_messages.h"

namespace {

// The whole script: a file, or standard input for "-". False (with the reason) when it cannot
// be read, a folder included (a stream on a folder opens, then reads nothing).
bool readScript(const std::string& path, std::string& text, std::string& why) {
  std::stringstream buffer;
  if (path == "-") {
    buffer << std::cin.rdbuf();
    if (std::cin.bad()) {
      why = "standard input failed";
      return false;
    }
    text = buffer.str();
    return true;
  }
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) {
    why = "it is a folder";
    return false;
  }
  std::ifstream in(path);
  if (!in) {
    why = std::strerror(errno);
    return false;
  }
  buffer << in.rdbuf();
  if (in.bad()) {
    why = "read error";
    return false;
  }
  text = buffer.str();
  return true;
}

}  // namespace

void addRunCommand(CLI::App& app, int& exitCode) {
  auto* sub = app.add_subcommand("run", "Run a session script (one console command a line)");
  static CommonOptions common;
  static std::string script;
  static std::uint64_t seed = 1;
  static bool verbose = false;
  static bool tempProfile = false;
  sub->add_option("SCRIPT", script, "The script file; - reads standard input")->required();
  sub->add_option("--seed", seed, "Seed of the random generator (0 or more)")
      ->check(seedNumber())
      ->capture_default_str();
  sub->add_flag("--verbose", verbose, "Echo the debug log's information and warning lines too");
  sub->add_flag("--temp-profile", tempProfile, "Run on a fresh profile in a temp folder, removed afterwards");
  addCommonOptions(*sub, common);
  sub->callback([&exitCode] {
    std::string text, why;
    if (!readScript(script, text, why)) {
      std::cerr << "stuntway run: cannot read " << script << ": " << why << "\n";
      exitCode = 2;
      return;
    }
    // Errors reach the terminal; warnings go to the debug log unless verbose.
    sw::rt::setLogEcho(verbose, verbose, true);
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
    std::string error;
    auto engine = bootGame(o, &error);
    if (!engine) {
      std::cerr << "stuntway run: " << error << "\n";
      exitCode = 2;
      return;
    }
    sw::rt::setLogFile(common.profile + "/debug.log");
    tellMovedAside("run", engine->prefs());
    if (!engine->prefs().persistent()) {
      // Its writes would live in memory only and be lost.
      std::cerr << "stuntway run: " << cannotOpenMessage(common.profile, engine->prefs()) << "\n";
      exitCode = 2;
      return;
    }
    std::string out, failure;
    const std::string name = script == "-" ? "<stdin>" : script;
    exitCode = engine->console().runScript(text, name, out, failure);
    std::cout << out << std::flush;
    std::cerr << failure;
    if (tellWriteFailure("run", engine->prefs()) && exitCode == 0) exitCode = kExitNotSaved;
    if (exitCode == 0) std::cout << "script " << name << ": ok\n";
    if (const std::size_t warnings = sw::rt::warningCount(); warnings > 0 && !verbose)
      std::cerr << "stuntway run: " << warnings << " warning" << (warnings == 1 ? "" : "s")
                << (tempDir.empty() ? " in " + common.profile + "/debug.log" : std::string(" (not echoed; see --verbose)"))
                << "\n";
    sw::rt::setLogFile("");
  });
}
