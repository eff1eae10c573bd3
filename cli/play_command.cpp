#include <iostream>

#include "commands.h"

void addPlayCommand(CLI::App& app, int& exitCode) {
  auto* sub = app.add_subcommand("play", "Play the game by autopilot and print what happens");
  static CommonOptions common;
  addCommonOptions(*sub, common);
  sub->callback([&exitCode] {
    std::cerr << "stuntway play: the autopilot is not available yet\n";
    exitCode = 1;
  });
}
