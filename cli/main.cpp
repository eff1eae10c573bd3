// stuntway: the game on the reference runtime, played by autopilot or by script.
#include <CLI/CLI.hpp>

#include <iostream>

#include "command_words.h"
#include "commands.h"
#include "gl_launch.h"
#include "profile_dir.h"
#include "replay/recorder.h"

CLI::Option* addCommonOptions(CLI::App& sub, CommonOptions& o) {
  o.profile = defaultProfileDir();
  CLI::Option* profile = sub.add_option("--profile", o.profile, "Player profile folder (progress, logs)")->capture_default_str();
  addContentOption(sub, o.content);
  return profile;
}

std::string contentCheck(const std::string& content) {
  const std::string why = contentProblem(content);
  return why.empty() ? why : "the content folder " + content + " cannot be used: " + why;
}

void addContentOption(CLI::App& sub, std::string& content) {
  content = defaultContentDir();
  sub.add_option("--content", content, "Content folder (scenes, levels)")->capture_default_str();
}

CLI::Validator seedNumber() {
  return CLI::Validator(
      [](std::string& text) {
        const bool digits = !text.empty() && text.size() <= 20 &&
                            text.find_first_not_of("0123456789") == std::string::npos;
        return digits ? std::string() : "a seed is a whole number, 0 or more, not " + text;
      },
      "SEED");
}

namespace {

int runCommands(int argc, char** argv) {
#ifndef STUNTWAY_GL_HOST
  if (isGlCommand(argc, argv)) return runGlHost(argc, argv);
#endif
  CLI::App app{"stuntway: a 3D car-stunt driving game, played by autopilot, by script or in a window", "stuntway"};
  app.set_version_flag("--version", "stuntway " STUNTWAY_VERSION);
  app.require_subcommand(1);
  app.footer("See 'stuntway help COMMAND' for a command's options.");
  CommandSet commands;
  addPlayCommand(app, commands);
  addRunCommand(app, commands);
  addPrefsCommand(app, commands);
  addMapCommand(app, commands);
  addLevelsCommand(app, commands);
  addShotCommand(app, commands);
  addWindowCommand(app, commands);
  addRemoteCommand(app, commands);
  addAnalyticsCommand(app, commands);
  addServicesCommand(app, commands);
  addCoinsCommand(app, commands);
  addGhostsCommand(app, commands);
  addReplayCommand(app, commands);
  addHelpCommand(app, commands);
  // A command or an option that does not exist is named, with the nearest one that does.
  if (std::string why = wordsProblem(app, std::vector<std::string>(argv + 1, argv + argc)); !why.empty()) {
    std::cerr << why << "\n";
    return 2;
  }
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    if (e.get_exit_code() == 0) return app.exit(e);  // --help, --version
    // The parser's message, under the command typed, with where its options are told.
    const CLI::App* at = &app;
    while (!at->get_subcommands().empty()) at = at->get_subcommands().front();
    const std::string words = commandPath(*at).substr(std::string("stuntway").size());
    std::cerr << commandPath(*at) << ": " << e.what() << "; see stuntway help" << words << "\n";
    return 2;
  }
  return commands.exitCode();
}

}  // namespace

namespace {

// A session being recorded leaves the replay of what led to the fault beside its profile.
void writeCrashReplay(const std::string& what) {
  replay::Recorder* r = replay::Recorder::active();
  if (!r) return;
  const std::string path = r->profileDir() + "/crash.swr";
  std::string error;
  if (replay::write(r->fileSoFar("crash: " + what), path, &error))
    std::cerr << "stuntway: the replay of the session so far: " << path << "\n";
  else
    std::cerr << "stuntway: no replay of the session: " << error << "\n";
}

}  // namespace

// Nothing the program meets may end it with an unexplained abort: whatever escapes a command
// is named on standard error with its own exit code.
int main(int argc, char** argv) {
  try {
    return runCommands(argc, argv);
  } catch (const std::exception& e) {
    std::cerr << "stuntway: internal error: " << e.what() << "\n";
    writeCrashReplay(e.what());
  } catch (...) {
    std::cerr << "stuntway: internal error (an unknown exception)\n";
    writeCrashReplay("an unknown exception");
  }
  return kExitInternalError;
}
