// stuntway: the game on the reference runtime, played by autopilot or by script.
#include <CLI/CLI.hpp>

#include "commands.h"
#include "profile_dir.h"

void addCommonOptions(CLI::App& sub, CommonOptions& o) {
  o.profile = defaultProfileDir();
  o.content = defaultContentDir();
  sub.add_option("--profile", o.profile, "Player profile folder (progress, logs)")->capture_default_str();
  sub.add_option("--content", o.content, "Content folder (scenes, levels)")->capture_default_str();
}

int main(int argc, char** argv) {
  CLI::App app{"stuntway: a 3D car-stunt driving game, headless, played by autopilot or by script"};
  app.set_version_flag("--version", "stuntway " STUNTWAY_VERSION);
  app.require_subcommand(1);
  int exitCode = 0;
  addPlayCommand(app, exitCode);
  addRunCommand(app, exitCode);
  addPrefsCommand(app, exitCode);
  addMapCommand(app, exitCode);
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    int code = app.exit(e);
    return code == 0 ? 0 : 2;
  }
  return exitCode;
}
